// excerpt.hpp: a piece of user text as a one-line message may quote it: short, printable and
// never more than one line, whatever the text holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace alq {

// How many characters of user text a message quotes; of a file name, a little more.
inline constexpr std::size_t kExcerptLimit = 40;
inline constexpr std::size_t kPathExcerptLimit = 100;

// At most `limit` characters standing for the start of `text`: printable ASCII as it is, a
// backslash as "\\", every other byte as "\xNN" (never split); "..." follows when the text was
// cut.
std::string printable_excerpt(std::string_view text, std::size_t limit = kExcerptLimit);

// The same between single quotes, with the "..." of a cut text after the closing quote (a
// position's own dots stay inside).
std::string quoted_excerpt(std::string_view text, std::size_t limit = kExcerptLimit);

}  // namespace alq
