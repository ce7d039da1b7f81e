// tables_command.hpp: the command line's tables: builds the endgame tables of a variant and
// prints what each material holds.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace alq::app {

// alquerque tables --variant 12|15 [--max-side N] [--threads T]
int tables_command(std::span<const std::string> words, std::ostream& out, std::ostream& err);

}  // namespace alq::app
