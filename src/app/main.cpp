// main.cpp: the alquerque binary. Without a command word (or with options only) it opens the
// game's window; the command words (perft, analyse, bench, script, think, match: cli.hpp's
// table) run the rules, the computer opponent and the headless replays from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/run_window.hpp"

int main(int argc, char** argv) {
    // The clock of the time to the first frame starts here.
    const alq::app::ProcessClock::time_point process_start = alq::app::ProcessClock::now();
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words.front().starts_with('-')) {
        return alq::app::checked_output(
            alq::app::run_window_command(words, std::cout, std::cerr, process_start), std::cout,
            std::cerr);
    }
    return alq::app::run_command_line(words, std::cout, std::cerr);
}
