// line_reader.hpp: reading the command line's text files (scripts, positions files) a line at a
// time, with a cap on a line's length and a 64-bit line count, and opening them with one-line
// messages for a folder or a file that cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace alq::app {

// The longest line the readers take, its line break aside. A longer line is bad input: no
// script or position line comes near it, and a file without line breaks (/dev/zero) is refused
// after this many bytes instead of filling memory.
inline constexpr std::size_t kLongestLine = 64 * 1024;

// What one read gave.
enum class LineStatus {
    Line,        // a line, in `line`
    End,         // the end of the input: no more lines
    TooLong,     // the line holds more than the cap; nothing more is read
    Unreadable,  // the input failed (a folder, an I/O error); nothing more is read
};

// Reads lines from a stream, each at most `longest` bytes without its line break ("\n", or
// "\r\n" whose '\r' is dropped); counts them in 64 bits.
class LineReader {
public:
    // `lines_before` is the number of lines already read from the input, so that the first
    // line read here is numbered lines_before + 1.
    explicit LineReader(std::istream& in, std::size_t longest = kLongestLine,
                        std::uint64_t lines_before = 0);

    // Reads the next line into `line`. After TooLong or Unreadable every read gives the same.
    LineStatus next(std::string& line);
    // The number of the line that the last read gave or stopped in (0 before any read).
    std::uint64_t number() const { return number_; }
    std::size_t longest() const { return longest_; }

private:
    std::istream& in_;
    std::size_t longest_;
    std::uint64_t number_;
    std::optional<LineStatus> stopped_;
    std::vector<char> buffer_;
};

// "the line is longer than LONGEST bytes", what a TooLong read says after "FILE line N: ".
std::string too_long_message(const LineReader& reader);

// Opens the text file at `path` for reading. On failure returns a one-line message saying what
// is wrong, that starts "cannot read the WHAT 'PATH'" (the path as a short printable excerpt):
// it is a folder, it does not exist, it may not be read, or its first read fails.
std::optional<std::string> open_text_file(const std::string& path, const std::string& what,
                                          std::ifstream& file);

}  // namespace alq::app
