// cli.hpp: the command line of the alquerque binary: perft, analyse and bench.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace alq::app {

// Exit codes of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoWindow = 1;
inline constexpr int kExitBadInput = 2;
// A command's output could not be written (a full disk, a closed pipe).
inline constexpr int kExitWriteFailed = 1;

// Runs one command line (the words after the program name). Output goes to `out`, the one-line
// message for bad input to `err`. Returns the exit code.
int run_command_line(std::span<const std::string> words, std::ostream& out, std::ostream& err);

// Flushes a command's output and checks that every write of it went through. A failed write
// gets one line on `err` and turns a successful exit code into kExitWriteFailed; otherwise
// `code` is returned as it is.
int checked_output(int code, std::ostream& out, std::ostream& err);

// The usage lines of the commands, as --help prints them.
std::string_view command_line_usage();

}  // namespace alq::app
