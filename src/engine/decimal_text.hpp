// decimal_text.hpp: numbers as the debug log and the command line write them: the shortest
// decimal text that reads back as the same value ("0.25", "1", "0.5").
#pragma once

#include <string>
#include <system_error>

#include "engine/std_compat.hpp"

namespace engine {

// The shortest decimal text of `number` that reads back as the same value.
template <class Number>
std::string decimal_text(Number number) {
    char buffer[32];
    const auto [end, status] = compat::to_chars(buffer, buffer + sizeof buffer, number);
    return status == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace engine
