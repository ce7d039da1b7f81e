// match_controller.cpp: match setup, pointer and board geometry, and the turn loop of both
// variants.
#include "match/match_controller.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "match/match_log_lines.hpp"
#include "engine/camera.hpp"
#include "engine/decimal_text.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/smoothing.hpp"
#include "engine/translation.hpp"
#include "engine/widgets.hpp"
#include "shell/AudioManager.hpp"
#include "shell/GlobalControlScript.hpp"
#include "tables/shared_tables.hpp"

namespace alq {

namespace {

// The margin of the tables' slice: the build looks at the clock before each piece of a table's
// row and may run past its deadline by one piece, and the frame's own work around the slice
// takes a little.
constexpr std::chrono::microseconds kTablesSliceMargin =
    tables::kLongestBuildPart + std::chrono::microseconds{100};
// Less than this left of the frame's slice, and the build waits for the next frame.
constexpr std::chrono::microseconds kShortestTablesSlice{500};

// A time in thousandths of its unit, with one decimal: milliseconds from microseconds.
std::string thousandths_text(std::int64_t count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(count) / 1000.0);
    return text;
}

// "Endgame tables ready: 12 game up to 3 v 3, 6249600 bytes, 812 slices, longest 4.3 ms, 2 over
// 4 ms, 2 held up, 3 of 241022 parts over 0.5 ms, with the turn loop 3.4 ms where not held up,
// 14.1 s from the first"
std::string tables_ready_line(int variant, const tables::SlicedBuildFigures& figures,
                              std::chrono::microseconds longest_frame) {
    return std::string(match_log::kTablesReady) + std::to_string(variant) + " game up to " +
           std::to_string(figures.reach.max_side) + " v " +
           std::to_string(figures.reach.max_total - figures.reach.max_side) + ", " +
           std::to_string(figures.bytes) + " bytes, " + std::to_string(figures.slices) +
           " slices, longest " + thousandths_text(figures.longest_slice.count()) + " ms, " +
           std::to_string(figures.overlong_slices) + " over 4 ms, " +
           std::to_string(figures.held_up_overlong_slices) + " held up, " +
           std::to_string(figures.long_parts) + " of " + std::to_string(figures.parts) +
           " parts over " + thousandths_text(tables::kLongestBuildPart.count()) +
           " ms, with the turn loop " + thousandths_text(longest_frame.count()) +
           " ms where not held up, " + thousandths_text(figures.since_begun.count() / 1000) +
           " s from the first";
}

// The cell of the k-th board point in row-major order, or [-1, -1] past the last point.
template <class V>
CellIndex cell_of_point(int k) {
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (V::is_point(x, z) && k-- == 0) {
                return {x, z};
            }
        }
    }
    return {-1, -1};
}

// The child of `parent` with that name, hidden or not, or nullptr.
engine::GameObject* child_named(const engine::GameObject& parent, std::string_view name) {
    for (int c = 0; c < parent.child_count(); ++c) {
        engine::GameObject* child = parent.child(c);
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

void set_shown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) {
        live->set_active(shown);
    }
}

// The text shown under a result: why the match ended, in the chosen language.
std::string reason_text(MatchResult outcome, EndReason reason, int quiet_moves) {
    const bool white_lost = outcome != MatchResult::White;
    switch (reason) {
        case EndReason::Captured:
            return white_lost ? engine::tr("White has no stones left")
                              : engine::tr("Black has no stones left");
        case EndReason::Blocked:
            return white_lost ? engine::tr("White has no move left")
                              : engine::tr("Black has no move left");
        case EndReason::Quiet:
            return engine::with_value(
                // TRANSLATORS: why a match was drawn; {} is the number of moves in a row.
                engine::tr_n("No capture in {} move", "No capture in {} moves", quiet_moves),
                std::to_string(quiet_moves));
        case EndReason::None:
            break;
    }
    return "";
}

// The line under the reason: the moves played and the stones each side took, e.g.
// "42 moves, White took 12, Black took 9", in the chosen language.
std::string stats_text(int moves, int taken_by_white, int taken_by_black) {
    const std::string played =
        // TRANSLATORS: the first part of the line under a result, e.g. "42 moves".
        engine::with_value(engine::tr_n("{} move", "{} moves", moves), std::to_string(moves));
    const std::string white =
        // TRANSLATORS: the rest of the line under a result: {} is the number of stones that side
        // captured, e.g. "White took 12".
        engine::with_value(engine::tr("White took {}"), std::to_string(taken_by_white));
    const std::string black =
        engine::with_value(engine::tr("Black took {}"), std::to_string(taken_by_black));
    return engine::with_value(
        // TRANSLATORS: joins the three parts of the line under a result, e.g.
        // "42 moves, White took 12, Black took 9".
        engine::with_value(engine::with_value(engine::tr("{}, {}, {}"), played), white), black);
}

// Writes `text` into the label on the child `line_name` of `screen`, if there is one.
void set_line(const engine::GameObject& screen, std::string_view line_name, std::string text) {
    if (engine::GameObject* line = child_named(screen, line_name)) {
        if (auto* label = line->get_component<engine::Text>()) {
            label->text = std::move(text);
        }
    }
}

}  // namespace

// Step 1. An empty grid, no captures, nobody played by the computer yet, the selection point
//         at DEFAULT_POS.
// Step 2. The settings decide the level, whether the computer plays player 2, and how.
// Step 3. The board's layout: points, stones, parking slots.
template <class V>
void MatchController<V>::start() {
    stones_on_board = {};
    value = 0;
    ai_player = {false, false};
    selection_x = selection_y = selection_z = static_cast<float>(DEFAULT_POS);
    check_saved_data();
    initialize_board();
}

// Step 1. A level takes the settings' level and mode, writing their log lines; its weights
//         are the ones that the match's capture balance counts with, whoever plays.
// Step 2. Against the computer with the Expert chosen, the Expert plays instead of the level.
template <class V>
void MatchController<V>::check_saved_data() {
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    engine::Engine* owner = &engine();
    auto level = std::make_unique<LevelOpponent<V>>(engine().log(),
                                                    [owner] { return owner->make_random(); });
    level->search().configure(settings != nullptr ? settings->difficulty : kTopLevel,
                              settings != nullptr && settings->face_to_face);
    difficulty = level->search().difficulty;
    ai_player = level->search().ai_player;
    weights_ = *level->search().extra_values;
    extra_values = &weights_;
    if (settings != nullptr && settings->expert && ai_player[1]) {
        opponent_ = std::make_unique<ExpertOpponent<V>>();
    } else {
        opponent_ = std::move(level);
    }
}

// Step 1. The board's first child groups the points, in row-major order.
// Step 2. Player 2's stone k goes onto point k; the centre point stays empty.
// Step 3. Player 1's stone m goes onto the point after the centre plus m.
// A scene that lacks an object is logged and laid out as far as it goes.
template <class V>
void MatchController<V>::initialize_board() {
    using Names = MatchSceneNames<V>;
    engine::GameObject* board = engine().find(Names::board);
    engine::GameObject* points = board != nullptr ? board->child(0) : nullptr;
    if (points == nullptr) {
        engine().debug_log(std::string(match_log::kSetupMissing) + std::string(Names::board));
        return;
    }
    edges.clear();
    for (int k = 0; k < points->child_count(); ++k) {
        edges.emplace_back(points->child(k));
    }

    // Puts the stones of one group on consecutive points from `first_point` on.
    auto lay_out = [&](std::string_view group_name, int first_point, std::int32_t stone_value,
                       std::vector<glm::vec3>& slots) {
        engine::GameObject* group = engine().find(group_name);
        slots.clear();
        if (group == nullptr) {
            engine().debug_log(std::string(match_log::kSetupMissing) + std::string(group_name));
            return;
        }
        for (int k = 0; k < group->child_count(); ++k) {
            engine::GameObject* child = group->child(k);
            slots.push_back(child->position());
            const int point = first_point + k;
            engine::GameObject* edge =
                point < static_cast<int>(edges.size()) ? edges[point].get() : nullptr;
            Stone* stone = child->get_component<StoneBody<V>>();
            const CellIndex cell = cell_of_point<V>(point);
            if (edge == nullptr || stone == nullptr || cell[0] < 0) {
                continue;
            }
            child->set_position(edge->position());
            this->stones_on_board[cell[0]][cell[1]] = stone;
            stone->set_position(cell[0], cell[1]);
            stone->name = child->name();
            stone->is_active = true;
            stone->value = stone_value;
        }
    };
    lay_out(Names::player_2_stones, 0, kStoneValue, player_stones_2_pos);
    lay_out(Names::player_1_stones, V::stones_per_side + 1, -kStoneValue, player_stones_1_pos);
}

template <class V>
void MatchController<V>::update_selection() {
    const engine::Camera* camera = engine::main_camera(engine());
    if (camera == nullptr) {
        return;
    }
    const engine::Ray ray = camera->screen_point_to_ray(engine(), engine().pointer().position);
    if (const std::optional<engine::RayHit> hit = engine::ray_cast(engine(), ray, kRayLength)) {
        selection_x = hit->point.x;
        selection_y = hit->point.y;
        selection_z = hit->point.z;
    }
}

// Keeps the nearer of a candidate and the best so far: within the pick radius of the selection
// point (on the board's plane, in single precision as the distance is measured), and strictly
// nearer, so that of two at the same distance the one scanned first stays.
template <class V>
bool MatchController<V>::nearer_to_selection(const engine::GameObject& object, double& best) const {
    const glm::vec3 at = object.position();
    const float dx = at.x - selection_x;
    const float dz = at.z - selection_z;
    const double distance = dx * dx + dz * dz;
    if (distance < kPickRadiusSquared && distance < best) {
        best = distance;
        return true;
    }
    return false;
}

template <class V>
CellIndex MatchController<V>::get_min_dis_stone() const {
    CellIndex found{DEFAULT_POS, DEFAULT_POS};
    double best = kNoStoneDistanceYet;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            const Stone* stone = this->stones_on_board[x][z];
            const engine::GameObject* object = stone != nullptr ? object_of(*stone) : nullptr;
            if (object != nullptr && nearer_to_selection(*object, best)) {
                found = {x, z};
            }
        }
    }
    return found;
}

template <class V>
CellIndex MatchController<V>::get_min_dis_edge() const {
    const engine::GameObject* nearest = nullptr;
    double best = kNoPointDistanceYet;
    for (const ObjectRef& edge : edges) {
        const engine::GameObject* object = edge.get();
        if (object != nullptr && nearer_to_selection(*object, best)) {
            nearest = object;
        }
    }
    if (nearest == nullptr) {
        return {DEFAULT_POS, DEFAULT_POS};
    }
    const glm::vec3 at = nearest->position();
    return get_index_from_position(at.x, at.z);
}

// A frame of the match: the turn loop, then the tables' build in what the frame has left.
template <class V>
void MatchController<V>::update() {
    const std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
    play_frame();
    give_tables_their_slice(begun);
}

// Step 1. What the frame's slice has left once the turn loop has taken its part, less a margin
//         for the piece that the build may run past its deadline; too little is left for none.
// Step 2. The slice, and the longest that a frame's turn loop and slice together took where
//         the slice was not held up; once the tables are whole, their figures go to the debug
//         log.
template <class V>
void MatchController<V>::give_tables_their_slice(
    std::chrono::steady_clock::time_point frame_begun) {
    using Clock = std::chrono::steady_clock;
    // Step 1.
    if (!tables::sliced_build_under_way<V>()) {
        return;
    }
    // A page draws frames only when asked to; the build asks for the next one while under way.
    engine().request_next_frame();
    const auto taken =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - frame_begun);
    const std::chrono::microseconds left = kExpertSliceLimit - kTablesSliceMargin - taken;
    if (left < kShortestTablesSlice) {
        return;
    }
    // Step 2.
    const std::optional<tables::SlicedBuildFigures> ready = tables::step_game_tables<V>(left);
    const std::optional<tables::SlicedBuildFigures> figures =
        ready ? ready : tables::sliced_build_figures<V>();
    if (figures && !figures->last_slice_held_up) {
        longest_frame_with_tables_ = std::max(
            longest_frame_with_tables_,
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - frame_begun));
    }
    if (ready) {
        engine().debug_log(tables_ready_line(V::points == Game12::points ? 12 : 15, *ready,
                                             longest_frame_with_tables_));
    }
}

// Step 1. Nothing runs without the scene's counters.
// Step 2. Refresh both stone counts.
// Step 3. Advance a glide (passing the turn when it arrives) and follow the pointer.
// Step 4. While a stone glides nothing else happens, but that the Expert thinks ahead.
// Step 5. With the glide over, a blocked side to move loses, then the draw counts apply.
// Step 6. The computer's turn: think on one frame (or over several), move on the next.
// Step 7. A person's tap picks a stone or plays the picked one.
// Step 8. A glide that started in steps 6 or 7 is recorded with its origin.
// Step 9. The end of the game when one side has no stone left; otherwise the Expert begins to
//         think ahead in the frame of the person's move, so that it thinks from that frame on.
template <class V>
void MatchController<V>::play_frame() {
    if (!player_1_remain || result != MatchResult::None) {
        return;
    }
    int white = 0;
    int black = 0;
    for (const auto& row : this->stones_on_board) {
        for (const Stone* stone : row) {
            if (stone != nullptr && stone->is_active) {
                (stone->is_white ? white : black) += 1;
            }
        }
    }
    set_count_label(player_1_remain, white);
    set_count_label(player_2_remain, black);

    add_animations();
    update_selection();
    if (this->selected_stone != nullptr && this->selected_stone->animating) {
        think_ahead();
        return;
    }
    if (check_blocked_or_quiet()) {
        return;
    }

    const Stone* mover = this->selected_stone;
    const CellIndex origin = mover != nullptr ? CellIndex{mover->current_x, mover->current_z}
                                              : CellIndex{DEFAULT_POS, DEFAULT_POS};
    if (!this->is_white_turn && this->ai_player[1]) {
        if (this->selected_stone == nullptr) {
            if (!select_stone_ai()) {
                return;
            }
        } else if (this->ai_move) {
            move_stone_ai(*this->ai_move);
        }
    }

    if (engine().pointer().released_on_scene()) {
        hint_move.reset();
        if (hint_pending_) {
            hint_pending_ = false;
            hint_turn().cancel();
        }
    } else if (hint_pending_) {
        think_about_hint();
    }
    if (engine().pointer().released_on_scene() && person_to_move()) {
        if (this->selected_stone == nullptr) {
            select_stone();
        } else {
            move_stone();
        }
    }
    if (this->is_moving) {
        note_started_glide(origin);
    }

    switch (board_.game_over()) {
        case -1:
            declare(MatchResult::White, EndReason::Captured);
            break;
        case 1:
            declare(MatchResult::Black, EndReason::Captured);
            break;
        default:
            if (this->is_moving) {
                think_ahead();
            }
            break;
    }
}

template <class V>
ExpertTurn<V>& MatchController<V>::hint_turn() {
    if (!hint_turn_) {
        hint_turn_ = std::make_unique<ExpertTurn<V>>();
    }
    return *hint_turn_;
}

// Step 1. The opponent goes on from where it got while the person's stone glided, or begins on
//         the turn's first frame; it thinks a slice on every frame, asking for the next frame
//         while it still thinks.
// Step 2. Once it has its move, the move's stone is selected and the move is played on the next
//         frame; an opponent that chose nothing selects nothing, and is asked again next frame.
template <class V>
bool MatchController<V>::select_stone_ai() {
    opponent_->begin(board_, side_to_move(), quiet_moves, ai_move);
    if (!opponent_->think()) {
        engine().request_next_frame();
        return false;
    }
    const std::optional<MoveType> move = opponent_->chosen(board_);
    if (!move) {
        return false;
    }
    opponent_->cancel();
    select_chosen_move(*move);
    ai_move = *move;
    return true;
}

template <class V>
void MatchController<V>::select_chosen_move(const MoveType& move) {
    selected_stone = stones_on_board[move.from_x][move.from_z];
    if constexpr (!V::writes_search_debug_lines) {
        engine().log().write(std::string(match_log::kAiSelected) + selected_stone->name);
    }
}

// Step 1. A stone that went out of play since it was selected: start the turn again.
// Step 2. The capture, if the move is a jump; an invalid jump leaves the stone selected.
// Step 3. The grid and the glide; the 15 game logs where the stone is heading.
template <class V>
void MatchController<V>::move_stone_ai(const MoveType& move) {
    if (selected_stone == nullptr || !selected_stone->is_active) {
        selected_stone = nullptr;
        return;
    }
    Stone* captured = nullptr;
    if (!take_jumped_stone(move.to_x, move.to_z, captured)) {
        return;
    }
    start_glide(move.to_x, move.to_z, captured);
    if constexpr (!V::writes_search_debug_lines) {
        engine().log().write(
            std::string(match_log::kAiMovingStoneTo) + engine::decimal_text(final_position.x) +
            " " + engine::decimal_text(final_position.y) + " " +
            engine::decimal_text(final_position.z) + std::string(match_log::kMatrix) +
            std::to_string(move.to_x) + " " + std::to_string(move.to_z));
    }
}

template <class V>
bool MatchController<V>::take_jumped_stone(std::int32_t nx, std::int32_t nz, Stone*& captured) {
    captured = nullptr;
    if (!board_.is_killer_move(nx, nz)) {
        return true;
    }
    captured = board_.is_valid_killer_move(nx, nz);
    if (captured == nullptr) {
        return false;
    }
    park(*captured);
    // The captured stone still names the point it was taken from.
    value -= board_.capture_adjustment(*captured);
    return true;
}

template <class V>
void MatchController<V>::park(const Stone& captured) {
    engine::GameObject* object = object_of(captured);
    const std::vector<glm::vec3>& slots =
        captured.is_white ? player_stones_2_pos : player_stones_1_pos;
    const std::optional<std::int32_t> slot =
        parking_slot_of<V>(captured.is_white, captured.is_white ? index_2 : index_1,
                           static_cast<std::int32_t>(slots.size()));
    if (object != nullptr && slot) {
        object->set_position(slots[static_cast<std::size_t>(*slot)]);
    }
}

template <class V>
void MatchController<V>::start_glide(std::int32_t nx, std::int32_t nz, Stone* captured) {
    Stone* stone = selected_stone;
    stones_on_board[stone->current_x][stone->current_z] = nullptr;
    stones_on_board[nx][nz] = stone;
    stone->current_x = nx;
    stone->current_z = nz;
    final_position = world_of_cell<V>(nx, nz);
    stone->animating = true;
    is_moving = true;
    last_captured = captured;
}

// While the person's stone glides towards the computer's turn, an opponent that thinks ahead
// thinks a slice a frame about the position that the move leaves (the board already holds it;
// the quiet count and the turn change when the stone arrives), so that its answer comes sooner.
template <class V>
void MatchController<V>::think_ahead() {
    if (!opponent_ || !opponent_->thinks_ahead() || !is_white_turn || hint_pending_) {
        return;
    }
    const int quiet_after = last_captured != nullptr ? 0 : quiet_moves + 1;
    opponent_->begin(board_, 1, quiet_after, ai_move);
    opponent_->think();
}

template <class V>
void MatchController<V>::request_hint() {
    if (!is_settled() || !person_to_move() || hint_pending_) {
        return;
    }
    hint_move.reset();
    hint_turn().begin(board_, side_to_move(), quiet_moves);
    hint_pending_ = true;
}

template <class V>
void MatchController<V>::think_about_hint() {
    ExpertTurn<V>& turn = hint_turn();
    if (!is_settled() || !person_to_move()) {
        hint_pending_ = false;
        turn.cancel();
        return;
    }
    if (!turn.think()) {
        engine().request_next_frame();
        return;
    }
    hint_pending_ = false;
    hint_move = turn.chosen(board_);
}

template <class V>
std::optional<typename MatchController<V>::MoveType> MatchController<V>::hint_now() {
    hint_pending_ = false;
    hint_move.reset();
    if (!is_settled() || !person_to_move()) {
        return std::nullopt;
    }
    ExpertTurn<V>& turn = hint_turn();
    turn.begin(board_, side_to_move(), quiet_moves);
    turn.finish();
    hint_move = turn.chosen(board_);
    return hint_move;
}

template <class V>
void MatchController<V>::set_count_label(const ObjectRef& holder, int count) {
    engine::GameObject* object = holder.get();
    engine::Text* label = object != nullptr ? object->get_component<engine::Text>() : nullptr;
    if (label != nullptr) {
        label->text = std::to_string(count);
    }
}

template <class V>
void MatchController<V>::select_stone() {
    const CellIndex cell = get_min_dis_stone();
    if (cell[0] == DEFAULT_POS && cell[1] == DEFAULT_POS) {
        return;
    }
    Stone* stone = this->stones_on_board[cell[0]][cell[1]];
    if (stone == nullptr || stone->is_white != this->is_white_turn || stone->animating ||
        !stone->is_active) {
        return;
    }
    engine().debug_log(std::string(match_log::kStoneSelected) + std::to_string(cell[0]) + " " +
                       std::to_string(cell[1]));
    this->selected_stone = stone;
}

// Step 1. A stone must be picked and in play, and the target a point.
// Step 2. The target must be empty and in the stone's reach from its own cell.
// Step 3. A jump must pass over an enemy stone on the midpoint, which the move captures.
template <class V>
std::optional<typename MatchController<V>::MoveType> MatchController<V>::accepted_move_to(
    std::int32_t nx, std::int32_t nz) const {
    const Stone* picked = this->selected_stone;
    if (picked == nullptr || !picked->is_active || !V::is_point(nx, nz)) {
        return std::nullopt;
    }
    const ReachGrid<V> reach = picked->all_possible_move(picked->current_x, picked->current_z);
    if (this->stones_on_board[nx][nz] != nullptr || !reach[nx][nz]) {
        return std::nullopt;
    }
    Stone* jumped = nullptr;
    if (is_jump_distance(picked->current_x, picked->current_z, nx, nz)) {
        jumped =
            this->stones_on_board[midpoint(nx, picked->current_x)][midpoint(nz, picked->current_z)];
        if (jumped == nullptr || jumped->is_white == picked->is_white) {
            return std::nullopt;
        }
    }
    return MoveType(picked->current_x, picked->current_z, nx, nz, jumped, picked->name);
}

// Step 1. The picked stone must be in play, and the tap must find a point.
// Step 2. An own stone there is picked instead; an enemy stone there refuses the tap.
// Step 3. Any other tap must be an accepted move.
// Step 4. The capture and the glide.
template <class V>
void MatchController<V>::move_stone() {
    Stone* picked = this->selected_stone;
    if (!picked->is_active) {
        return;
    }
    const CellIndex cell = get_min_dis_edge();
    if (cell[0] == DEFAULT_POS && cell[1] == DEFAULT_POS) {
        return;
    }
    const std::int32_t nx = cell[0];
    const std::int32_t nz = cell[1];
    if (!V::is_point(nx, nz)) {
        return;
    }
    if (Stone* there = this->stones_on_board[nx][nz]) {
        if (there->is_white == picked->is_white) {
            this->selected_stone = there;
        }
        return;
    }
    if (!accepted_move_to(nx, nz)) {
        return;
    }
    Stone* captured = nullptr;
    if (!take_jumped_stone(nx, nz, captured)) {
        return;
    }
    engine().debug_log(match_log::kMovingStone);
    start_glide(nx, nz, captured);
}

template <class V>
void MatchController<V>::note_started_glide(CellIndex origin) {
    const Stone* stone = this->selected_stone;
    if (stone == nullptr) {
        return;
    }
    gliding_move = MoveType(origin[0], origin[1], stone->current_x, stone->current_z,
                            this->last_captured, stone->name);
    if (moves_so_far.empty()) {
        black_opened = !stone->is_white;
    }
    moves_so_far.push_back(
        {origin[0], origin[1], stone->current_x, stone->current_z, this->last_captured != nullptr});
}

// The stone moves one critically damped step toward its target, with a velocity that starts at
// zero in every frame; it is not snapped onto the target when it arrives.
template <class V>
void MatchController<V>::add_animations() {
    if (!this->is_moving) {
        return;
    }
    Stone* stone = this->selected_stone;
    engine::GameObject* object = stone != nullptr ? object_of(*stone) : nullptr;
    if (object == nullptr) {
        this->is_moving = false;
        return;
    }
    glm::vec3 velocity{0.0f};
    const glm::vec3 next =
        engine::smooth_damp(object->position(), this->final_position, velocity, kGlideSmoothTime,
                            static_cast<float>(engine().delta_time()));
    object->set_position(next);
    const glm::vec3 offset = next - this->final_position;
    if (glm::dot(offset, offset) < kArrivedSquared) {
        this->is_moving = false;
        stone->animating = false;
        this->selected_stone = nullptr;
        this->is_white_turn = !this->is_white_turn;
        ++moves_played;
        quiet_moves = this->last_captured != nullptr ? 0 : quiet_moves + 1;
        this->last_captured = nullptr;
        last_move = gliding_move;
        gliding_move.reset();
    }
}

template <class V>
bool MatchController<V>::check_blocked_or_quiet() {
    const Outcome end = board_.core_position(side_to_move(), quiet_moves).outcome();
    if (!end.over()) {
        return false;
    }
    declare(end.winner == -1  ? MatchResult::White
            : end.winner == 1 ? MatchResult::Black
                              : MatchResult::Draw,
            end.reason);
    return true;
}

template <class V>
void MatchController<V>::stop_rendering() {
    for (const ObjectRef* hidden :
         {&player_1_stones, &player_2_stones, &the_board, &player_1_remain, &player_2_remain,
          &title_block, &title_block2, &title_tiles, &title_tiles2}) {
        set_shown(*hidden, false);
    }
    set_shown(outside_tiles, true);
    set_shown(declaration, true);
}

// Step 1. The log line of the result.
// Step 2. The game view goes; the result backdrop comes.
// Step 3. The result screen for the mode, with its reason and numbers: the moves played, the
//         one whose glide has just begun included, and the stones each side took.
// Step 4. The sound, from the live audio manager if there is one.
template <class V>
void MatchController<V>::declare(MatchResult outcome, EndReason reason) {
    result = outcome;
    why = reason;
    const bool against_computer = this->ai_player[1];
    const ObjectRef* screen = &draw_menu;
    switch (outcome) {
        case MatchResult::White:
            engine().debug_log(match_log::kPlayerOneWins);
            screen = against_computer ? &win_menu : &player_1_win;
            break;
        case MatchResult::Black:
            engine().debug_log(match_log::kPlayerTwoWins);
            screen = against_computer ? &loss_menu : &player_2_win;
            break;
        case MatchResult::Draw:
        case MatchResult::None:
            engine().debug_log(match_log::kDraw);
            break;
    }
    stop_rendering();
    if (engine::GameObject* shown = screen->get()) {
        shown->set_active(true);
        set_line(*shown, kResultWhyLine, reason_text(outcome, reason, quiet_moves));
        set_line(*shown, kResultStatsLine,
                 stats_text(moves_played + (this->is_moving ? 1 : 0), this->index_1 + 1,
                            this->index_2 + 1));
    }
    AudioManager* audio = live_audio_manager(engine());
    if (audio == nullptr) {
        return;
    }
    if (outcome == MatchResult::Draw) {
        audio->play_draw();
    } else if (outcome == MatchResult::Black && against_computer) {
        audio->play_loss();
    } else {
        audio->play_win();
    }
}

template <class V>
std::vector<const engine::GameObject*> MatchController<V>::shown_result_screens() const {
    std::vector<const engine::GameObject*> shown;
    for (const ObjectRef* screen :
         {&win_menu, &loss_menu, &draw_menu, &player_1_win, &player_2_win}) {
        const engine::GameObject* object = screen->get();
        if (object != nullptr && object->active_in_hierarchy()) {
            shown.push_back(object);
        }
    }
    return shown;
}

// Step 1. No status line once the match is over, or while the board (and with it this turn
//         loop) is hidden.
// Step 2. A person whose tap would be taken now (a stone picked or not) is named, worded for the
//         mode.
// Step 3. Face to face, while a stone glides, the side whose move comes next.
// Step 4. Against the computer, from the person's move until the computer's stone arrives: the
//         Expert thinking about its move, or the computer moving.
template <class V>
TurnStatus MatchController<V>::turn_status() const {
    const engine::GameObject* board = the_board.get();
    if (result != MatchResult::None || board == nullptr || !board->active_in_hierarchy()) {
        return {};
    }
    const bool against_computer = this->ai_player[1];
    if (is_settled() && person_to_move()) {
        return against_computer ? TurnStatus{TurnState::YourMove, true}
                                : TurnStatus{TurnState::SideToMove, this->is_white_turn};
    }
    if (!against_computer) {
        return {TurnState::SideToMove, !this->is_white_turn};
    }
    return {computer_thinking() ? TurnState::ComputerThinking : TurnState::ComputerMoving, false};
}

template <class V>
void MatchController<V>::place_final_position() {
    if (result == MatchResult::None || !this->is_moving) {
        return;
    }
    const Stone* stone = this->selected_stone;
    if (engine::GameObject* object = stone != nullptr ? object_of(*stone) : nullptr) {
        object->set_position(this->final_position);
    }
}

template class MatchController<Game12>;
template class MatchController<Game15>;

}  // namespace alq
