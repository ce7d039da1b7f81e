// frame_cost.cpp: what a board scene's frame costs on the headless backend at the top level
// against the computer: the frame in which the computer searches, and a frame in which a stone
// glides. It prints the median and the worst of each and sets no limit, so it is a measurement
// run by hand, not a test (GoogleTest only drives the match tests' helpers).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "live_match.hpp"

namespace alq::testing {
namespace {

constexpr int kSearchFrames = 30;

struct FrameTimes {
    std::vector<double> search_us;
    std::vector<double> glide_us;
    std::vector<std::int64_t> search_nodes;
};

template <class T>
T median_of(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? T{} : values[values.size() / 2];
}

// White plays seeded random legal moves by taps; every frame is timed and sorted by what it did.
template <class V>
FrameTimes time_frames() {
    LiveMatch<V> live({.face_to_face = false, .difficulty = 3});
    live.engine().set_random_factory(seeded_factory(3));
    std::mt19937 white_choice(99);
    FrameTimes times;
    auto timed_step = [&] {
        auto& match = live.match();
        const bool was_gliding = match.is_moving;
        const std::int64_t nodes_before = match.opponent()->nodes();
        const auto start = std::chrono::steady_clock::now();
        live.step();
        const auto end = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        if (match.opponent()->nodes() != nodes_before) {
            times.search_us.push_back(us);
            times.search_nodes.push_back(match.opponent()->nodes() - nodes_before);
        } else if (was_gliding && match.is_moving) {
            times.glide_us.push_back(us);
        }
    };
    for (int guard = 0; static_cast<int>(times.search_us.size()) < kSearchFrames && guard < 200;
         ++guard) {
        auto& match = live.match();
        if (match.result != MatchResult::None) {
            live.restart();
            continue;
        }
        const MoveList<V> options = match.board().all_moves(-1);
        if (!match.is_white_turn || options.empty()) {
            timed_step();
            continue;
        }
        const auto& move = options[static_cast<int>(white_choice() % options.size())];
        live.tap_cell(move.from_x, move.from_z);
        live.tap_cell(move.to_x, move.to_z);
        for (int frame = 0; frame < 400 && live.match().result == MatchResult::None &&
                            !(live.match().is_settled() && live.match().person_to_move());
             ++frame) {
            timed_step();
        }
    }
    return times;
}

template <class V>
class FrameCost : public ::testing::Test {};
TYPED_TEST_SUITE(FrameCost, BothVariants, VariantName);

TYPED_TEST(FrameCost, PrintsSearchAndGlideFrames) {
    using V = TypeParam;
    const FrameTimes times = time_frames<V>();
    ASSERT_FALSE(times.search_us.empty());
    ASSERT_FALSE(times.glide_us.empty());
    std::printf(
        "[ cost     ] %s game, top level: search frame median %.0f us, worst %.0f us "
        "(%zu frames, median %lld nodes); glide frame median %.1f us, worst %.1f us "
        "(%zu frames)\n",
        std::is_same_v<V, Game12> ? "12" : "15", median_of(times.search_us),
        *std::max_element(times.search_us.begin(), times.search_us.end()), times.search_us.size(),
        static_cast<long long>(median_of(times.search_nodes)), median_of(times.glide_us),
        *std::max_element(times.glide_us.begin(), times.glide_us.end()), times.glide_us.size());
}

}  // namespace
}  // namespace alq::testing
