// soak_test.cpp: 10,000 frames of seeded random taps in each of the four board scenes, with the
// board's invariants checked after every frame. Face to face both sides are played by taps;
// against the computer it plays black. A match that ends is looked at for a while (its result
// must not repeat) and a new one is started.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <random>

#include "live_match.hpp"
#include "opponent/weights.hpp"

namespace alq::testing {
namespace {

constexpr int kSoakFrames = 10'000;
// Frames a finished match is watched before the next one starts.
constexpr int kFramesAfterTheEnd = 30;
// The frame of the soak at which the first match is left, midway, for a new one.
constexpr int kRestartMidwayAt = 777;

struct SoakScene {
    const char* name;
    bool fifteen;
    bool face_to_face;
};

void PrintTo(const SoakScene& scene, std::ostream* out) {
    *out << scene.name;
}

// One scene's soak: the taps, the bookkeeping of captures, and the invariants.
template <class V>
class Soak {
public:
    using Stone = StoneOf<V>;

    explicit Soak(bool face_to_face)
        : live_({.face_to_face = face_to_face, .difficulty = 2}), taps_(20240611) {
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                if (V::is_point(x, z)) {
                    points_.push_back({x, z});
                }
            }
        }
        live_.engine().set_random_factory(seeded_factory(77));
        begin_match();
    }

    // Runs the frames; stops at the first broken invariant.
    void run(int frames) {
        int watched_after_end = 0;
        while (frames_ < frames) {
            const auto& match = live_.match();
            const bool ended =
                match.result != MatchResult::None && watched_after_end++ == kFramesAfterTheEnd;
            // Once the player restarts in the middle of a match.
            const bool abandoned = match.result == MatchResult::None && frames_ == kRestartMidwayAt;
            if (ended || abandoned) {
                if (ended) {
                    record_end();
                } else {
                    moves_total_ += match.moves_played;
                    ++abandoned_;
                }
                live_.restart();
                ++frames_;
                begin_match();
                watched_after_end = 0;
            } else {
                queue_tap();
                live_.step();
                ++frames_;
            }
            if (!check()) {
                return;
            }
        }
    }

    long frames() const { return frames_; }
    long checks() const { return checks_; }
    int ended() const { return white_wins_ + black_wins_ + draws_; }
    std::string summary() const {
        return std::to_string(frames_) + " frames, " + std::to_string(checks_) +
               " invariant checks, " + std::to_string(ended()) + " matches ended (white " +
               std::to_string(white_wins_) + ", black " + std::to_string(black_wins_) + ", drawn " +
               std::to_string(draws_) + "; " + std::to_string(blocked_) + " by a blocked side), " +
               std::to_string(abandoned_) + " restarted midway, " +
               std::to_string(captures_total_) + " captures, " +
               std::to_string(moves_total_ + live_.match().moves_played) + " completed moves";
    }
    // Each ending has written its log line exactly once.
    int result_lines() {
        return live_.log_count(kWhiteWins) + live_.log_count(kBlackWins) + live_.log_count(kDrawn);
    }

private:
    void begin_match() {
        captured_[0].clear();
        captured_[1].clear();
        expected_value_ = 0;
    }

    void record_end() {
        const auto& match = live_.match();
        moves_total_ += match.moves_played;
        (match.result == MatchResult::White   ? white_wins_
         : match.result == MatchResult::Black ? black_wins_
                                              : draws_) += 1;
        blocked_ += match.why == EndReason::Blocked ? 1 : 0;
    }

    template <class T>
    const T& pick(const std::vector<T>& options) {
        return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(taps_)];
    }

    // Taps that keep the match going: with nothing picked mostly a stone of the side to move
    // (one that can capture, if any), with one picked mostly a legal target (a capture, if
    // any); the rest are points it reaches or not, any point, another own stone, a random
    // pixel or no tap at all.
    void queue_tap() {
        const auto& match = live_.match();
        const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(taps_);
        if (roll < 0.06) {
            live_.backend.tap({std::uniform_real_distribution<float>(0.0f, 1280.0f)(taps_),
                               std::uniform_real_distribution<float>(0.0f, 720.0f)(taps_)});
            return;
        }
        if (roll < 0.10) {
            return;
        }
        // During a glide every tap is ignored: any point will do, without the move lists.
        if (match.is_moving) {
            tap_where_it_stands(pick(points_));
            return;
        }
        std::vector<CellIndex> own;
        std::vector<CellIndex> capturers;
        std::vector<CellIndex> reached;
        std::vector<CellIndex> legal;
        std::vector<CellIndex> captures;
        const Stone* picked = match.selected_stone;
        const ReachGrid<V> reach = picked != nullptr ? picked->my_possible_moves() : ReachGrid<V>{};
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                if (!V::is_point(x, z)) {
                    continue;
                }
                const Stone* stone = match.stones_on_board[x][z];
                if (stone != nullptr && stone->is_white == match.is_white_turn) {
                    own.push_back({x, z});
                    for (const auto& move : match.board().get_moves_from_position(x, z)) {
                        if (move.removed_stone != nullptr) {
                            capturers.push_back({x, z});
                            break;
                        }
                    }
                }
                if (reach[x][z]) {
                    reached.push_back({x, z});
                }
            }
        }
        if (picked != nullptr) {
            for (const auto& move :
                 match.board().get_moves_from_position(picked->current_x, picked->current_z)) {
                (move.removed_stone != nullptr ? captures : legal)
                    .push_back({move.to_x, move.to_z});
            }
        }
        CellIndex cell = pick(points_);
        if (picked == nullptr) {
            if (roll < 0.73 && !capturers.empty()) {
                cell = pick(capturers);
            } else if (roll < 0.91 && !own.empty()) {
                cell = pick(own);
            }
        } else if (roll < 0.55 && !captures.empty()) {
            cell = pick(captures);
        } else if (roll < 0.55 && !legal.empty()) {
            cell = pick(legal);
        } else if (roll < 0.75 && !reached.empty()) {
            cell = pick(reached);
        } else if (roll >= 0.90 && !own.empty()) {
            cell = pick(own);
        }
        tap_where_it_stands(cell);
    }

    // Taps a stone where it stands, an empty point at its place on the board.
    void tap_where_it_stands(CellIndex cell) {
        const Stone* there = live_.stone_at(cell[0], cell[1]);
        const glm::vec3 world =
            there != nullptr ? object_of(*there)->position() : world_of_cell<V>(cell[0], cell[1]);
        live_.backend.tap_world(world);
    }

    // The invariants after a frame; false (with a failure) at the first broken one.
    bool check() {
        const auto& match = live_.match();
        const auto& slots_for = [&](bool white) -> const std::vector<glm::vec3>& {
            return white ? match.player_stones_2_pos : match.player_stones_1_pos;
        };
        // 1. No stone held at two cells; each held stone is in play and knows its cell.
        std::array<const Stone*, V::points> held{};
        int held_count = 0;
        int on_board[2] = {0, 0};
        for (int x = 0; x < V::rows; ++x) {
            for (int z = 0; z < V::columns; ++z) {
                const Stone* stone = match.stones_on_board[x][z];
                if (stone == nullptr) {
                    continue;
                }
                if (std::find(held.begin(), held.begin() + held_count, stone) !=
                    held.begin() + held_count) {
                    return fail("a stone is held at two cells");
                }
                held[held_count++] = stone;
                if (stone->current_x != x || stone->current_z != z) {
                    return fail("a stone's coordinates differ from its cell");
                }
                if (!stone->is_active) {
                    return fail("a stone out of play is held in the grid");
                }
                ++on_board[stone->is_white ? 1 : 0];
            }
        }
        checks_ += 3;
        // 2. Per side: stones on the board plus captured ones are all the side's stones; every
        //    stone off the board is out of play and parked on its own slot; the counters agree.
        for (const bool white : {false, true}) {
            const int side = white ? 1 : 0;
            int off_board = 0;
            for (Stone* stone : live_.stones(white)) {
                const bool in_grid = std::find(held.begin(), held.begin() + held_count, stone) !=
                                     held.begin() + held_count;
                if (in_grid) {
                    continue;
                }
                ++off_board;
                if (stone->is_active) {
                    return fail("a stone off the board is still in play");
                }
                auto& order = captured_[side];
                auto seen = std::find(order.begin(), order.end(), stone);
                if (seen == order.end()) {
                    // A new capture: the balance moves by its adjustment, taken at the point
                    // the stone still names.
                    expected_value_ -= capture_adjustment(
                        stone->value,
                        WeightTables<V>::default_table[stone->current_x][stone->current_z]);
                    order.push_back(stone);
                    seen = order.end() - 1;
                    ++captures_total_;
                }
                const int slot = parking_slot<V>(white, static_cast<int>(seen - order.begin()));
                if (object_of(*stone)->position() != slots_for(white).at(slot)) {
                    return fail("a captured stone is not on its parking slot");
                }
            }
            if (on_board[side] + off_board != V::stones_per_side) {
                return fail("stones on the board and parked do not add up");
            }
            const std::int32_t counter = white ? match.index_2 : match.index_1;
            if (counter + 1 != off_board) {
                return fail("the capture counter disagrees with the parked stones");
            }
        }
        checks_ += 4;
        // 3. The balance is the sum of the captures' adjustments.
        if (match.value != expected_value_) {
            return fail("value " + std::to_string(match.value) + " but the captures make " +
                        std::to_string(expected_value_));
        }
        // 4. A glide has its stone.
        if (match.is_moving &&
            (match.selected_stone == nullptr || !match.selected_stone->animating)) {
            return fail("a glide without a gliding stone");
        }
        checks_ += 2;
        return true;
    }

    bool fail(const std::string& what) {
        ADD_FAILURE() << live_.scene() << " frame " << frames_ << ": " << what << "\n  board "
                      << live_.board_text();
        return false;
    }

    LiveMatch<V> live_;
    std::mt19937 taps_;
    std::vector<CellIndex> points_;          // every board point
    std::vector<const Stone*> captured_[2];  // in the order of capture: [0] black, [1] white
    std::int32_t expected_value_ = 0;
    long frames_ = 0;
    long checks_ = 0;
    int white_wins_ = 0;
    int black_wins_ = 0;
    int draws_ = 0;
    int blocked_ = 0;
    int abandoned_ = 0;
    long captures_total_ = 0;
    long moves_total_ = 0;
};

class RandomTapSoak : public ::testing::TestWithParam<SoakScene> {
protected:
    template <class V>
    void run() {
        Soak<V> soak(GetParam().face_to_face);
        soak.run(kSoakFrames);
        EXPECT_EQ(soak.frames(), kSoakFrames);
        EXPECT_EQ(soak.result_lines(), soak.ended()) << "a result was declared more than once";
        std::cout << "[ soak     ] " << GetParam().name << ": " << soak.summary() << std::endl;
    }
};

TEST_P(RandomTapSoak, InvariantsHoldEveryFrame) {
    if (GetParam().fifteen) {
        run<Game15>();
    } else {
        run<Game12>();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RandomTapSoak,
                         ::testing::Values(SoakScene{"Game12AgainstTheComputer", false, false},
                                           SoakScene{"Game12FaceToFace", false, true},
                                           SoakScene{"Game15AgainstTheComputer", true, false},
                                           SoakScene{"Game15FaceToFace", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace alq::testing
