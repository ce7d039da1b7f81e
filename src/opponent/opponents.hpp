// opponents.hpp: the computer's side of a match behind one interface, and its two kinds: a
// level, which searches the position in one go, and the Expert, which thinks over many frames.
// The match controller owns one and asks it, turn by turn: begin on a position, think a slice,
// then the chosen move.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "opponent/expert_turn.hpp"
#include "opponent/opponent.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "rules/board.hpp"

namespace alq {

// An opponent of either kind. A turn: begin on the position, think until it says it has chosen,
// read the chosen move, then cancel to forget it.
template <class V>
class Opponent {
public:
    using MoveType = MoveOf<V>;

    virtual ~Opponent() = default;

    // Begins thinking about the board's position for `side` (+1 black, -1 white) after
    // `quiet_moves` moves without a capture; `previous` is the move this opponent chose on its
    // turn before, if any. An opponent whose thought under way (or finished and not yet
    // forgotten) is about this very position goes on with it instead.
    virtual void begin(const RulesBoard<V>& board, std::int32_t side, int quiet_moves,
                       const std::optional<MoveType>& previous) = 0;
    // Thinks for one slice; true once the move is chosen (or the side has none).
    virtual bool think() = 0;
    // The chosen move as a record of `board`, which must hold the position begun on; nothing
    // when the side has no move or nothing was chosen.
    virtual std::optional<MoveType> chosen(const RulesBoard<V>& board) const = 0;
    // Forgets the thought under way, or the finished one.
    virtual void cancel() = 0;
    // True from begin until the move is chosen, when that takes more than one slice.
    virtual bool thinking() const = 0;
    // True when it should think during the person's glide, about the position that the move
    // leaves, so that its answer comes sooner.
    virtual bool thinks_ahead() const = 0;
    // The positions searched so far, over all its turns.
    virtual std::int64_t nodes() const = 0;
};

// One of the three levels: the levels' search, whole, in the slice that it is asked to think.
// It searches a copy of the position's grid, whose stones are the board's own, so its move is
// a record of the board it was begun on. The levels' search plays black, the computer's side:
// its root starts from the worst score for the side it serves, which for white no move beats.
template <class V>
class LevelOpponent final : public Opponent<V> {
public:
    using MoveType = MoveOf<V>;

    LevelOpponent(engine::Log& log, engine::RandomFactory random_factory);

    // The level's configuration and search: difficulty, weights and the odds of a switch.
    ComputerOpponent<V>& search() { return search_; }
    const ComputerOpponent<V>& search() const { return search_; }

    void begin(const RulesBoard<V>& board, std::int32_t side, int quiet_moves,
               const std::optional<MoveType>& previous) override;
    bool think() override;
    std::optional<MoveType> chosen(const RulesBoard<V>& board) const override;
    void cancel() override { chosen_.reset(); }
    bool thinking() const override { return false; }
    bool thinks_ahead() const override { return false; }
    std::int64_t nodes() const override { return search_.search_nodes; }

private:
    ComputerOpponent<V> search_;
    std::int32_t side_ = 1;
    std::optional<MoveType> chosen_;
};

// The Expert: its search runs in slices of a few milliseconds, one a frame, and it thinks ahead
// while the person's stone glides.
template <class V>
class ExpertOpponent final : public Opponent<V> {
public:
    using MoveType = MoveOf<V>;

    explicit ExpertOpponent(std::int64_t node_budget = expert::kDefaultNodeBudget)
        : node_budget_(node_budget) {}

    // The search driver, for its slice figures.
    const ExpertTurn<V>& turn() const { return turn_; }

    void begin(const RulesBoard<V>& board, std::int32_t side, int quiet_moves,
               const std::optional<MoveType>& previous) override;
    bool think() override { return turn_.think(); }
    std::optional<MoveType> chosen(const RulesBoard<V>& board) const override {
        return turn_.chosen(board);
    }
    void cancel() override { turn_.cancel(); }
    bool thinking() const override { return turn_.thinking(); }
    bool thinks_ahead() const override { return true; }
    std::int64_t nodes() const override { return nodes_ + turn_.nodes(); }

private:
    ExpertTurn<V> turn_;
    std::int64_t node_budget_;
    std::int64_t nodes_ = 0;  // those of the searches before the one under way
};

extern template class LevelOpponent<Game12>;
extern template class LevelOpponent<Game15>;
extern template class ExpertOpponent<Game12>;
extern template class ExpertOpponent<Game15>;

}  // namespace alq
