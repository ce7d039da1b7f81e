// cli.hpp: the command line of the alquerque binary: perft, analyse, bench, script, think and
// match, and the usages of every way to run it.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace alq::app {

// Exit codes of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoWindow = 1;
inline constexpr int kExitBadInput = 2;
// A command's output could not be written (a full disk, a closed pipe).
inline constexpr int kExitWriteFailed = 1;

// Reports bad input: the one line "alquerque: MESSAGE" on `err`; returns kExitBadInput.
int bad_input(std::ostream& err, const std::string& message);

// Runs one command line (the words after the program name). Output goes to `out`, the one-line
// message for bad input to `err`. Returns the exit code.
int run_command_line(std::span<const std::string> words, std::ostream& out, std::ostream& err);

// Flushes a command's output and checks that every write of it went through. A failed write
// gets one line on `err` and turns a successful exit code into kExitWriteFailed; otherwise
// `code` is returned as it is.
int checked_output(int code, std::ostream& out, std::ostream& err);

// One way to run the binary, as its help shows it: the command word (empty for the window's own
// options, which take none), its synopsis lines (what follows "alquerque"; a line that starts
// with spaces continues the one above), what it does, and lines on its options.
struct CommandUsage {
    std::string_view word;
    std::span<const std::string_view> synopsis;
    std::string_view summary;
    std::span<const std::string_view> details;
};

// Every way to run the binary, the window's first: the one table behind every help text.
std::vector<CommandUsage> command_usages();

// One usage's help, as `alquerque COMMAND --help` prints it (the window's for --help).
std::string usage_of(const CommandUsage& usage);

// The commands' synopses and summaries, as `alquerque help` prints them.
std::string command_line_usage();

// The command words, as "perft, analyse, ...".
std::string command_words();

}  // namespace alq::app
