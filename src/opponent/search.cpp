// search.cpp: the computer's depth-limited search: the root's randomised choice among the
// candidates and the scoring recursion, fast on bit masks of the occupancy near the leaves.
#include "opponent/opponent.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "opponent/opponent_log_lines.hpp"
#include "engine/decimal_text.hpp"
#include "rules/position_core.hpp"

namespace alq {

template <class V>
StoneOf<V>* ComputerOpponent<V>::stone_at(int bit) const {
    return this->stones_on_board[bit_row<V>(bit)][bit_column<V>(bit)];
}

template <class V>
void ComputerOpponent<V>::read_occupancy() {
    occupancy_ = PositionCore<V>::read(this->stones_on_board, 1, 0);
}

// A move flips the mover's origin and destination bits and, for a capture, the captured
// stone's bit: the same flips make the move and take it back.
template <class V>
void ComputerOpponent<V>::flip_occupancy(const MoveType& move, bool white) {
    occupancy_.stones_of(white) ^= (std::uint64_t{1} << cell_bit<V>(move.from_x, move.from_z)) |
                                   (std::uint64_t{1} << cell_bit<V>(move.to_x, move.to_z));
    if (move.removed_stone != nullptr) {
        occupancy_.stones_of(!white) ^= std::uint64_t{1}
                                        << cell_bit<V>(midpoint(move.from_x, move.to_x),
                                                       midpoint(move.from_z, move.to_z));
    }
}

template <class V>
void ComputerOpponent<V>::play(const MoveType& move) {
    flip_occupancy(move, this->stones_on_board[move.from_x][move.from_z]->is_white);
    this->make_move(move);
}

template <class V>
void ComputerOpponent<V>::take_back(const MoveType& move) {
    this->undo_move(move);
    flip_occupancy(move, this->stones_on_board[move.from_x][move.from_z]->is_white);
}

namespace {

// Team -1 plays the white stones.
constexpr bool is_white_team(std::int32_t team) {
    return team == -1;
}

// Folds one reply's score into a node's best: the person's side (minimising) keeps the
// minimum and gives up with alpha - 1 at the first score below alpha (returning false), the
// computer's side keeps the maximum.
inline bool fold_score(bool minimising, std::int32_t alpha, std::int32_t score,
                       std::int32_t& best) {
    if (!minimising) {
        best = std::max(best, score);
        return true;
    }
    if (score < alpha) {
        best = alpha - 1;
        return false;
    }
    best = std::min(best, score);
    return true;
}

}  // namespace

template <class V>
std::int32_t ComputerOpponent<V>::get_score_of_move(std::int32_t team, std::int32_t alpha,
                                                    std::int32_t beta) {
    read_occupancy();
    return score_position(team, alpha, beta);
}

// Step 1. A leaf scores the capture balance as it stands.
// Step 2. Otherwise the side to move (-team) tries each of its moves in list order: the
//         person's side keeps the minimum and gives up at the first reply below alpha, the
//         computer's side keeps the maximum.
// Step 3. A side without a move keeps its starting score, MINALPHA * -team: +5000 for the
//         person, -5000 for the computer.
template <class V>
std::int32_t ComputerOpponent<V>::score_position(std::int32_t team, std::int32_t alpha,
                                                 std::int32_t beta) {
    ++search_nodes;
    if (beta < 1) {
        return this->value;
    }
    std::int32_t best = MINALPHA * (-team);
    if (beta == 1) {
        return score_last_replies(team, alpha, best, occupancy_, this->value, -1, nullptr);
    }
    if (beta == 2) {
        return score_two_plies(team, alpha, best);
    }
    const bool minimising = team == AI;
    MoveList<V> replies;
    list_moves(-team, replies);
    for (const MoveType& reply : replies) {
        play(reply);
        const std::int32_t score = score_position(-team, alpha, beta - 1);
        take_back(reply);
        if (!fold_score(minimising, alpha, score, best)) {
            break;
        }
    }
    return best;
}

template <class V>
void ComputerOpponent<V>::list_moves(std::int32_t side, MoveList<V>& moves) const {
    const std::uint64_t own = occupancy_.stones_of(is_white_team(side));
    const std::uint64_t enemy = occupancy_.stones_of(!is_white_team(side));
    for_each_move_of<V>(own, own, enemy, [&](int from, int to, bool capture) {
        moves.push_back(this->record_of(from, to, capture));
        return true;
    });
}

// Two plies above the leaves the side to move (-team) tries its moves in all_moves order on a
// copy of the occupancy and the balance alone; the grid is left as it is, and the replies one
// ply down find the moved stone through `moved_to`. Each move counts as the node it leads to.
template <class V>
std::int32_t ComputerOpponent<V>::score_two_plies(std::int32_t team, std::int32_t alpha,
                                                  std::int32_t best) {
    const bool minimising = team == AI;
    const bool white_to_move = is_white_team(-team);
    const std::uint64_t own = occupancy_.stones_of(white_to_move);
    const std::uint64_t enemy = occupancy_.stones_of(!white_to_move);
    for_each_move_of<V>(own, own, enemy, [&](int from, int to, bool capture) {
        PositionCore<V> after = occupancy_;
        after.stones_of(white_to_move) ^= (std::uint64_t{1} << from) | (std::uint64_t{1} << to);
        std::int32_t balance = this->value;
        if (capture) {
            const int mid = mid_bit(from, to);
            after.stones_of(!white_to_move) &= ~(std::uint64_t{1} << mid);
            balance -= this->capture_adjustment(*stone_at(mid));
        }
        ++search_nodes;
        const std::int32_t score =
            score_last_replies(-team, alpha, MINALPHA * team, after, balance, to, stone_at(from));
        return fold_score(minimising, alpha, score, best);
    });
    return best;
}

// One ply above the leaves every reply scores the balance after it: the balance itself for a
// step, less the capture's adjustment for a capture. So the replies are scored without being
// played, each counting as the leaf node it stands for. They are taken in the order all_moves
// lists them: origins, then targets, in ascending bits (row-major).
//
// Step 1. Per direction, the origins with a step and the origins with a capture that way.
// Step 2. Without a capture to look at, every reply scores the balance and none gives up.
// Step 3. Otherwise score the captures; the first reply in list order that gives up counts
//         the replies listed before it.
// Step 4. Where even a step gives up, walk the replies in list order.
template <class V>
std::int32_t ComputerOpponent<V>::score_last_replies(std::int32_t team, std::int32_t alpha,
                                                     std::int32_t best,
                                                     const PositionCore<V>& occupancy,
                                                     std::int32_t balance, int moved_to,
                                                     const StoneOf<V>* moved) const {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const bool minimising = team == AI;
    // Plain names rather than a structured binding: the lambdas below use them, and clang 14
    // (the browser build's) cannot capture a structured binding.
    const bool white_to_move = is_white_team(-team);

    // Step 1.
    const MoveMasks moves =
        move_masks_of<V>(occupancy.stones_of(white_to_move), occupancy.stones_of(!white_to_move));
    const std::array<std::uint64_t, kDirectionCount>& step_origins = moves.step_origins;
    const std::array<std::uint64_t, kDirectionCount>& capture_origins = moves.capture_origins;
    const std::uint64_t any_step = moves.any_step;
    const std::uint64_t any_capture = moves.any_capture;
    if ((any_step | any_capture) == 0) {
        return best;
    }
    // The number of replies of the origins below `limit` (all of them for the full mask).
    auto replies_below = [&](std::uint64_t limit) {
        int count = 0;
        for_each_direction([&](auto d) {
            count += count_bits(step_origins[d] & limit) + count_bits(capture_origins[d] & limit);
        });
        return count;
    };
    // A step gives up at once only at a minimising node whose balance is already below alpha.
    const bool steps_give_up = minimising && balance < alpha;

    // Step 2.
    if (any_capture == 0 && !steps_give_up) {
        search_nodes += replies_below(~std::uint64_t{0});
        fold_score(minimising, alpha, balance, best);
        return best;
    }

    // The capture of the stone on cell bit `mid`.
    auto capture_score = [&](int mid) {
        const StoneOf<V>& jumped = mid == moved_to ? *moved : *stone_at(mid);
        return balance - this->capture_adjustment_at(jumped, bit_row<V>(mid), bit_column<V>(mid));
    };
    // The step targets and the capture targets of one origin, read back from the
    // per-direction origins.
    auto step_targets_of = [&](int from) {
        const std::uint64_t origin = std::uint64_t{1} << from;
        std::uint64_t targets = 0;
        for_each_direction(
            [&](auto d) { targets |= bits_beyond(step_origins[d] & origin, -masks.shift[d]); });
        return targets;
    };
    auto capture_targets_of = [&](int from) {
        const std::uint64_t origin = std::uint64_t{1} << from;
        std::uint64_t targets = 0;
        for_each_direction([&](auto d) {
            targets |= bits_beyond(capture_origins[d] & origin, -2 * masks.shift[d]);
        });
        return targets;
    };
    auto targets_of = [&](int from) { return step_targets_of(from) | capture_targets_of(from); };
    // The reply (from, to) gives up: it counts itself and every reply listed before it.
    auto give_up_at = [&](int from, int to) {
        search_nodes += replies_below((std::uint64_t{1} << from) - 1) +
                        count_bits(targets_of(from) & ((std::uint64_t{1} << to) - 1)) + 1;
        return alpha - 1;
    };

    // Step 3. Steps do not give up here, so only the captures are scored, direction by
    //         direction; of those below alpha the first in list order gives up.
    if (!steps_give_up) {
        int give_up_from = -1;
        int give_up_to = -1;
        for_each_direction([&](auto d) {
            constexpr int shift = masks.shift[d];
            for (std::uint64_t left = capture_origins[d]; left != 0; left &= left - 1) {
                const int from = std::countr_zero(left);
                const std::int32_t score = capture_score(from + shift);
                if (minimising && score < alpha) {
                    const int to = from + 2 * shift;
                    if (give_up_from < 0 || from < give_up_from ||
                        (from == give_up_from && to < give_up_to)) {
                        give_up_from = from;
                        give_up_to = to;
                    }
                } else {
                    fold_score(minimising, alpha, score, best);
                }
            }
        });
        if (give_up_from >= 0) {
            return give_up_at(give_up_from, give_up_to);
        }
        search_nodes += replies_below(~std::uint64_t{0});
        if (any_step != 0) {
            fold_score(minimising, alpha, balance, best);
        }
        return best;
    }

    // Step 4. At a minimising node already below alpha the first reply in list order gives up,
    //         unless it is a capture that scores at least alpha; walk the replies in order.
    for (std::uint64_t origins = any_step | any_capture; origins != 0; origins &= origins - 1) {
        const int from = std::countr_zero(origins);
        const std::uint64_t captures = capture_targets_of(from);
        for (std::uint64_t left = step_targets_of(from) | captures; left != 0; left &= left - 1) {
            const int to = std::countr_zero(left);
            const bool capture = ((captures >> to) & 1) != 0;
            const std::int32_t score = capture ? capture_score(mid_bit(from, to)) : balance;
            if (score < alpha) {
                return give_up_at(from, to);
            }
            fold_score(minimising, alpha, score, best);
        }
    }
    search_nodes += replies_below(~std::uint64_t{0});
    return best;
}

// Step 1. One random source for the search (12 game) or one per candidate (15 game).
// Step 2. Each candidate in list order is made, scored against the best so far, and undone.
// Step 3. The 12 game draws and logs one number per candidate that nothing uses.
// Step 4. The repeated-stone rule: moving the stone that moved last time lowers the odds of a
//         switch, below the top level.
// Step 5. A candidate that scores at least the best so far is taken when its draw falls below
//         switchOdds; the result stays the no-move record when no draw succeeds.
template <class V>
typename ComputerOpponent<V>::MoveType ComputerOpponent<V>::get_ai_move_black(
    std::int32_t ai_or_player) {
    std::unique_ptr<engine::RandomSource> random;
    if constexpr (!V::random_source_per_candidate) {
        random = random_factory();
    }
    std::int32_t best = MINALPHA;
    MoveType result;
    read_occupancy();
    const MoveList<V> candidates = this->all_moves(ai_or_player);
    for (const MoveType& candidate : candidates) {
        if constexpr (V::random_source_per_candidate) {
            random = random_factory();
        }
        play(candidate);
        const std::int32_t score = score_position(ai_or_player, best, difficulty - 1);
        take_back(candidate);
        if constexpr (V::writes_search_debug_lines) {
            write_log(engine::decimal_text(random->next()));
        }
        if (ai_move.has_value() && ai_move->name == candidate.name &&
            difficulty != kTopDifficulty) {
            switchOdds = kRepeatedStoneOdds;
            if constexpr (V::writes_search_debug_lines) {
                write_log(opponent_log::kRepeatedStone);
            }
        } else if (!ai_move.has_value()) {
            switchOdds = kStartingSwitchOdds;
        }
        if (candidate_observer) {
            candidate_observer(candidate, score);
        }
        if (score < best) {
            continue;
        }
        if (random->next() < switchOdds) {
            result = candidate;
            best = score;
        }
    }
    return result;
}

// The search's entry points for both variants; the members they use come with them.
template Move ComputerOpponent<Game12>::get_ai_move_black(std::int32_t);
template Move16 ComputerOpponent<Game15>::get_ai_move_black(std::int32_t);
template std::int32_t ComputerOpponent<Game12>::get_score_of_move(std::int32_t, std::int32_t,
                                                                  std::int32_t);
template std::int32_t ComputerOpponent<Game15>::get_score_of_move(std::int32_t, std::int32_t,
                                                                  std::int32_t);

}  // namespace alq
