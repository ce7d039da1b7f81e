// main.cpp: the alquerque binary. Subcommands run the rules and the computer opponent from the
// command line; without one, the game itself would open.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    return alq::app::run_command_line(words, std::cout, std::cerr);
}
