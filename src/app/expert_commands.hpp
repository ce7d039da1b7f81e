// expert_commands.hpp: the command line's think and match: the Expert's search on one position,
// and a match runner that plays any two opponents against each other.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "app/bench_positions.hpp"

namespace alq::app {

// The node budget of each search of `bench --expert`.
inline constexpr std::int64_t kExpertBenchNodes = 20'000;

// Runs the Expert once on every bench position of a variant, at kExpertBenchNodes, and adds
// to `totals` its nodes up to the end of each search's deepest completed depth, and its time.
template <class V>
void expert_bench_variant(BenchTotals& totals);

// alquerque think --variant 12|15 --position P [--quiet N] [--nodes N]
int think_command(std::span<const std::string> words, std::ostream& out, std::ostream& err);

// alquerque match --variant 12|15 --white A --black B --games N [--seed S] [--jobs J]
int match_command(std::span<const std::string> words, std::ostream& out, std::ostream& err);

}  // namespace alq::app
