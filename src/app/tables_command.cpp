// tables_command.cpp: the command line's tables. Its output format is read by other programs;
// keep it exactly as it is.
#include "app/tables_command.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/arguments.hpp"
#include "app/cli.hpp"
#include "tables/endgame_tables.hpp"

namespace alq::app {

namespace {

// The most threads that tables may take.
constexpr std::int64_t kMaxTableThreads = 64;

std::string milliseconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", seconds * 1e3);
    return text;
}

// One line per material, as it is built, then the line of the whole:
//   material AvB positions N wins W draws D losses L longest K ms T
//   tables VARIANT materials M positions N bytes B ms T
template <class V>
int run_tables(int variant, tables::TableReach reach, int threads, std::ostream& out) {
    const auto begin = std::chrono::steady_clock::now();
    tables::EndgameTables<V> built;
    built.build(reach, threads, [&](const tables::MaterialSummary& summary) {
        out << "material " << summary.mover_stones << 'v' << summary.other_stones << " positions "
            << summary.positions << " wins " << summary.wins << " draws " << summary.draws
            << " losses " << summary.losses << " longest " << summary.longest << " ms "
            << milliseconds_text(summary.build_seconds) << '\n'
            << std::flush;
    });
    std::uint64_t positions = 0;
    for (const tables::MaterialSummary& summary : built.summaries()) {
        positions += summary.positions;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    out << "tables " << variant << " materials " << built.summaries().size() << " positions "
        << positions << " bytes " << built.bytes() << " ms " << milliseconds_text(seconds) << '\n';
    return kExitOk;
}

}  // namespace

int tables_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> arguments =
        Arguments::parse(words, {"variant", "max-side", "threads"}, {}, error);
    if (!arguments) {
        return bad_input(err, error);
    }
    std::optional<int> variant = parse_variant(*arguments, error);
    if (!variant) {
        return bad_input(err, error);
    }
    const tables::TableReach reach =
        *variant == 12 ? tables::default_reach<Game12>() : tables::default_reach<Game15>();
    std::optional<std::int64_t> max_side =
        optional_integer(*arguments, "max-side", 1, reach.max_side, reach.max_side, error);
    if (!max_side) {
        return bad_input(err, error);
    }
    std::optional<std::int64_t> threads =
        optional_integer(*arguments, "threads", 1, kMaxTableThreads, 1, error);
    if (!threads) {
        return bad_input(err, error);
    }
    const tables::TableReach chosen{static_cast<int>(*max_side),
                                    std::min(reach.max_total, 2 * static_cast<int>(*max_side))};
    const int thread_count = static_cast<int>(*threads);
    return *variant == 12 ? run_tables<Game12>(12, chosen, thread_count, out)
                          : run_tables<Game15>(15, chosen, thread_count, out);
}

}  // namespace alq::app
