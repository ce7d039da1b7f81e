// announcer.cpp: a match put into words for a screen reader.
#include "scenes/announcer.hpp"

#include "platform/engine.hpp"
#include "platform/translation.hpp"
#include "platform/widgets.hpp"
#include "rules/point_names.hpp"

namespace alq {

std::string fill_placeholders(std::string_view text,
                              std::initializer_list<std::string_view> words) {
    std::string filled;
    auto word = words.begin();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find("{}", at);
        if (mark == std::string_view::npos || word == words.end()) {
            filled += text.substr(at);
            break;
        }
        filled += text.substr(at, mark - at);
        filled += *word++;
        at = mark + 2;
    }
    return filled;
}

namespace {

// The point that a move jumps over, by name; empty for a step.
template <class V>
std::string jumped_point(const PlayedMove& move) {
    return move.captures
               ? point_name<V>((move.from_x + move.to_x) / 2, (move.from_z + move.to_z) / 2)
               : std::string();
}

// The text of a shown object's child `name`, when it is a text label.
std::string_view child_text(const engine::GameObject& object, std::string_view name) {
    for (int c = 0; c < object.child_count(); ++c) {
        const engine::GameObject* child = object.child(c);
        if (child->name() == name) {
            if (const auto* text = child->get_component<engine::Text>()) {
                return text->text;
            }
        }
    }
    return {};
}

}  // namespace

std::string move_announcement(bool white, std::string_view from, std::string_view to,
                              std::string_view over) {
    if (!over.empty()) {
        return fill_placeholders(white ? engine::tr("White jumps {} to {} and captures {}")
                                       : engine::tr("Black jumps {} to {} and captures {}"),
                                 {from, to, over});
    }
    return fill_placeholders(white ? engine::tr("White: {} to {}") : engine::tr("Black: {} to {}"),
                             {from, to});
}

std::string hint_announcement(std::string_view from, std::string_view to, std::string_view over) {
    if (!over.empty()) {
        return fill_placeholders(engine::tr("Hint: jump {} to {} and capture {}"),
                                 {from, to, over});
    }
    return fill_placeholders(engine::tr("Hint: {} to {}"), {from, to});
}

std::string point_announcement(std::string_view point, bool has_stone, bool white) {
    if (!has_stone) {
        return fill_placeholders(engine::tr("{}, empty"), {point});
    }
    return fill_placeholders(white ? engine::tr("{}, white stone") : engine::tr("{}, black stone"),
                             {point});
}

// Each step says what changed since the frame before, in the order a player would want to hear
// it: the move, the result, whose turn it is, the stone picked, a hint, the cursor's point.
template <class V>
void Announcer<V>::update() {
    const MatchController<V>* match = controller.get();
    if (match == nullptr) {
        return;
    }
    engine::Engine& run = engine();
    // Step 1. The moves played since the last frame, with the side of each.
    for (; moves_said_ < match->moves_so_far.size(); ++moves_said_) {
        const PlayedMove& move = match->moves_so_far[moves_said_];
        const bool white_moved = (moves_said_ % 2 == 0) != match->black_opened;
        run.announce(move_announcement(white_moved, point_name<V>(move.from_x, move.from_z),
                                       point_name<V>(move.to_x, move.to_z), jumped_point<V>(move)));
    }
    // Step 2. The result and its reason, as the result page words them.
    if (match->result != MatchResult::None && !result_said_) {
        result_said_ = true;
        for (const engine::GameObject* screen : match->shown_result_screens()) {
            run.announce(std::string(child_text(*screen, "Title")));
            run.announce(std::string(child_text(*screen, kResultWhyLine)));
        }
    }
    // Step 3. Whose turn it is, or the computer thinking: the status line's words as they
    // change. While a page hides the board the status is none, and the turn is said again on
    // the way back.
    const TurnStatus status = match->turn_status();
    if (status != status_said_) {
        status_said_ = status;
        run.announce(engine::tr(turn_status_text(status)));
    }
    // Step 4. The stone a person has picked.
    const StoneOf<V>* picked =
        match->is_settled() && match->person_to_move() ? match->selected_stone : nullptr;
    if (picked != nullptr && picked != picked_said_) {
        run.announce(fill_placeholders(engine::tr("{} picked"),
                                       {point_name<V>(picked->current_x, picked->current_z)}));
    }
    picked_said_ = picked;
    // Step 5. A hint, once it is worked out.
    if (match->hint_move && !hint_said_) {
        const auto& hint = *match->hint_move;
        const PlayedMove move{hint.from_x, hint.from_z, hint.to_x, hint.to_z,
                              hint.removed_stone != nullptr};
        run.announce(hint_announcement(point_name<V>(move.from_x, move.from_z),
                                       point_name<V>(move.to_x, move.to_z), jumped_point<V>(move)));
    }
    hint_said_ = match->hint_move.has_value();
    // Step 6. The point under the keyboard's cursor, when it shows or moves, and what stands
    // there.
    const BoardCursor<V>* keys = cursor.get();
    const engine::GameObject* ring = cursor_ring.get();
    if (keys == nullptr || ring == nullptr || !ring->active_in_hierarchy()) {
        cursor_said_.reset();
        return;
    }
    const CellIndex cell = keys->cell();
    if (cell != cursor_said_) {
        cursor_said_ = cell;
        const StoneOf<V>* stone = match->stones_on_board[cell[0]][cell[1]];
        run.announce(point_announcement(point_name<V>(cell[0], cell[1]), stone != nullptr,
                                        stone != nullptr && stone->is_white));
    }
}

template <class V>
Announcer<V>& add_announcer(engine::GameObject& canvas, MatchController<V>& controller) {
    auto& announcer = canvas.add_component<Announcer<V>>();
    announcer.controller = engine::Ref<MatchController<V>>(&controller);
    if (engine::GameObject* board = controller.game_object()) {
        if (auto* keys = board->get_component<BoardCursor<V>>()) {
            announcer.cursor = engine::Ref<BoardCursor<V>>(keys);
            announcer.cursor_ring = keys->ring;
        }
    }
    return announcer;
}

template class Announcer<Game12>;
template class Announcer<Game15>;
template Announcer<Game12>& add_announcer(engine::GameObject&, MatchController<Game12>&);
template Announcer<Game15>& add_announcer(engine::GameObject&, MatchController<Game15>&);

}  // namespace alq
