// opponent_support.hpp: helpers shared by the opponent tests: an opponent on a position read
// from text, random sources that follow a script and count their use, and board snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "opponent/opponent.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "rules/notation.hpp"

namespace alq::testing {

// Hands out a fixed list of numbers, in order, to every source its factory makes, and counts
// the sources made and the numbers drawn. Running past the list is a test failure.
class RandomScript {
public:
    explicit RandomScript(std::vector<double> draws) : draws_(std::move(draws)) {}

    engine::RandomFactory factory() {
        return [this]() -> std::unique_ptr<engine::RandomSource> {
            ++sources_made;
            return std::make_unique<Source>(*this);
        };
    }

    int sources_made = 0;
    int drawn = 0;

private:
    class Source final : public engine::RandomSource {
    public:
        explicit Source(RandomScript& script) : script_(script) {}
        double next() override {
            RandomScript& s = script_;
            if (s.drawn >= static_cast<int>(s.draws_.size())) {
                ADD_FAILURE() << "the search drew more numbers than the script holds ("
                              << s.draws_.size() << ")";
                ++s.drawn;
                return 0.999;
            }
            return s.draws_[static_cast<std::size_t>(s.drawn++)];
        }

    private:
        RandomScript& script_;
    };

    std::vector<double> draws_;
};

// A computer opponent on a position read from text, as the computer's turn prepares it
// (AI = +1, MINALPHA = -5000), with its debug log captured and its random numbers scripted.
// Not movable: the board points into the position's stones.
template <class V>
struct OpponentOn {
    OpponentOn(std::string_view text, std::int32_t difficulty, std::vector<double> draws = {})
        : script(std::move(draws)) {
        std::string error;
        position = Position<V>::parse(text, error);
        EXPECT_TRUE(position.has_value()) << text << ": " << error;
        if (position) {
            position->install(opponent);
        }
        opponent.log_sink = &log;
        opponent.random_factory = script.factory();
        opponent.difficulty = difficulty;
        opponent.AI = 1;
        opponent.MINALPHA = -5000;
    }
    OpponentOn(const OpponentOn&) = delete;
    OpponentOn& operator=(const OpponentOn&) = delete;

    // The stone standing at [x, z] (null for an empty point).
    StoneOf<V>* at(int x, int z) { return opponent.stones_on_board[x][z]; }

    // Runs one search for the computer with AI and MINALPHA set as before a turn.
    MoveOf<V> search() {
        opponent.AI = 1;
        opponent.MINALPHA = -5000;
        return opponent.get_ai_move_black(1);
    }

    std::optional<Position<V>> position;
    engine::CapturedLog log;
    RandomScript script;
    ComputerOpponent<V> opponent;
};

// The root candidates of a search with the scores the search gave them, in the order it
// scored them.
template <class V>
struct ScoredCandidates {
    struct Entry {
        MoveOf<V> move;
        std::int32_t score;
    };

    void watch(ComputerOpponent<V>& opponent) {
        opponent.candidate_observer = [this](const MoveOf<V>& move, std::int32_t score) {
            entries.push_back({move, score});
        };
    }
    // The score of the candidate from [fx, fz] to [tx, tz]; a failure when it was not scored.
    std::optional<std::int32_t> score_of(int fx, int fz, int tx, int tz) const {
        for (const Entry& entry : entries) {
            if (entry.move.from_x == fx && entry.move.from_z == fz && entry.move.to_x == tx &&
                entry.move.to_z == tz) {
                return entry.score;
            }
        }
        ADD_FAILURE() << "no candidate (" << fx << "," << fz << ")->(" << tx << "," << tz << ")";
        return std::nullopt;
    }

    std::vector<Entry> entries;
};

// Everything the search must leave as it found it: every cell, every stone's coordinates and
// the capture balance.
template <class V>
struct BoardSnapshot {
    explicit BoardSnapshot(const RulesBoard<V>& board)
        : grid(board.stones_on_board), value(board.value) {
        for (const auto& row : board.stones_on_board) {
            for (const StoneOf<V>* stone : row) {
                if (stone != nullptr) {
                    places[stone] = {stone->current_x, stone->current_z};
                }
            }
        }
    }
    // A gtest failure for each difference from `board`.
    void expect_same(const RulesBoard<V>& board) const {
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                EXPECT_EQ(board.stones_on_board[x][z], grid[x][z]) << "cell " << x << "," << z;
            }
        }
        for (const auto& [stone, place] : places) {
            EXPECT_EQ(std::make_pair(stone->current_x, stone->current_z), place) << stone->name;
        }
        EXPECT_EQ(board.value, value);
    }

    typename RulesBoard<V>::Grid grid;
    std::int32_t value;
    std::map<const StoneOf<V>*, std::pair<std::int32_t, std::int32_t>> places;
};

}  // namespace alq::testing
