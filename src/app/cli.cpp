// cli.cpp: the commands perft, analyse, bench and script (think and match are in
// expert_commands.cpp, tables in tables_command.cpp), and the one table of every way to run the
// binary, with its usages.
// The commands' output formats are read by other programs; keep them exactly as they are.
#include "app/cli.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.hpp"
#include "app/bench_positions.hpp"
#include "app/expert_commands.hpp"
#include "app/line_reader.hpp"
#include "app/move_text.hpp"
#include "app/script.hpp"
#include "app/search_setup.hpp"
#include "app/tables_command.hpp"
#include "opponent/opponent.hpp"
#include "opponent/weights.hpp"
#include "engine/random.hpp"
#include "rules/excerpt.hpp"
#include "rules/notation.hpp"
#include "rules/perft.hpp"

namespace alq::app {

namespace {

using Clock = std::chrono::steady_clock;

// Deepest perft the command accepts; deeper trees take hours.
constexpr std::int64_t kMaxPerftDepth = 12;

// The largest capture balance, either way, that analyse accepts. Every score the search works
// with stays near the balance it starts from or near zero: a capture moves the balance by 10
// plus a point's weight, a line of play holds at most a side's stones in captures each way,
// and the search's other scores are a side without a move's starting score (5000 either way)
// and one below the root's best. So no score strays further from zero than this bound plus
// 5001 plus the largest swing, far inside 32 bits (checked below).
constexpr std::int64_t kMaxValue = 1'000'000;

// The largest weight that a point of the variant has in either table (the 15 game's corner
// entries stand on no point and are never read).
template <class V>
constexpr std::int64_t largest_point_weight() {
    std::int64_t largest = 0;
    for (int x = 0; x < V::rows; ++x) {
        for (int z = 0; z < V::columns; ++z) {
            if (V::is_point(x, z)) {
                for (const std::int64_t w : {std::int64_t{WeightTables<V>::default_table[x][z]},
                                             std::int64_t{WeightTables<V>::flat_table[x][z]}}) {
                    largest = std::max(largest, w < 0 ? -w : w);
                }
            }
        }
    }
    return largest;
}

// The furthest that captures on one line of play can move the balance one way.
template <class V>
constexpr std::int64_t largest_balance_swing() {
    return V::stones_per_side * (kStoneValue + largest_point_weight<V>());
}

template <class V>
constexpr bool value_range_is_safe() {
    const std::int64_t furthest_score =
        kMaxValue + largest_balance_swing<V>() - std::int64_t{kMinAlphaFactor} + 1;
    return furthest_score <= INT32_MAX && -furthest_score >= INT32_MIN;
}
static_assert(value_range_is_safe<Game12>() && value_range_is_safe<Game15>(),
              "analyse: a capture balance within kMaxValue could overflow the search's scores");

// --- perft ------------------------------------------------------------------------------------

template <class V>
int run_perft(const Arguments& arguments, int depth, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = arguments.value("position");
    std::optional<Position<V>> position =
        Position<V>::parse(text ? *text : Position<V>::start_text(), error);
    if (!position) {
        return bad_input(err, "--position: bad position: " + error);
    }
    // Only the rules: the board needs position weights for its captures, and perft counts
    // moves, whatever the weights.
    RulesBoard<V> board;
    install_weighted(board, *position);
    if (arguments.has("divide")) {
        std::uint64_t total = 0;
        for (const auto& [move, count] : perft_divide(board, depth, position->side_to_move())) {
            out << move_text(move, false) << ' ' << count << '\n';
            total += count;
        }
        out << "perft " << depth << ": " << total << '\n';
        return kExitOk;
    }
    out << "perft " << depth << ": " << perft(board, depth, position->side_to_move()) << '\n';
    return kExitOk;
}

int perft_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> arguments =
        Arguments::parse(words, {"variant", "depth", "position"}, {"divide"}, error);
    if (!arguments) {
        return bad_input(err, error);
    }
    std::optional<int> variant = parse_variant(*arguments, error);
    if (!variant) {
        return bad_input(err, error);
    }
    std::optional<std::string> depth_text = arguments->value("depth");
    if (!depth_text) {
        return bad_input(err, "--depth is required");
    }
    std::optional<std::int64_t> depth =
        read_integer("--depth", *depth_text, 0, kMaxPerftDepth, error);
    if (!depth) {
        return bad_input(err, error);
    }
    const int plies = static_cast<int>(*depth);
    return *variant == 12 ? run_perft<Game12>(*arguments, plies, out, err)
                          : run_perft<Game15>(*arguments, plies, out, err);
}

// --- analyse ----------------------------------------------------------------------------------

// One position to analyse: its text, the capture balance to search it with, and where it came
// from, as messages name it ("--position" or "FILE line N").
struct AnalyseJob {
    std::string position;
    std::int32_t value = 0;
    std::string origin;
};

// Reads a capture balance given as --value or in a positions file.
std::optional<std::int32_t> read_value(std::string_view what, std::string_view text,
                                       std::string& error) {
    std::optional<std::int64_t> value = read_integer(what, text, -kMaxValue, kMaxValue, error);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// Runs the computer's search for black on one position and prints its report.
template <class V>
void analyse_one(const AnalyseJob& job, Position<V>& position, int level, std::ostream& out) {
    ComputerOpponent<V> board;
    prepare_search(board, position, level, job.value);
    std::ostringstream candidates;
    board.candidate_observer = [&](const MoveOf<V>& move, std::int32_t score) {
        candidates << move_text(move, move.removed_stone != nullptr) << ' ' << score << '\n';
    };
    const Clock::time_point begin = Clock::now();
    const MoveOf<V> choice = board.get_ai_move_black(1);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);

    out << "position " << job.position << " value " << job.value << '\n';
    out << candidates.str();
    out << "choice "
        << (is_no_move(choice) ? std::string("none")
                               : move_text(choice, choice.removed_stone != nullptr))
        << '\n';
    out << "nodes " << board.search_nodes << '\n';
    out << "time_us " << elapsed.count() << '\n';
    out << '\n';
}

// Splits one line of a positions file into the position and its optional value.
std::optional<AnalyseJob> parse_job_line(std::string_view line, std::string& error) {
    std::istringstream words{std::string(line)};
    std::string board;
    std::string side;
    std::string value;
    std::string extra;
    words >> board >> side >> value >> extra;
    if (side.empty()) {
        error = "a position needs its rows and the side to move";
        return std::nullopt;
    }
    if (!extra.empty()) {
        error = "unexpected text " + quoted_excerpt(extra) + " after the value";
        return std::nullopt;
    }
    AnalyseJob job{board + " " + side, 0, {}};
    if (!value.empty()) {
        std::optional<std::int32_t> number = read_value("the value", value, error);
        if (!number) {
            return std::nullopt;
        }
        job.value = *number;
    }
    return job;
}

// Reads the jobs of a positions file; blank lines and lines starting with '#' are skipped.
// Every message about a line names the file and the line.
std::optional<std::vector<AnalyseJob>> read_jobs(const std::string& path, std::string& error) {
    const std::string file_name = printable_excerpt(path, kPathExcerptLimit);
    std::ifstream file;
    if (std::optional<std::string> refused = open_text_file(path, "positions file", file)) {
        error = *refused;
        return std::nullopt;
    }
    std::vector<AnalyseJob> jobs;
    LineReader lines(file);
    std::string line;
    for (LineStatus status; (status = lines.next(line)) != LineStatus::End;) {
        if (status == LineStatus::TooLong) {
            error = file_name + " line " + std::to_string(lines.number()) + ": " +
                    too_long_message(lines);
            return std::nullopt;
        }
        if (status == LineStatus::Unreadable) {
            error = "cannot read the positions file " + quoted_excerpt(path, kPathExcerptLimit) +
                    " at line " + std::to_string(lines.number());
            return std::nullopt;
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        const std::string origin = file_name + " line " + std::to_string(lines.number());
        std::optional<AnalyseJob> job = parse_job_line(line, error);
        if (!job) {
            error = origin + ": " + error;
            return std::nullopt;
        }
        job->origin = origin;
        jobs.push_back(std::move(*job));
    }
    if (jobs.empty()) {
        error =
            "the positions file " + quoted_excerpt(path, kPathExcerptLimit) + " holds no position";
        return std::nullopt;
    }
    return jobs;
}

// Reads every job's position before the first search, so bad input prints no partial report.
template <class V>
std::optional<std::vector<Position<V>>> read_positions(const std::vector<AnalyseJob>& jobs,
                                                       std::string& error) {
    std::vector<Position<V>> positions;
    for (const AnalyseJob& job : jobs) {
        std::string why;
        std::optional<Position<V>> position = Position<V>::parse(job.position, why);
        if (!position) {
            error = job.origin + ": bad position: " + why;
            return std::nullopt;
        }
        positions.push_back(std::move(*position));
    }
    return positions;
}

template <class V>
int run_analyse(const std::vector<AnalyseJob>& jobs, int level, std::ostream& out,
                std::ostream& err) {
    std::string error;
    std::optional<std::vector<Position<V>>> positions = read_positions<V>(jobs, error);
    if (!positions) {
        return bad_input(err, error);
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        analyse_one<V>(jobs[i], (*positions)[i], level, out);
    }
    return kExitOk;
}

int analyse_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> arguments =
        Arguments::parse(words, {"variant", "level", "position", "value", "positions"}, {}, error);
    if (!arguments) {
        return bad_input(err, error);
    }
    std::optional<int> variant = parse_variant(*arguments, error);
    if (!variant) {
        return bad_input(err, error);
    }
    std::optional<std::string> level_text = arguments->value("level");
    if (!level_text) {
        return bad_input(err, "--level is required (0 to 3)");
    }
    std::optional<std::int64_t> level = read_integer("--level", *level_text, 0, kTopLevel, error);
    if (!level) {
        return bad_input(err, error);
    }
    const bool one = arguments->has("position");
    const bool file = arguments->has("positions");
    if (one == file) {
        return bad_input(err, "give either --position P or --positions FILE");
    }
    if (file && arguments->has("value")) {
        return bad_input(err,
                         "--value goes with --position; a positions file gives values per line");
    }
    std::vector<AnalyseJob> jobs;
    if (one) {
        AnalyseJob job{*arguments->value("position"), 0, "--position"};
        if (std::optional<std::string> value_text = arguments->value("value")) {
            std::optional<std::int32_t> value = read_value("--value", *value_text, error);
            if (!value) {
                return bad_input(err, error);
            }
            job.value = *value;
        }
        jobs.push_back(std::move(job));
    } else {
        std::optional<std::vector<AnalyseJob>> read =
            read_jobs(*arguments->value("positions"), error);
        if (!read) {
            return bad_input(err, error);
        }
        jobs = std::move(*read);
    }
    const int settings_level = static_cast<int>(*level);
    return *variant == 12 ? run_analyse<Game12>(jobs, settings_level, out, err)
                          : run_analyse<Game15>(jobs, settings_level, out, err);
}

// --- bench ------------------------------------------------------------------------------------

// Runs the top-level search once on every bench position of a variant.
template <class V>
void bench_variant(BenchTotals& totals) {
    for (const BenchPosition& bench : bench_positions<V>()) {
        std::string error;
        std::optional<Position<V>> position = Position<V>::parse(bench.text, error);
        if (!position) {
            continue;
        }
        ComputerOpponent<V> board;
        prepare_search(board, *position, kTopLevel, bench.value);
        const Clock::time_point begin = Clock::now();
        board.get_ai_move_black(1);
        const auto nodes = static_cast<std::uint64_t>(board.search_nodes);
        totals.add(nodes, nodes,
                   std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin));
    }
}

// The levels' search, or with --expert the Expert's, over the bench positions of both variants.
int bench_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    const bool expert = words.size() == 1 && words.front() == "--expert";
    if (!words.empty() && !expert) {
        return bad_input(
            err, "bench takes no arguments but --expert, not " + quoted_excerpt(words.front()));
    }
    BenchTotals totals;
    if (expert) {
        expert_bench_variant<Game12>(totals);
        expert_bench_variant<Game15>(totals);
    } else {
        bench_variant<Game12>(totals);
        bench_variant<Game15>(totals);
    }
    using std::chrono::duration;
    const double seconds = duration<double>(totals.time).count();
    out << "positions " << totals.positions << '\n';
    out << "nodes " << totals.nodes << '\n';
    out << "time_ms " << static_cast<long long>(seconds * 1e3 + 0.5) << '\n';
    out << "nodes_per_s "
        << (seconds > 0.0 ? static_cast<long long>(static_cast<double>(totals.searched) / seconds)
                          : 0)
        << '\n';
    out << "worst_us " << static_cast<long long>(duration<double, std::micro>(totals.worst).count())
        << '\n';
    return kExitOk;
}

// Runs a script file, or standard input for "-".
int script_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    if (words.size() != 1) {
        return bad_input(err, "script takes one file name, or - for standard input");
    }
    if (words.front() == "-") {
        // Standard input goes through C's stdio, whose read errors end the input as if it were
        // over: a folder or a failed read is caught here instead.
        struct stat input {};
        if (::fstat(STDIN_FILENO, &input) == 0 && S_ISDIR(input.st_mode)) {
            return bad_input(err, "cannot read standard input: it is a folder");
        }
        const int code = run_script(std::cin, "standard input", out, err);
        if (code == kExitOk && std::ferror(stdin) != 0) {
            return bad_input(err, "cannot read standard input");
        }
        return code;
    }
    std::ifstream file;
    if (std::optional<std::string> refused = open_text_file(words.front(), "script file", file)) {
        return bad_input(err, *refused);
    }
    return run_script(file, words.front(), out, err);
}

// One way to run the binary: its usage, and the command that runs it (none for the window's
// own options, which main() hands to the window).
struct Command {
    CommandUsage usage;
    int (*run)(std::span<const std::string>, std::ostream&, std::ostream&);
};

constexpr std::string_view kWindowSynopsis[] = {
    "[--fullscreen] [--size WxH] [--log] [--demo-ads] [--frames N]",
    "          [--screenshot FILE] [--script FILE] [--stats] [--language CODE]",
    "--help | --version",
};
constexpr std::string_view kWindowOptions[] = {
    "--fullscreen       open fullscreen (F11 toggles it)",
    "--size WxH         the window's size (without it 1280x720, or less on a screen",
    "                   that cannot show that whole)",
    "--log              write the debug log to stderr",
    "--demo-ads         show a placeholder advert where the game offers one",
    "--frames N         quit after N frames",
    "--screenshot FILE  write the last frame drawn as a PNG at the end of the run",
    "--script FILE      drive the window from a script (the language of `script`)",
    "--stats            print frame statistics on exit",
    "--language CODE    the game's language: en, es, pt, fr, de, it, ca or ar (without it",
    "                   the system's, from LC_ALL, LC_MESSAGES or LANG, else English)",
};
constexpr std::string_view kPerftSynopsis[] = {
    "perft --variant 12|15 --depth N [--position P] [--divide]"};
constexpr std::string_view kAnalyseSynopsis[] = {
    "analyse --variant 12|15 --level L (--position P [--value V] | --positions FILE)"};
constexpr std::string_view kBenchSynopsis[] = {"bench [--expert]"};
constexpr std::string_view kScriptSynopsis[] = {"script FILE|-"};
constexpr std::string_view kThinkSynopsis[] = {
    "think --variant 12|15 --position P [--quiet N] [--nodes N]"};
constexpr std::string_view kMatchSynopsis[] = {
    "match --variant 12|15 --white A --black B --games N [--seed S] [--jobs J]"};
constexpr std::string_view kTablesSynopsis[] = {
    "tables --variant 12|15 [--max-side N] [--threads T]"};

// The window first; then the commands, in the order that --help lists them.
const Command kCommands[] = {
    {{"", kWindowSynopsis, "", kWindowOptions}, nullptr},
    {{"perft",
      kPerftSynopsis,
      "count the move sequences N plies deep (--divide: per first move)",
      {}},
     perft_command},
    {{"analyse",
      kAnalyseSynopsis,
      "run the computer's search on positions; print every candidate and its choice",
      {}},
     analyse_command},
    {{"bench",
      kBenchSynopsis,
      "time the computer's search (--expert: the Expert's) over a fixed set of positions",
      {}},
     bench_command},
    {{"script",
      kScriptSynopsis,
      "replay a run without a window, one command a line (- reads standard input)",
      {}},
     script_command},
    {{"think",
      kThinkSynopsis,
      "run the Expert search on a position; print each depth and the best move",
      {}},
     think_command},
    {{"match",
      kMatchSynopsis,
      "play games between two opponents and print the score and the Elo difference",
      {}},
     match_command},
    {{"tables",
      kTablesSynopsis,
      "build the endgame tables; print each material's wins, draws, losses and longest depth",
      {}},
     tables_command},
};

// The width of the command words' column in the summaries.
constexpr std::size_t kWordColumn = 9;

// The synopsis lines of `usages`, the first after "usage: ", the others below it.
std::string synopsis_lines(std::span<const CommandUsage* const> usages) {
    std::string text;
    for (const CommandUsage* usage : usages) {
        for (const std::string_view line : usage->synopsis) {
            // A continuation line brings its own indent under "alquerque".
            if (line.starts_with(' ')) {
                text += "       ";
            } else {
                text += text.empty() ? "usage: alquerque " : "       alquerque ";
            }
            text += line;
            text += '\n';
        }
    }
    return text;
}

// "  WORD     what it does".
std::string summary_line(const CommandUsage& usage) {
    std::string word(usage.word);
    word.resize(std::max(word.size() + 1, kWordColumn), ' ');
    return "  " + word + std::string(usage.summary) + "\n";
}

// Whether the words after a command ask for its help: --help among them, or -h alone.
bool asks_for_help(std::span<const std::string> words) {
    return std::find(words.begin(), words.end(), "--help") != words.end() ||
           (words.size() == 1 && words.front() == "-h");
}

}  // namespace

std::vector<CommandUsage> command_usages() {
    std::vector<CommandUsage> usages;
    for (const Command& command : kCommands) {
        usages.push_back(command.usage);
    }
    return usages;
}

std::string usage_of(const CommandUsage& usage) {
    const CommandUsage* const one[] = {&usage};
    std::string text = synopsis_lines(one);
    if (!usage.summary.empty()) {
        text += summary_line(usage);
    }
    for (const std::string_view line : usage.details) {
        text += "  " + std::string(line) + "\n";
    }
    return text;
}

std::string command_line_usage() {
    std::vector<const CommandUsage*> commands;
    for (const Command& command : kCommands) {
        if (command.run != nullptr) {
            commands.push_back(&command.usage);
        }
    }
    std::string text = synopsis_lines(commands);
    for (const CommandUsage* usage : commands) {
        text += summary_line(*usage);
    }
    return text;
}

std::string command_words() {
    std::string words;
    for (const Command& command : kCommands) {
        if (command.run != nullptr) {
            words += (words.empty() ? "" : ", ") + std::string(command.usage.word);
        }
    }
    return words;
}

namespace {

// Runs one command line and returns its exit code, before its output is checked.
int run_one_command(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        err << "alquerque: no window backend is built yet; the command line works:\n"
            << command_line_usage();
        return kExitNoWindow;
    }
    const std::string& word = words.front();
    std::span<const std::string> rest = words.subspan(1);
    for (const Command& command : kCommands) {
        if (command.run == nullptr || command.usage.word != word) {
            continue;
        }
        if (asks_for_help(rest)) {
            out << usage_of(command.usage);
            return kExitOk;
        }
        return command.run(rest, out, err);
    }
    if (word == "--help" || word == "-h" || word == "help") {
        out << command_line_usage();
        return kExitOk;
    }
    return bad_input(err, "unknown command " + quoted_excerpt(word) + " (try --help)");
}

}  // namespace

int bad_input(std::ostream& err, const std::string& message) {
    err << "alquerque: " << message << '\n';
    return kExitBadInput;
}

int checked_output(int code, std::ostream& out, std::ostream& err) {
    // The reason is named only when this flush is the write that failed: a stream that failed
    // earlier writes nothing more, and errno may tell of anything since.
    errno = 0;
    out.flush();
    if (out) {
        return code;
    }
    const int reason = errno;
    err << "alquerque: cannot write the output" << (reason != 0 ? ": " : "")
        << (reason != 0 ? std::strerror(reason) : "") << '\n';
    return code == kExitOk ? kExitWriteFailed : code;
}

int run_command_line(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    return checked_output(run_one_command(words, out, err), out, err);
}

}  // namespace alq::app
