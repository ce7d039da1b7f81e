// opponent.cpp: the computer opponent's configuration and its depth-limited search.
#include "opponent/opponent.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string>
#include <utility>

#include "opponent/reach_masks.hpp"
#include "shell/GlobalControlScript.hpp"

namespace alq {

template <class V>
ComputerOpponent<V>::ComputerOpponent()
    : log_sink(&null_log_), random_factory(engine::clock_seeded_random()) {
    load_weight_tables();
}

template <class V>
void ComputerOpponent<V>::load_weight_tables() {
    default_values = WeightTables<V>::default_table;
    this->flat_values() = WeightTables<V>::flat_table;
    this->extra_values = &default_values;
}

// Step 1. The level comes from the settings, or is the top level when there are none.
// Step 2. Store it.
// Step 3. The computer plays player 2 unless two people share the device.
template <class V>
void ComputerOpponent<V>::check_saved_data() {
    const GlobalControlScript* settings = GlobalControlScript::Instance.get();
    set_difficulty(settings != nullptr ? settings->difficulty : 3);
    // Without settings the match is played against the computer.
    const bool face_to_face = settings != nullptr && settings->face_to_face;
    if constexpr (V::writes_search_debug_lines) {
        write_log(std::string("Face To Face ") + (face_to_face ? "True" : "False"));
    }
    ai_player[1] = !face_to_face;
}

template <class V>
void ComputerOpponent<V>::configure(std::int32_t level, bool face_to_face) {
    set_difficulty(level);
    if constexpr (V::writes_search_debug_lines) {
        write_log(std::string("Face To Face ") + (face_to_face ? "True" : "False"));
    }
    ai_player[1] = !face_to_face;
}

template <class V>
void ComputerOpponent<V>::set_difficulty(std::int32_t x) {
    if (x == 3) {
        difficulty = 4;
        this->extra_values = &this->flat_values();
    } else {
        difficulty = x;
    }
    write_log("DIFFICULTY " + std::to_string(difficulty));
}

template <class V>
void ComputerOpponent<V>::read_occupancy() {
    occupancy_ = {};
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (const StoneOf<V>* stone = this->stones_on_board[x][z]) {
                (stone->is_white ? occupancy_.white : occupancy_.black) |=
                    std::uint64_t{1} << cell_bit<V>(x, z);
            }
        }
    }
}

// A move flips the mover's origin and destination bits and, for a capture, the captured
// stone's bit: the same flips make the move and take it back.
template <class V>
void ComputerOpponent<V>::flip_occupancy(const MoveType& move, bool white) {
    (white ? occupancy_.white : occupancy_.black) ^=
        (std::uint64_t{1} << cell_bit<V>(move.from_x, move.from_z)) |
        (std::uint64_t{1} << cell_bit<V>(move.to_x, move.to_z));
    if (move.removed_stone != nullptr) {
        (white ? occupancy_.black : occupancy_.white) ^=
            std::uint64_t{1} << cell_bit<V>((move.from_x + move.to_x) / 2,
                                            (move.from_z + move.to_z) / 2);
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

// The number of set bits: one instruction where the target has it, a few shifts otherwise.
inline int count_bits(std::uint64_t bits) {
#if defined(__POPCNT__) || defined(__aarch64__)
    return std::popcount(bits);
#else
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
#endif
}

// The mask whose bit p is bit p + Shift of `bits`: "the cell one shift further on".
template <int Shift>
inline std::uint64_t bits_beyond(std::uint64_t bits) {
    if constexpr (Shift >= 0) {
        return bits >> Shift;
    } else {
        return bits << -Shift;
    }
}

// The jump targets of a point that capture: an empty target beyond an enemy stone.
inline std::uint64_t capture_targets(const PointMasks& cell, std::uint64_t empty,
                                     std::uint64_t enemy) {
    std::uint64_t captures = 0;
    if ((cell.jump_targets & empty) == 0 || (cell.jump_mids & enemy) == 0) {
        return captures;
    }
    for (int j = 0; j < cell.jumps; ++j) {
        if (((empty >> cell.jump_target[j]) & (enemy >> cell.jump_mid[j]) & 1) != 0) {
            captures |= std::uint64_t{1} << cell.jump_target[j];
        }
    }
    return captures;
}

// Visits the moves of the side owning `own`, in all_moves order (origins, then targets, in
// ascending bits), as visit(from, to, is_capture) until it returns false.
template <class V, class Visit>
void for_each_masked_move(std::uint64_t own, std::uint64_t enemy, std::uint64_t empty,
                          Visit&& visit) {
    for (std::uint64_t origins = own; origins != 0; origins &= origins - 1) {
        const int from = std::countr_zero(origins);
        const PointMasks& cell = kReachMasks<V>.cells[from];
        const std::uint64_t captures = capture_targets(cell, empty, enemy);
        for (std::uint64_t targets = (cell.steps & empty) | captures; targets != 0;
             targets &= targets - 1) {
            const int to = std::countr_zero(targets);
            if (!visit(from, to, ((captures >> to) & 1) != 0)) {
                return;
            }
        }
    }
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
// Step 3. A side without a move keeps its starting score: +5000 for the person, -5000 for the
//         computer.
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
    const bool white_to_move = side == -1;
    const std::uint64_t own = white_to_move ? occupancy_.white : occupancy_.black;
    const std::uint64_t enemy = white_to_move ? occupancy_.black : occupancy_.white;
    const std::uint64_t empty = kReachMasks<V>.points & ~(occupancy_.white | occupancy_.black);
    for_each_masked_move<V>(own, enemy, empty, [&](int from, int to, bool capture) {
        const int from_x = from / V::columns;
        const int from_z = from % V::columns;
        const int mid = (from + to) / 2;
        StoneOf<V>* captured =
            capture ? this->stones_on_board[mid / V::columns][mid % V::columns] : nullptr;
        moves.push_back(MoveType(from_x, from_z, to / V::columns, to % V::columns, captured,
                                 this->stones_on_board[from_x][from_z]->name));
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
    const bool white_to_move = -team == -1;
    const std::uint64_t own = white_to_move ? occupancy_.white : occupancy_.black;
    const std::uint64_t enemy = white_to_move ? occupancy_.black : occupancy_.white;
    const std::uint64_t empty = kReachMasks<V>.points & ~(occupancy_.white | occupancy_.black);
    for_each_masked_move<V>(own, enemy, empty, [&](int from, int to, bool capture) {
        Occupancy after = occupancy_;
        (white_to_move ? after.white : after.black) ^=
            (std::uint64_t{1} << from) | (std::uint64_t{1} << to);
        std::int32_t balance = this->value;
        if (capture) {
            const int mid = (from + to) / 2;
            (white_to_move ? after.black : after.white) &= ~(std::uint64_t{1} << mid);
            balance -= this->capture_adjustment(
                *this->stones_on_board[mid / V::columns][mid % V::columns]);
        }
        ++search_nodes;
        const StoneOf<V>* mover = this->stones_on_board[from / V::columns][from % V::columns];
        const std::int32_t score =
            score_last_replies(-team, alpha, MINALPHA * team, after, balance, to, mover);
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
                                                     const Occupancy& occupancy,
                                                     std::int32_t balance, int moved_to,
                                                     const StoneOf<V>* moved) const {
    constexpr const ReachMasks<V>& masks = kReachMasks<V>;
    const bool minimising = team == AI;
    const bool white_to_move = -team == -1;
    const std::uint64_t own = white_to_move ? occupancy.white : occupancy.black;
    const std::uint64_t enemy = white_to_move ? occupancy.black : occupancy.white;
    const std::uint64_t empty = masks.points & ~(occupancy.white | occupancy.black);

    // Step 1. The directions are unrolled so that their masks and shifts are constants.
    std::array<std::uint64_t, 8> step_origins{};
    std::array<std::uint64_t, 8> capture_origins{};
    std::uint64_t any_step = 0;
    std::uint64_t any_capture = 0;
    [&]<std::size_t... D>(std::index_sequence<D...>) {
        ((step_origins[D] = own & masks.step_from[D] & bits_beyond<masks.shift[D]>(empty),
          capture_origins[D] = own & masks.jump_from[D] & bits_beyond<masks.shift[D]>(enemy) &
                               bits_beyond<2 * masks.shift[D]>(empty),
          any_step |= step_origins[D], any_capture |= capture_origins[D]),
         ...);
    }(std::make_index_sequence<8>{});
    if ((any_step | any_capture) == 0) {
        return best;
    }
    // The number of replies of the origins below `limit` (all of them for the full mask).
    auto replies_below = [&](std::uint64_t limit) {
        int count = 0;
        [&]<std::size_t... D>(std::index_sequence<D...>) {
            ((count += count_bits(step_origins[D] & limit) + count_bits(capture_origins[D] & limit)),
             ...);
        }(std::make_index_sequence<8>{});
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
        const int mid_x = mid / V::columns;
        const int mid_z = mid % V::columns;
        const StoneOf<V>& jumped = mid == moved_to ? *moved : *this->stones_on_board[mid_x][mid_z];
        return balance - this->capture_adjustment_at(jumped, mid_x, mid_z);
    };
    // The targets of one origin, read back from the per-direction origins.
    auto targets_of = [&](int from) {
        const std::uint64_t origin = std::uint64_t{1} << from;
        std::uint64_t targets = 0;
        [&]<std::size_t... D>(std::index_sequence<D...>) {
            ((targets |= bits_beyond<-masks.shift[D]>(step_origins[D] & origin) |
                         bits_beyond<-2 * masks.shift[D]>(capture_origins[D] & origin)),
             ...);
        }(std::make_index_sequence<8>{});
        return targets;
    };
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
        [&]<std::size_t... D>(std::index_sequence<D...>) {
            (
                [&] {
                    constexpr int shift = masks.shift[D];
                    for (std::uint64_t left = capture_origins[D]; left != 0; left &= left - 1) {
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
                }(),
                ...);
        }(std::make_index_sequence<8>{});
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
        std::uint64_t captures = 0;
        [&]<std::size_t... D>(std::index_sequence<D...>) {
            ((captures |= bits_beyond<-2 * masks.shift[D]>(capture_origins[D] &
                                                           (std::uint64_t{1} << from))),
             ...);
        }(std::make_index_sequence<8>{});
        for (std::uint64_t left = targets_of(from); left != 0; left &= left - 1) {
            const int to = std::countr_zero(left);
            const bool capture = ((captures >> to) & 1) != 0;
            const std::int32_t score = capture ? capture_score((from + to) / 2) : balance;
            if (score < alpha) {
                return give_up_at(from, to);
            }
            fold_score(minimising, alpha, score, best);
        }
    }
    search_nodes += replies_below(~std::uint64_t{0});
    return best;
}

namespace {

// The shortest decimal text that reads back as the same double.
std::string decimal_text(double number) {
    char buffer[32];
    const auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return status == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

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
            write_log(decimal_text(random->next()));
        }
        if (ai_move.has_value() && ai_move->name == candidate.name && difficulty != 4) {
            switchOdds = 0.5;
            if constexpr (V::writes_search_debug_lines) {
                write_log(")>>$$$$$$$$$$$$");
            }
        } else if (!ai_move.has_value()) {
            switchOdds = 0.8;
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

template class ComputerOpponent<Game12>;
template class ComputerOpponent<Game15>;

}  // namespace alq
