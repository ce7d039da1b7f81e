// search_reference_test.cpp: the computer's search against a plain reference search written
// straight from its rules (every reply played with make/undo, fresh move lists at every node).
// Scores, choices, node counts, odds and log lines must agree on many seeded positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "opponent/opponent.hpp"
#include "rules/notation.hpp"

namespace alq {
namespace {

// The shortest decimal text of a draw, as the debug log shows it.
std::string draw_text(double draw) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, draw);
    return std::string(buffer, result.ptr);
}

// The search as the rules state it, run on an opponent's board and fields.
template <class V>
class ReferenceSearch {
public:
    explicit ReferenceSearch(ComputerOpponent<V>& board) : board_(board) {}

    std::int64_t nodes = 0;
    std::vector<std::pair<std::string, std::int32_t>> candidates;
    std::vector<std::string> log;

    // Scores the position after a move by team, with beta plies left to search. Replies are
    // minimised where team is the AI side, otherwise maximised. Alpha goes down unchanged and is
    // not tightened by scores found inside the tree.
    std::int32_t score(std::int32_t team, std::int32_t alpha, std::int32_t beta) {
        ++nodes;
        if (beta < 1) {
            return board_.value;
        }
        // The start is the worst result for the replying side, and also the score when there is no
        // reply. With AI 1 and MINALPHA -5000, team 1 starts at 5000 and takes minima, team -1
        // starts at -5000 and takes maxima.
        std::int32_t best = board_.MINALPHA * (-team);
        for (const MoveOf<V>& reply : board_.all_moves(-team)) {
            board_.make_move(reply);
            const std::int32_t s = score(-team, alpha, beta - 1);
            board_.undo_move(reply);
            // The move is undone before this return, so a cut-off leaves the board restored too.
            // The result is alpha - 1, not the reply's own score: with alpha 8 and a reply of -5
            // it is 7.
            if (s < alpha && team == board_.AI) {
                return alpha - 1;
            }
            best = team == board_.AI ? std::min(best, s) : std::max(best, s);
        }
        return best;
    }

    // Tries the candidates in list order and keeps the last one accepted. The order of draws
    // matters: where a candidate has a log draw, it comes before the acceptance draw and from the
    // same source.
    MoveOf<V> choose(std::int32_t ai_or_player) {
        std::unique_ptr<engine::RandomSource> random;
        if (!V::random_source_per_candidate) {
            random = board_.random_factory();
        }
        std::int32_t best = board_.MINALPHA;
        MoveOf<V> result;
        for (const MoveOf<V>& m : board_.all_moves(ai_or_player)) {
            if (V::random_source_per_candidate) {
                random = board_.random_factory();
            }
            board_.make_move(m);
            // The best accepted score serves as alpha, so a candidate that is cut off returns best
            // - 1 and is skipped below.
            const std::int32_t s = score(ai_or_player, best, board_.difficulty - 1);
            board_.undo_move(m);
            if (V::writes_search_debug_lines) {
                log.push_back(draw_text(random->next()));
            }
            // When a previous move exists but moved another stone, or the difficulty is 4, neither
            // branch runs and the odds keep the value left by earlier candidates or searches.
            if (board_.ai_move && board_.ai_move->name == m.name && board_.difficulty != 4) {
                board_.switchOdds = 0.5;
                if (V::writes_search_debug_lines) {
                    log.push_back(")>>$$$$$$$$$$$$");
                }
            } else if (!board_.ai_move) {
                board_.switchOdds = 0.8;
            }
            candidates.emplace_back(describe(m), s);
            // A lower score gets no acceptance draw; an equal one does and can replace the earlier
            // choice.
            if (s < best) {
                continue;
            }
            if (random->next() < board_.switchOdds) {
                result = m;
                best = s;
            }
        }
        return result;
    }

    static std::string describe(const MoveOf<V>& m) {
        // The stone's name is left out, and a capture is recorded only as a fact, since a pointer
        // would differ between two boards.
        return std::to_string(m.from_x) + std::to_string(m.from_z) + std::to_string(m.to_x) +
               std::to_string(m.to_z) + (m.removed_stone != nullptr ? "x" : "");
    }

private:
    ComputerOpponent<V>& board_;
};

// Positions reached by seeded random play, black to move, with the balance the play left.
template <class V>
std::vector<std::pair<std::string, std::int32_t>> seeded_positions(int count, unsigned seed) {
    std::vector<std::pair<std::string, std::int32_t>> positions;
    std::mt19937 random(seed);
    while (static_cast<int>(positions.size()) < count) {
        std::string error;
        auto start = Position<V>::parse(Position<V>::start_text(), error);
        ComputerOpponent<V> board;
        start->install(board);
        // An odd count from 1 to 39. Side -1 starts, so after an odd number of plies side 1 is to
        // move.
        const int plies = 1 + 2 * static_cast<int>(random() % 20);
        std::int32_t side = -1;
        bool ended = false;
        for (int ply = 0; ply < plies && !ended; ++ply) {
            const MoveList<V> moves = board.all_moves(side);
            // A game that runs out of moves is dropped, and the outer loop plays another with the
            // same generator until count positions are collected.
            if (moves.empty()) {
                ended = true;
                break;
            }
            board.make_move(moves[static_cast<int>(random() % moves.size())]);
            side = -side;
        }
        if (!ended) {
            positions.emplace_back(Position<V>::format(board, 1), board.value);
        }
    }
    return positions;
}

// A factory whose k-th source is seeded with seed + k, so two searches draw alike.
engine::RandomFactory counting_factory(std::uint64_t seed, int& made) {
    // The counter is held by reference, so it must outlive the factory; it ends as the number of
    // sources made. With seed 7000 the sources get 7000, 7001 and so on.
    made = 0;
    return [seed, &made] { return std::make_unique<engine::SeededRandom>(seed + made++); };
}

template <class V>
void expect_same_search(const std::string& text, std::int32_t value, int level, std::int32_t ai,
                        bool with_previous_move, std::uint64_t seed) {
    SCOPED_TRACE(text + " value " + std::to_string(value) + " level " + std::to_string(level) +
                 " ai " + std::to_string(ai));
    std::string error;
    auto position = Position<V>::parse(text, error);
    ASSERT_TRUE(position) << error;

    ComputerOpponent<V> fast;
    ComputerOpponent<V> plain;
    engine::CapturedLog fast_log;
    fast.log_sink = &fast_log;
    int fast_made = 0;
    int plain_made = 0;
    for (ComputerOpponent<V>* board : {&fast, &plain}) {
        position->install(*board);
        board->set_difficulty(level);
        board->value = value;
        board->AI = ai;
        // The sign follows ai so that a node where ai has just moved starts from 5000, and one
        // where the other side has starts from -5000, whichever team ai is.
        board->MINALPHA = -5000 * ai;
    }
    fast.random_factory = counting_factory(seed, fast_made);
    plain.random_factory = counting_factory(seed, plain_made);
    fast_log.clear();
    if (with_previous_move) {
        // Any stone of the side: the rule compares names only.
        const MoveList<V> moves = fast.all_moves(ai);
        if (!moves.empty()) {
            fast.ai_move = moves[0];
            plain.ai_move = plain.all_moves(ai)[0];
        }
    }

    std::vector<std::pair<std::string, std::int32_t>> fast_candidates;
    fast.candidate_observer = [&](const MoveOf<V>& m, std::int32_t score) {
        fast_candidates.emplace_back(ReferenceSearch<V>::describe(m), score);
    };
    const std::string before = Position<V>::format(fast, 1);
    fast.search_nodes = 0;
    const MoveOf<V> fast_choice = fast.get_ai_move_black(ai);
    ReferenceSearch<V> reference(plain);
    const MoveOf<V> plain_choice = reference.choose(ai);

    EXPECT_EQ(fast_candidates, reference.candidates);
    EXPECT_EQ(ReferenceSearch<V>::describe(fast_choice),
              ReferenceSearch<V>::describe(plain_choice));
    EXPECT_EQ(fast.search_nodes, reference.nodes);
    EXPECT_EQ(fast.switchOdds, plain.switchOdds);
    EXPECT_EQ(fast_made, plain_made);
    EXPECT_EQ(fast_log.lines(), reference.log);
    EXPECT_EQ(Position<V>::format(fast, 1), before) << "the board is restored";
    EXPECT_EQ(fast.value, value);
}

template <class V>
void compare_on_seeded_positions(unsigned seed) {
    const auto positions = seeded_positions<V>(40, seed);
    int index = 0;
    for (const auto& [text, value] : positions) {
        for (int level : {1, 2, 3, 5}) {
            // Distinct for each position, and shared by the levels and both teams: seed 7 gives
            // 7000 to 7039.
            const std::uint64_t draw_seed = seed * 1000u + static_cast<unsigned>(index);
            expect_same_search<V>(text, value, level, 1, index % 3 == 0, draw_seed);
            // The other team exercises the branches where captures raise the score.
            expect_same_search<V>(text, -value, level, -1, index % 3 == 1, draw_seed);
        }
        ++index;
    }
}

TEST(SearchReference, TwelveGameAgreesWithThePlainSearch) {
    compare_on_seeded_positions<Game12>(7);
}

TEST(SearchReference, FifteenGameAgreesWithThePlainSearch) {
    compare_on_seeded_positions<Game15>(11);
}

// get_score_of_move on its own, at any depth and alpha, for both teams.
template <class V>
void compare_scoring(unsigned seed) {
    std::mt19937 random(seed);
    for (const auto& [text, value] : seeded_positions<V>(30, seed)) {
        std::string error;
        auto position = Position<V>::parse(text, error);
        ComputerOpponent<V> fast;
        ComputerOpponent<V> plain;
        position->install(fast);
        position->install(plain);
        for (int trial = 0; trial < 6; ++trial) {
            const std::int32_t ai = trial % 2 == 0 ? 1 : -1;
            // Trials 0, 1, 4 and 5 score a move by the AI side, trials 2 and 3 one by the other
            // side.
            const std::int32_t team = (trial / 2) % 2 == 0 ? ai : -ai;
            // The cast comes before the subtraction, since an unsigned remainder below 30 would
            // wrap; alpha runs from -30 to 30.
            const std::int32_t alpha = static_cast<std::int32_t>(random() % 61) - 30;
            const std::int32_t beta = static_cast<std::int32_t>(random() % 4);
            for (ComputerOpponent<V>* board : {&fast, &plain}) {
                // The balance is set afresh for each trial, but the stones are installed only
                // once, so later trials rely on the earlier searches having undone their moves.
                board->value = value;
                board->AI = ai;
                board->MINALPHA = -5000 * ai;
            }
            fast.search_nodes = 0;
            ReferenceSearch<V> reference(plain);
            EXPECT_EQ(fast.get_score_of_move(team, alpha, beta), reference.score(team, alpha, beta))
                << text << " team " << team << " alpha " << alpha << " beta " << beta;
            EXPECT_EQ(fast.search_nodes, reference.nodes);
        }
    }
}

TEST(SearchReference, ScoringAgreesAtEveryDepthAndAlpha) {
    compare_scoring<Game12>(3);
    compare_scoring<Game15>(5);
}

}  // namespace
}  // namespace alq
