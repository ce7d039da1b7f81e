// opponent.hpp: the computer opponent of both variants: its configuration for a match
// (difficulty, weight table, whether it plays player 2; opponent_config.cpp) and its move search
// (search.cpp). In a match a LevelOpponent (opponents.hpp) owns one; the match controller reads
// the settings and hands their values to `configure`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "opponent/weights.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "rules/board.hpp"
#include "rules/position_core.hpp"

namespace alq {

// MINALPHA is this times the computer's team number, set before every search: the root's
// starting best. A node starts from MINALPHA times minus the team that moved into it, so a side
// without a move keeps +5000 (the person) or -5000 (the computer).
inline constexpr std::int32_t kMinAlphaFactor = -5000;

// The settings' top level, which is stored as a difficulty of 4 and plays with the flat table.
inline constexpr std::int32_t kTopLevel = 3;
inline constexpr std::int32_t kTopDifficulty = 4;

// The chance of a switch to an equal or better candidate: at the start of a match, and once the
// repeated-stone rule has lowered it.
inline constexpr double kStartingSwitchOdds = 0.8;
inline constexpr double kRepeatedStoneOdds = 0.5;

// The fields that differ in name between the two variants: the flat table of the top level,
// and in the 15 game the grid's size.
template <class V>
struct OpponentTables;

template <>
struct OpponentTables<Game12> {
    WeightTable<Game12> max_difficulty_values{};

    WeightTable<Game12>& flat_values() { return max_difficulty_values; }
};

template <>
struct OpponentTables<Game15> {
    std::int32_t COLUMNS = Game15::columns;
    std::int32_t ROWS = Game15::rows;
    WeightTable<Game15> max_extra_values{};

    WeightTable<Game15>& flat_values() { return max_extra_values; }
};

// The computer's side of a match: player 2, team +1. It searches the live board to a depth set
// by the difficulty, scoring positions by the capture balance `value`, and picks among the
// candidates with random draws.
template <class V>
class ComputerOpponent : public RulesBoard<V>, public OpponentTables<V> {
public:
    using MoveType = MoveOf<V>;
    using CandidateObserver = std::function<void(const MoveType&, std::int32_t score)>;

    ComputerOpponent();
    ComputerOpponent(const ComputerOpponent&) = delete;
    ComputerOpponent& operator=(const ComputerOpponent&) = delete;

    // --- Configuration ---
    WeightTable<V> default_values{};  // the default weights; extra_values starts here
    std::int32_t difficulty = 0;      // search depth control; the top level is stored as 4
    // Not a bound that the search moves: set to kMinAlphaFactor * AI before every search, it is
    // the root's starting best, and MINALPHA * -team is a node's starting score.
    std::int32_t MINALPHA = 0;
    std::int32_t AI = 0;  // the team the search plays for (+1 in play)
    // The chance of taking a candidate that scores at least the best so far; the repeated-stone
    // rule lowers it to 0.5 for the rest of the match.
    double switchOdds = kStartingSwitchOdds;
    std::optional<MoveType> ai_move;  // the move chosen on the computer's previous turn
    std::array<bool, 2> ai_player{};  // [1]: the computer plays player 2; [0] stays false

    // --- Injected services ---
    engine::Log* log_sink;                  // the debug log (a null log by default)
    engine::RandomFactory random_factory;   // clock-seeded sources by default
    CandidateObserver candidate_observer;   // told each root candidate's score, if set
    mutable std::int64_t search_nodes = 0;  // calls of get_score_of_move; callers reset it

    // Fills the default and flat weight tables and puts the default one in force.
    void load_weight_tables();
    // Configures the opponent for a match: the level as stored in the settings (3 when there are
    // none) and whether two people share the device.
    void configure(std::int32_t level, bool face_to_face);
    // Stores the level; the top level (3) is stored as 4 with the flat table.
    void set_difficulty(std::int32_t x);

    // --- Search ---
    // The search's root, for black in play but serving whichever team `ai_or_player` names: the
    // computer's choice among that team's moves, or the no-move record. Leaves the board as it
    // found it; switchOdds may change.
    MoveType get_ai_move_black(std::int32_t ai_or_player);
    // The score of the position after a move by `team` (so -team is to move). `alpha` is the
    // root's best so far, the only bound there is; `beta` is no bound at all but the number of
    // plies still to search.
    std::int32_t get_score_of_move(std::int32_t team, std::int32_t alpha, std::int32_t beta);

private:
    void write_log(std::string_view line) const { log_sink->write(line); }
    // The stone on cell bit `bit` of the grid (null for an empty cell).
    StoneOf<V>* stone_at(int bit) const;
    // Reads the occupancy from the grid, before a search starts.
    void read_occupancy();
    // Flips the occupancy bits that a move of a white (or black) stone changes.
    void flip_occupancy(const MoveType& move, bool white);
    // make_move / undo_move that keep the occupancy in step.
    void play(const MoveType& move);
    void take_back(const MoveType& move);
    // The recursion behind get_score_of_move.
    std::int32_t score_position(std::int32_t team, std::int32_t alpha, std::int32_t beta);
    // The moves of a side in all_moves order, listed from the occupancy.
    void list_moves(std::int32_t side, MoveList<V>& moves) const;
    // A node two plies above the leaves, whose moves are tried on a copy of the occupancy.
    std::int32_t score_two_plies(std::int32_t team, std::int32_t alpha, std::int32_t best);
    // A node one ply above the leaves, in the position `occupancy` with capture balance
    // `balance`: each reply scores the balance after it. The grid may lag one move behind: the
    // stone `moved` has just gone to cell bit `moved_to`.
    std::int32_t score_last_replies(std::int32_t team, std::int32_t alpha, std::int32_t best,
                                    const PositionCore<V>& occupancy, std::int32_t balance,
                                    int moved_to, const StoneOf<V>* moved) const;

    // Which cells hold white and black stones, kept in step with the grid during a search (its
    // side to move and count are not used).
    PositionCore<V> occupancy_;
    engine::NullLog null_log_;
};

}  // namespace alq
