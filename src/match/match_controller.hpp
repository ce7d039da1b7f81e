// match_controller.hpp: the board scene's controller of either variant. It lays the match out
// from the scene, turns the pointer into board points and board points into world positions,
// and runs the per-frame turn loop: counters, the glide, the computer's turn, a person's taps,
// and the end of the match with its result screen and sound.
//
// It owns its rules board and its opponent (a level or the Expert, see opponents.hpp); it plays
// the moves out itself, the computer's and a person's through the same glide.
//
// BoardManager (12 game) and BoardManager16 (15 game) are its two instantiations. The
// controller sits on the board object, so hiding the board (pause, result) halts the loop.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "match/geometry.hpp"
#include "match/stones.hpp"
#include "match/turn_status.hpp"
#include "opponent/opponents.hpp"
#include "engine/object.hpp"
#include "rules/point_names.hpp"
#include "shell/game_view.hpp"

namespace alq {

// How a match ended, from player 1's side of the board.
enum class MatchResult { None, White, Black, Draw };

// The scene object names that the setup looks up, per variant.
template <class V>
struct MatchSceneNames;
template <>
struct MatchSceneNames<Game12> {
    static constexpr std::string_view board = "TheBoard";
    static constexpr std::string_view player_2_stones = "Player2Stones";
    static constexpr std::string_view player_1_stones = "Player1Stones";
};
template <>
struct MatchSceneNames<Game15> {
    static constexpr std::string_view board = "TheBoard16";
    static constexpr std::string_view player_2_stones = "Player16_2Stones";
    static constexpr std::string_view player_1_stones = "Player16_1Stones";
};

// The lines of a result screen that the controller fills in, by the names the scenes give them.
inline constexpr std::string_view kResultWhyLine = "Why";
inline constexpr std::string_view kResultStatsLine = "Stats";

// The match controller. Its public references are filled in by the scene; those of the game view
// (GameView, FaceToFaceView) are the same that the pause menus hold.
template <class V>
class MatchController : public engine::Behaviour, public GameView, public FaceToFaceView {
    // The position, the capture balance and the selection. Declared first: the names below
    // refer into it.
    RulesBoard<V> board_;

public:
    using Stone = StoneOf<V>;
    using MoveType = MoveOf<V>;
    using ObjectRef = engine::Ref<engine::GameObject>;

    MatchController() = default;
    // Not copied: the names below would go on referring into the original's board.
    MatchController(const MatchController&) = delete;
    MatchController& operator=(const MatchController&) = delete;

    // --- The board's state, under the names that the scenes, scripts and tests read ---
    typename RulesBoard<V>::Grid& stones_on_board = board_.stones_on_board;
    std::int32_t& value = board_.value;
    const WeightTable<V>*& extra_values = board_.extra_values;
    std::int32_t& index_1 = board_.index_1;
    std::int32_t& index_2 = board_.index_2;
    Stone*& selected_stone = board_.selected_stone;
    bool& is_white_turn = board_.is_white_turn;

    // --- The trays: where the stones stood at the start, the parking slots of captured ones ---
    std::vector<glm::vec3> player_stones_1_pos;  // player 1's tray
    std::vector<glm::vec3> player_stones_2_pos;  // player 2's tray

    // --- The glide of the stone that moves ---
    glm::vec3 final_position{0.0f};  // where the gliding stone is heading
    bool is_moving = false;          // a stone is gliding to its new point
    Stone* last_captured = nullptr;  // what the move that started the last glide took, or null

    // --- The computer's side ---
    std::int32_t difficulty = 0;      // the level as stored; the top level is stored as 4
    std::array<bool, 2> ai_player{};  // [1]: the computer plays player 2; [0] stays false
    std::optional<MoveType> ai_move;  // the move the computer chose last; played on the next frame

    // Both coordinates of a search that found nothing; also where the selection point starts.
    static constexpr std::int32_t DEFAULT_POS = -1000;
    // The pointer must hit within this squared distance of a stone's or point's centre.
    static constexpr double kPickRadiusSquared = 0.3;
    // The best squared distance of the nearest-stone and nearest-point searches before any
    // candidate is measured: "no distance yet", far beyond the pick radius.
    static constexpr double kNoStoneDistanceYet = 1e16;
    static constexpr double kNoPointDistanceYet = 1e17;
    // How far the pointer's ray reaches into the scene.
    static constexpr float kRayLength = 25.0f;
    // The glide's smoothing time, and how close counts as arrived (squared distance).
    static constexpr float kGlideSmoothTime = 0.04f;
    static constexpr float kArrivedSquared = 1e-10f;

    std::vector<ObjectRef> edges;  // the board points in row-major order
    float selection_x = -1000.0f;  // where the pointer's ray last hit the scene
    float selection_y = -1000.0f;
    float selection_z = -1000.0f;

    // --- The end of the match ---
    MatchResult result = MatchResult::None;
    EndReason why = EndReason::None;
    int quiet_moves = 0;   // consecutive completed moves without a capture
    int moves_played = 0;  // completed moves of both sides

    // --- The moves, for the marks on the board ---
    // The move whose stone glides now, and the last move whose glide has arrived (its origin,
    // its target and the stone it captured); both empty until a move is played.
    std::optional<MoveType> gliding_move;
    std::optional<MoveType> last_move;
    // Every move whose glide has started, in order, for the move list; and whether Black made
    // the first of them (a match from a position with Black to move).
    std::vector<PlayedMove> moves_so_far;
    bool black_opened = false;
    // The move list's lines, two moves to a numbered line.
    std::vector<std::string> move_list() const {
        return move_list_lines<V>(moves_so_far, black_opened);
    }

    // --- Hints ---
    // The Expert's suggestion for the person to move, shown until the next tap; empty while
    // none is asked for or while it is being worked out.
    std::optional<MoveType> hint_move;

    // Start-up step: the grid, the weight tables, the settings, then the board's layout.
    void start() override;
    // Once per frame: the turn loop, then the slice of the endgame tables' build in slices.
    void update() override;

    // Reads the settings object (the top level against the computer without one): the level and
    // its weights, the mode, and the opponent, a level or the Expert.
    void check_saved_data();
    // Collects the board points and puts every stone on its start point; the places where the
    // stones stood become the trays' parking slots.
    void initialize_board();

    // --- Pointer and board geometry ---
    // Casts the pointer's ray; a hit becomes the selection point, a miss keeps the last one.
    void update_selection();
    // The cell of the stone nearest the selection point within the pick radius, or
    // [DEFAULT_POS, DEFAULT_POS].
    CellIndex get_min_dis_stone() const;
    // The cell of the board point nearest the selection point within the pick radius, or
    // [DEFAULT_POS, DEFAULT_POS]; occupied or not.
    CellIndex get_min_dis_edge() const;
    static CellIndex get_index_from_position(float mx, float mz) {
        return cell_of_world<V>(mx, mz);
    }
    static std::array<float, 3> get_postion_from_index(std::int32_t x, std::int32_t z) {
        const glm::vec3 world = world_of_cell<V>(x, z);
        return {world.x, world.y, world.z};
    }

    // True while the match goes on and nothing glides: a person may act or the computer think.
    bool is_settled() const { return result == MatchResult::None && !is_moving; }
    // True when a person is to move (player 1, or player 2 face to face).
    bool person_to_move() const { return is_white_turn || !ai_player[1]; }
    // The result screens now shown.
    std::vector<const engine::GameObject*> shown_result_screens() const;
    // What the status line shows now: nothing once the match is over or while the board is
    // hidden (paused, a page open); a person's move only while their tap would be taken; face
    // to face, while a stone glides, the side whose move comes next; against the computer, from
    // the person's move until the computer's stone arrives, "is thinking" while the Expert thinks
    // about its move and "is moving" otherwise.
    TurnStatus turn_status() const;

    // Asks the Expert for a move for the person to move; it is worked out over the next frames
    // and shown as hint_move. Does nothing unless a person is to move and nothing glides.
    void request_hint();
    // Works the hint out at once and returns it (empty when no person is to move or the side to
    // move has no move); hint_move shows it as a requested hint would.
    std::optional<MoveType> hint_now();
    // True while the Expert thinks, for the computer's move (from the glide of the person's move
    // before it) or for a hint.
    bool expert_thinking() const {
        return computer_thinking() || (hint_turn_ && hint_turn_->thinking());
    }
    // True while the computer thinks about its own move over frames, not about a hint.
    bool computer_thinking() const { return opponent_ && opponent_->thinking(); }

    // The rules board that the match plays on.
    const RulesBoard<V>& board() const { return board_; }
    // The computer's side, once the match has started.
    const Opponent<V>* opponent() const { return opponent_.get(); }

    // --- Playing a move out ---
    // The computer's turn, first frame: its opponent thinks a slice (begun on this position
    // unless it already thinks about it), and once it has chosen, the chosen move's stone is
    // selected and the move kept as ai_move. False while it still thinks or chose nothing.
    bool select_stone_ai();
    // Selects the stone that a chosen move starts from (the 15 game names it in the log).
    void select_chosen_move(const MoveType& move);
    // The computer's turn, next frame: carries out `move` for the stone selected on the previous
    // frame; only its target is read. Stops without moving when the selected stone is out of
    // play (the selection is cleared) or the jump is not valid (the stone stays selected).
    void move_stone_ai(const MoveType& move);
    // The capture half of a move of the selected stone to (nx, nz): a jump takes the enemy stone
    // on the midpoint off and parks it, and `value` loses the capture's adjustment. Returns
    // false, changing nothing, for a jump with no enemy stone between; `captured` tells what was
    // taken (null for a step).
    bool take_jumped_stone(std::int32_t nx, std::int32_t nz, Stone*& captured);
    // The grid half: the selected stone leaves its cell for (nx, nz) and starts gliding to that
    // point's world position; `captured` is remembered as the glide's capture.
    void start_glide(std::int32_t nx, std::int32_t nz, Stone* captured);

    // The move that the last-move marks show: the last completed move, or, once the match has
    // ended, the move that ended it, whose glide the end cut short.
    const std::optional<MoveType>& marked_move() const {
        return result != MatchResult::None && gliding_move ? gliding_move : last_move;
    }
    // Once the match has ended, puts a stone whose glide the end cut short onto its point, so
    // that the board shows the final position. Changes nothing else; before the end, nothing.
    void place_final_position();

    // The move that a tap on cell (nx, nz) plays with the picked stone, judged as move_stone
    // judges it: the picked stone is in play, (nx, nz) is an empty point in its reach, and a
    // jump passes over an enemy stone (the move's removed_stone). Empty for every tap that
    // move_stone refuses or that picks another stone. Reads the board only.
    std::optional<MoveType> accepted_move_to(std::int32_t nx, std::int32_t nz) const;

private:
    // True, with `best` lowered, when the object lies within the pick radius of the selection
    // point and nearer than `best`.
    bool nearer_to_selection(const engine::GameObject& object, double& best) const;
    // A person's tap with nothing picked: pick the nearest own stone.
    void select_stone();
    // A person's tap with a stone picked: move it to the nearest point, or pick another stone.
    void move_stone();
    // Advances the gliding stone; passes the turn when it arrives.
    void add_animations();
    // Parks the object of a stone just captured on its tray's next slot.
    void park(const Stone& captured);
    // Records the move whose glide has just started, from `origin`, as gliding_move.
    void note_started_glide(CellIndex origin);
    // Hides the game view and shows the result backdrop.
    void stop_rendering();
    // The endings that follow a completed move, by the position's end rule: a side without
    // stones, a blocked side to move, then the draw counts.
    bool check_blocked_or_quiet();
    // Logs, hides the game view, shows the screen with its reason and the match's numbers, and
    // asks for the sound.
    void declare(MatchResult outcome, EndReason reason);
    // The stone-count label of one side.
    void set_count_label(const ObjectRef& holder, int count);
    // One slice of the opponent's thought about its coming turn, while the person's stone
    // glides, for an opponent that thinks ahead.
    void think_ahead();
    // One slice of a hint under way; the hint shows once it is worked out.
    void think_about_hint();
    // The turn loop of one frame.
    void play_frame();
    // The frame's slice of the endgame tables' build in slices (a page's), within what is left
    // of the frame's slice after the turn loop, the Expert's slice included, has taken its part;
    // logs the build's figures once the tables are whole.
    void give_tables_their_slice(std::chrono::steady_clock::time_point frame_begun);
    // The longest that a frame's turn loop and the tables' slice took together, where no part of
    // the slice was held up.
    std::chrono::microseconds longest_frame_with_tables_{0};
    // The side of the person to move: -1 white, +1 black.
    std::int32_t side_to_move() const { return is_white_turn ? -1 : 1; }
    // The Expert that works hints out (made on first use).
    ExpertTurn<V>& hint_turn();

    WeightTable<V> weights_{};  // the level's weights, which the capture balance counts with
    std::unique_ptr<Opponent<V>> opponent_;
    std::unique_ptr<ExpertTurn<V>> hint_turn_;
    bool hint_pending_ = false;  // the Expert is working out a hint
};

// The 12 game's controller.
class BoardManager : public MatchController<Game12> {};
// The 15 game's controller.
class BoardManager16 : public MatchController<Game15> {};

extern template class MatchController<Game12>;
extern template class MatchController<Game15>;

}  // namespace alq
