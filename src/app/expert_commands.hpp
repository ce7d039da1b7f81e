// expert_commands.hpp: the command line's think and match: the Expert's search on one position,
// and a match runner that plays any two opponents against each other.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace alq::app {

// alquerque think --variant 12|15 --position P [--quiet N] [--nodes N]
int think_command(std::span<const std::string> words, std::ostream& out, std::ostream& err);

// alquerque match --variant 12|15 --white A --black B --games N [--seed S] [--jobs J]
int match_command(std::span<const std::string> words, std::ostream& out, std::ostream& err);

}  // namespace alq::app
