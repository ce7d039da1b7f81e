// command_run.hpp: one run of the command line, or of the script runner on a text, in the
// test's own process, with its exit code and both streams, for the command-line tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/script.hpp"

namespace alq::app::cli_testing {

// The exit code and what a command wrote on each stream.
struct CommandRun {
    int code = 0;
    std::string out;
    std::string err;

    // The output's lines, without their line breaks.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) {
            result.push_back(line);
        }
        return result;
    }
};

// Runs the command line on `words` (the words after the program name).
inline CommandRun run(const std::vector<std::string>& words) {
    std::ostringstream out;
    std::ostringstream err;
    CommandRun result;
    result.code = run_command_line(words, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Runs the script runner on `lines`, a whole script given as text.
inline CommandRun run_script_text(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    std::ostringstream err;
    CommandRun result;
    result.code = run_script(in, "test", out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace alq::app::cli_testing
