// search_benchmark.cpp: the top-level search (level 3) over the bench positions, one
// benchmark per variant; each iteration searches every position of the set once.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/bench_positions.hpp"
#include "app/search_setup.hpp"
#include "opponent/opponent.hpp"
#include "rules/notation.hpp"

namespace {

// Measures how fast the computer picks a move for black, giving each position a fresh board so
// that no search starts from another's state. Parsing and setup run with the timer paused, so only
// the move choice is timed. The node counts add up over all iterations and feed the rate reported
// at the end.
template <class V>
void BM_TopLevelSearch(benchmark::State& state) {
    const auto& positions = alq::app::bench_positions<V>();
    std::int64_t nodes = 0;
    for (auto _ : state) {
        for (const alq::app::BenchPosition& bench : positions) {
            state.PauseTiming();
            std::string error;
            std::optional<alq::Position<V>> position = alq::Position<V>::parse(bench.text, error);
            alq::ComputerOpponent<V> board;
            alq::app::prepare_search(board, *position, 3, bench.value);
            state.ResumeTiming();
            benchmark::DoNotOptimize(board.get_ai_move_black(1));
            nodes += board.search_nodes;
        }
    }
    // kIsRate divides the total by the measured time, which leaves out the paused setup.
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["positions"] = static_cast<double>(positions.size());
}

BENCHMARK(BM_TopLevelSearch<alq::Game12>)->Name("TopLevelSearch/12")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopLevelSearch<alq::Game15>)->Name("TopLevelSearch/15")->Unit(benchmark::kMillisecond);

}  // namespace
