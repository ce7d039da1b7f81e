// board_marks.cpp: the move hints, the last move's marks and the captured stone's fade.
#include "scenes/board_marks.hpp"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/colour.hpp"
#include "engine/engine.hpp"
#include "engine/look.hpp"
#include "match/geometry.hpp"
#include "scenes/hints_toggle.hpp"

namespace alq {

namespace {

using engine::Colour;
using engine::Look;
using engine::Shape;

// Every mark is dark enough to stand out from the light wood of the board by a contrast of at
// least 3:1, in full colour and under the three common colour deficiencies; and each kind has
// a shape of its own, so that no mark is told by its colour alone: the hints are round (a dot
// for a step, a ring for a capture), the captured point a cross, the last move squares (an
// outline where it started, a filled square where it ended) and the Expert's suggestion
// diamonds (a small one where it starts, a large one where it ends).
constexpr Colour kStepColour{0.00f, 0.14f, 0.04f, 1.0f};
constexpr Colour kCaptureColour{0.36f, 0.12f, 0.00f, 1.0f};
constexpr Colour kTakenColour{0.30f, 0.00f, 0.00f, 1.0f};
constexpr Colour kLastMoveColour{0.06f, 0.16f, 0.50f, 1.0f};
constexpr Colour kSuggestedColour{0.28f, 0.06f, 0.42f, 1.0f};

// The strokes of a mark through four points `reach` from its centre, the first at `turn`
// radians from +X and each a quarter turn on: their outline (a square or a diamond), or for
// `crossed` the two strokes between opposite points (a cross).
std::vector<engine::Segment> strokes(float reach, float turn, bool crossed) {
    glm::vec3 corners[4];
    for (int k = 0; k < 4; ++k) {
        const float angle = turn + static_cast<float>(k) * 1.5707964f;
        corners[k] = {reach * std::cos(angle), 0.0f, reach * std::sin(angle)};
    }
    if (crossed) {
        return {{corners[0], corners[2]}, {corners[1], corners[3]}};
    }
    return {{corners[0], corners[1]},
            {corners[1], corners[2]},
            {corners[2], corners[3]},
            {corners[3], corners[0]}};
}
// A square (sides `half` from the centre), a diamond, and a cross along the diagonals.
std::vector<engine::Segment> square(float half) {
    return strokes(half * 1.4142135f, 0.7853982f, false);
}
std::vector<engine::Segment> diamond(float reach) {
    return strokes(reach, 0.0f, false);
}
std::vector<engine::Segment> cross(float reach) {
    return strokes(reach * 1.4142135f, 0.7853982f, true);
}

// Hides every mark from the `shown`-th on.
template <std::size_t N>
void hide_from(const std::array<engine::Ref<engine::GameObject>, N>& marks, std::size_t shown) {
    for (std::size_t k = shown; k < N; ++k) {
        if (engine::GameObject* mark = marks[k].get()) {
            mark->set_active(false);
        }
    }
}

}  // namespace

// Step 1. The move hints, while a person has picked a stone that is not gliding.
// Step 2. The last completed move.
// Step 3. The Expert's suggestion.
// Step 4. The fade of a stone that a move has just captured.
template <class V>
void BoardMarks<V>::update() {
    const MatchController<V>* match = controller.get();
    if (match == nullptr) {
        return;
    }
    show_hints(*match);
    show_last_move(*match);
    show_suggestion(*match);
    fade_capture(*match);
}

template <class V>
void BoardMarks<V>::show_suggestion(const MatchController<V>& match) {
    const std::optional<MoveOf<V>>& move = match.hint_move;
    if (!move || !match.is_settled()) {
        for (const ObjectRef* mark : {&suggested_from, &suggested_to}) {
            if (engine::GameObject* object = mark->get()) {
                object->set_active(false);
            }
        }
        return;
    }
    place(suggested_from, move->from_x, move->from_z);
    place(suggested_to, move->to_x, move->to_z);
}

// Every board point is asked of the controller's own test of a tap, so a mark stands exactly
// where a tap would be accepted.
template <class V>
void BoardMarks<V>::show_hints(const MatchController<V>& match) {
    const Stone* picked = match.selected_stone;
    const bool shown = move_hints_on() && match.is_settled() && match.person_to_move() &&
                       picked != nullptr && !picked->animating;
    std::size_t steps = 0;
    std::size_t captures = 0;
    for (int x = 0; shown && x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            const std::optional<MoveOf<V>> move = match.accepted_move_to(x, z);
            if (!move) {
                continue;
            }
            const Stone* taken = move->removed_stone;
            if (taken == nullptr && steps < step_marks.size()) {
                place(step_marks[steps++], x, z);
            } else if (taken != nullptr && captures < capture_marks.size()) {
                place(capture_marks[captures], x, z);
                place(taken_marks[captures], taken->current_x, taken->current_z);
                ++captures;
            }
        }
    }
    hide_from(step_marks, steps);
    hide_from(capture_marks, captures);
    hide_from(taken_marks, captures);
}

// Once the match has ended, the marks show the move that ended it (see marked_move). A
// capture's midpoint is the point the captured stone was taken from.
template <class V>
void BoardMarks<V>::show_last_move(const MatchController<V>& match) {
    const std::optional<MoveOf<V>>& move = match.marked_move();
    const bool captured = move && move->removed_stone != nullptr;
    for (const ObjectRef* mark : {&last_from, &last_to, &last_taken}) {
        engine::GameObject* object = mark->get();
        if (object != nullptr && (!move || (mark == &last_taken && !captured))) {
            object->set_active(false);
        }
    }
    if (!move) {
        return;
    }
    place(last_from, move->from_x, move->from_z);
    place(last_to, move->to_x, move->to_z);
    if (captured) {
        place(last_taken, midpoint(move->from_x, move->to_x), midpoint(move->from_z, move->to_z));
    }
}

// Step 1. A capture that the controller has not shown before starts a fade; one still under
//         way ends at once, fully opaque.
// Step 2. The alpha dips linearly to its lowest halfway through and rises back; at the end it
//         is exactly 1.
template <class V>
void BoardMarks<V>::fade_capture(const MatchController<V>& match) {
    if (match.last_captured != seen_capture_) {
        seen_capture_ = match.last_captured;
        if (match.last_captured != nullptr) {
            set_fading_alpha(1.0f);
            fading_ = engine::Ref<engine::GameObject>(object_of(*match.last_captured));
            fade_start_ = engine().time();
        }
    }
    if (!fading_) {
        return;
    }
    const double progress = (engine().time() - fade_start_) / board_marks::kFadeSeconds;
    if (progress >= 1.0) {
        set_fading_alpha(1.0f);
        fading_.reset();
        return;
    }
    const double dip = 1.0 - std::abs(2.0 * progress - 1.0);
    set_fading_alpha(static_cast<float>(1.0 - (1.0 - board_marks::kFadeLowestAlpha) * dip));
}

template <class V>
void BoardMarks<V>::set_fading_alpha(float alpha) {
    engine::GameObject* object = fading_.get();
    if (Look* look = object != nullptr ? object->get_component<Look>() : nullptr) {
        look->colour.a = alpha;
    }
}

template <class V>
void BoardMarks<V>::place(const ObjectRef& mark, std::int32_t x, std::int32_t z) const {
    engine::GameObject* object = mark.get();
    if (object == nullptr) {
        return;
    }
    const glm::vec3 at = world_of_cell<V>(x, z);
    object->set_position({at.x, surface_height, at.z});
    object->set_active(true);
}

namespace {

// The marks' objects, for either variant.
struct MarkObjects {
    using ObjectRef = engine::Ref<engine::GameObject>;
    std::array<ObjectRef, kMaxNeighbours> step_marks;
    std::array<ObjectRef, kMaxJumpTargets> capture_marks;
    std::array<ObjectRef, kMaxJumpTargets> taken_marks;
    ObjectRef last_from, last_to, last_taken;
    ObjectRef suggested_from, suggested_to;
};

// One mark, hidden, as the last child of `group`: its look `lift` above the surface.
engine::Ref<engine::GameObject> add_mark(engine::GameObject& group, std::string_view name,
                                         Shape shape, glm::vec3 size, Colour colour, float lift,
                                         std::vector<engine::Segment> segments = {}) {
    engine::GameObject& mark = group.add_child(std::string(name));
    Look& look = mark.add_component<Look>(shape, size, colour);
    look.offset = {0.0f, lift, 0.0f};
    look.segments = std::move(segments);
    mark.set_active(false);
    return engine::Ref<engine::GameObject>(&mark);
}

// The marks lie on the surface in layers: the last move's squares, then the hints above them;
// the cross under a stone that a capture would take reaches out beyond that stone.
MarkObjects add_marks(engine::GameObject& group) {
    using namespace board_marks;
    MarkObjects marks;
    marks.last_from = add_mark(group, kLastFrom, Shape::Lines, glm::vec3(0.06f), kLastMoveColour,
                               0.012f, square(0.36f));
    marks.last_to =
        add_mark(group, kLastTo, Shape::Box, {0.80f, 0.01f, 0.80f}, kLastMoveColour, 0.012f);
    marks.last_taken = add_mark(group, kLastTaken, Shape::Lines, glm::vec3(0.08f), kTakenColour,
                                0.016f, cross(0.30f));
    marks.suggested_from = add_mark(group, kSuggestedFrom, Shape::Lines, glm::vec3(0.06f),
                                    kSuggestedColour, 0.024f, diamond(0.40f));
    marks.suggested_to = add_mark(group, kSuggestedTo, Shape::Lines, glm::vec3(0.06f),
                                  kSuggestedColour, 0.024f, diamond(0.54f));
    for (auto& mark : marks.step_marks) {
        mark =
            add_mark(group, kHintStep, Shape::Cylinder, {0.36f, 0.01f, 0.36f}, kStepColour, 0.02f);
    }
    for (auto& mark : marks.capture_marks) {
        mark = add_mark(group, kHintCapture, Shape::Ring, {0.62f, 0.02f, 0.44f}, kCaptureColour,
                        0.02f);
    }
    for (auto& mark : marks.taken_marks) {
        mark = add_mark(group, kHintTaken, Shape::Lines, glm::vec3(0.08f), kTakenColour, 0.02f,
                        cross(0.44f));
    }
    return marks;
}

}  // namespace

template <class V>
BoardMarks<V>& add_board_marks(engine::GameObject& board, MatchController<V>& controller,
                               float surface_height) {
    engine::GameObject& group = board.add_child(std::string(board_marks::kGroup));
    BoardMarks<V>& marks = group.add_component<BoardMarks<V>>();
    marks.controller = engine::Ref<MatchController<V>>(&controller);
    marks.surface_height = surface_height;
    const MarkObjects made = add_marks(group);
    marks.step_marks = made.step_marks;
    marks.capture_marks = made.capture_marks;
    marks.taken_marks = made.taken_marks;
    marks.last_from = made.last_from;
    marks.last_to = made.last_to;
    marks.last_taken = made.last_taken;
    marks.suggested_from = made.suggested_from;
    marks.suggested_to = made.suggested_to;
    return marks;
}

template class BoardMarks<Game12>;
template class BoardMarks<Game15>;
template BoardMarks<Game12>& add_board_marks(engine::GameObject&, MatchController<Game12>&, float);
template BoardMarks<Game15>& add_board_marks(engine::GameObject&, MatchController<Game15>&, float);

}  // namespace alq
