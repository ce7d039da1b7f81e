// line_reader.cpp: capped line reads with a 64-bit count, and opening text files with one-line
// messages.
#include "app/line_reader.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "rules/excerpt.hpp"

namespace alq::app {

LineReader::LineReader(std::istream& in, std::size_t longest, std::uint64_t lines_before)
    : in_(in), longest_(longest), number_(lines_before), buffer_(longest + 2) {}

// istream::getline into a buffer of longest + 2 bytes stores at most longest + 1 of them, room
// for a line at the cap and the '\r' of its "\r\n"; it sets failbit with no end of input when
// the line goes on past them, and badbit when the stream failed. The count it reports includes
// the line break it took.
LineStatus LineReader::next(std::string& line) {
    line.clear();
    if (stopped_) {
        return *stopped_;
    }
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto taken = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) {
        number_ += 1;
        stopped_ = LineStatus::Unreadable;
        return *stopped_;
    }
    if (in_.fail()) {
        if (in_.eof() && taken == 0) {
            return LineStatus::End;
        }
        number_ += 1;
        stopped_ = LineStatus::TooLong;
        return *stopped_;
    }
    number_ += 1;
    // Without the end of input, getline took a line break too.
    std::size_t stored = in_.eof() ? taken : taken - 1;
    if (stored > 0 && buffer_[stored - 1] == '\r') {
        stored -= 1;
    }
    if (stored > longest_) {
        stopped_ = LineStatus::TooLong;
        return *stopped_;
    }
    line.assign(buffer_.data(), stored);
    return LineStatus::Line;
}

std::string too_long_message(const LineReader& reader) {
    return "the line is longer than " + std::to_string(reader.longest()) + " bytes";
}

namespace {

// The system's text for an error number, starting in lower case as the rest of a message does.
std::string reason(int error_number) {
    std::string text = std::generic_category().message(error_number);
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') {
        text.front() = static_cast<char>(text.front() - 'A' + 'a');
    }
    return text;
}

}  // namespace

// 1. A folder opens as a stream on Linux and fails only at its first read: it is named as one.
// 2. The file opens, or the system says why not.
// 3. The first read happens now, so that a file that opens but cannot be read (an I/O error)
//    is refused before anything runs.
std::optional<std::string> open_text_file(const std::string& path, const std::string& what,
                                          std::ifstream& file) {
    const std::string named =
        "cannot read the " + what + " " + quoted_excerpt(path, kPathExcerptLimit);
    // 1.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return named + ": it is a folder";
    }
    // 2.
    errno = 0;
    file.open(path);
    if (!file) {
        const int opened = errno;
        return opened != 0 ? named + ": " + reason(opened) : named;
    }
    // 3.
    errno = 0;
    file.peek();
    if (file.bad()) {
        const int read = errno;
        return read != 0 ? named + ": " + reason(read) : named;
    }
    return std::nullopt;
}

}  // namespace alq::app
