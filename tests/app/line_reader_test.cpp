// line_reader_test.cpp: the capped line reader and its 64-bit count, and the two readers of
// files on the command line (script FILE, analyse --positions FILE) given files that are no
// text: a folder, a file that cannot be opened or read, an endless line, a very long line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/line_reader.hpp"

namespace alq::app {
namespace {

// Every read of a reader over `text`, as "N:line" for a line and "N:too long" / "N:unreadable"
// for a stop, up to the end.
std::vector<std::string> reads(std::istream& in, std::size_t longest,
                               std::uint64_t lines_before = 0) {
    LineReader reader(in, longest, lines_before);
    std::vector<std::string> seen;
    std::string line;
    for (int i = 0; i < 10; ++i) {
        const LineStatus status = reader.next(line);
        const std::string number = std::to_string(reader.number()) + ":";
        if (status == LineStatus::End) {
            break;
        }
        if (status == LineStatus::TooLong) {
            seen.push_back(number + "too long");
            break;
        }
        if (status == LineStatus::Unreadable) {
            seen.push_back(number + "unreadable");
            break;
        }
        seen.push_back(number + line);
    }
    return seen;
}

std::vector<std::string> reads(const std::string& text, std::size_t longest) {
    std::istringstream in(text);
    return reads(in, longest);
}

TEST(LineReader, SplitsLinesUpToTheCap) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"empty input", "", {}},
        {"blank lines", "\n\n", {"1:", "2:"}},
        {"last line without a break", "ab\ncd", {"1:ab", "2:cd"}},
        {"windows breaks", "ab\r\ncd\r\n", {"1:ab", "2:cd"}},
        {"a lone carriage return stays inside", "a\rb\n", {"1:a\rb"}},
        {"zero bytes are text", std::string("a\0b\n", 4), {std::string("1:a\0b", 5)}},
        {"exactly the cap", "12345678\n12345678", {"1:12345678", "2:12345678"}},
        {"one past the cap", "ok\n123456789\nnever read\n", {"1:ok", "2:too long"}},
        {"one past the cap at the end", "123456789", {"1:too long"}},
        {"exactly the cap with a windows break", "12345678\r\nab\r\n", {"1:12345678", "2:ab"}},
        {"exactly the cap, a carriage return at the end", "12345678\r", {"1:12345678"}},
        {"one past the cap with a windows break", "123456789\r\nab\n", {"1:too long"}},
        {"one past the cap, its last byte a carriage return", "12345678\ra\n", {"1:too long"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reads(c.text, 8), c.seen) << c.name;
    }
}

// At the readers' own cap, 64 KiB without the line break: "\r\n" counts no more than "\n".
TEST(LineReader, TheCapLeavesOutEitherLineBreak) {
    const std::string at_cap(kLongestLine, 'x');
    for (const char* line_break : {"\n", "\r\n"}) {
        SCOPED_TRACE(line_break[0] == '\r' ? "\\r\\n" : "\\n");
        std::istringstream fits(at_cap + line_break + "next" + line_break);
        EXPECT_EQ(reads(fits, kLongestLine), (std::vector<std::string>{"1:" + at_cap, "2:next"}));
        std::istringstream beyond("x" + at_cap + line_break);
        EXPECT_EQ(reads(beyond, kLongestLine), std::vector<std::string>{"1:too long"});
    }
}

// The count is 64 bits wide: it goes past 2^31 (where an int would overflow) and on, and a
// line too long that far in is named by its true number.
TEST(LineReader, CountsLinesInSixtyFourBits) {
    static_assert(std::numeric_limits<decltype(std::declval<LineReader>().number())>::digits >= 63);
    constexpr std::uint64_t kIntLimit = std::numeric_limits<std::int32_t>::max();
    std::istringstream in("a\nb\n123456789\n");
    EXPECT_EQ(reads(in, 8, kIntLimit),
              (std::vector<std::string>{"2147483648:a", "2147483649:b", "2147483650:too long"}));
    std::istringstream far("x\n");
    constexpr std::uint64_t kFar = std::uint64_t{1} << 40;
    EXPECT_EQ(reads(far, 8, kFar), std::vector<std::string>{std::to_string(kFar + 1) + ":x"});
}

// A stream buffer that gives its text and then fails as a disk does, by throwing.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text_;
};

TEST(LineReader, AFailingStreamStopsTheReads) {
    FailingBuffer buffer("one\ntwo\nthr");
    std::istream in(&buffer);
    EXPECT_EQ(reads(in, 64), (std::vector<std::string>{"1:one", "2:two", "3:unreadable"}));
}

// One reader of files on the command line: the words that run it on a file.
struct FileReader {
    const char* name;
    std::function<std::vector<std::string>(const std::string&)> words;
};

const FileReader kReaders[] = {
    {"script",
     [](const std::string& file) {
         return std::vector<std::string>{"script", file};
     }},
    {"positions",
     [](const std::string& file) {
         return std::vector<std::string>{"analyse", "--variant",   "12", "--level",
                                         "0",       "--positions", file};
     }},
};

// One kind of bad file: how to make it (empty when it cannot be made here, with the reason in
// `skip`) and what the message says.
struct BadFile {
    const char* name;
    std::function<std::string(std::string& skip)> make;
    std::string message_holds;
};

// A file in the temporary folder, named by the process too: other builds' runs of these tests
// share the folder.
std::string temp_file(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A file with its read permission taken away; a user who can read it anyway (root) cannot
// show the fault, so the row is skipped there.
std::string unreadable_file(std::string& skip) {
    const std::string path = temp_file("alquerque_unreadable.txt", "scene Menu\n");
    ::chmod(path.c_str(), 0);
    if (::access(path.c_str(), R_OK) == 0) {
        skip = "this user can read a file without read permission";
    }
    return path;
}

// A file that opens but whose first read fails: the process's memory at address 0.
std::string file_that_fails_to_read(std::string& skip) {
    std::ifstream probe("/proc/self/mem");
    if (!probe) {
        skip = "/proc/self/mem cannot be opened";
    }
    return "/proc/self/mem";
}

const BadFile kBadFiles[] = {
    {"a folder", [](std::string&) { return testing::TempDir(); }, "it is a folder"},
    {"a missing file",
     [](std::string&) { return testing::TempDir() + "alquerque_no_such_file.txt"; },
     "no such file or directory"},
    {"a file without read permission", unreadable_file, "permission denied"},
    {"a file whose reads fail", file_that_fails_to_read, "input/output error"},
    {"an endless line", [](std::string&) { return std::string("/dev/zero"); },
     "line 1: the line is longer than 65536 bytes"},
    {"a very long line",
     [](std::string&) {
         return temp_file("alquerque_long_line.txt",
                          "# a comment\n" + std::string(100'000, ' ') + "x\nnever read\n");
     },
     "line 2: the line is longer than 65536 bytes"},
};

// Each reader refuses each bad file at once: exit code 2, nothing on stdout, one line on stderr
// naming the file and what is wrong with it. /dev/zero is refused after 64 KiB, not when memory
// runs out.
TEST(BadFiles, EachReaderRefusesThemInOneLine) {
    for (const BadFile& bad : kBadFiles) {
        std::string skip;
        const std::string path = bad.make(skip);
        const bool made_here =
            path.rfind(testing::TempDir() + std::to_string(::getpid()) + "_", 0) == 0;
        if (!skip.empty()) {
            std::cout << "[ SKIPPED  ] " << bad.name << ": " << skip << '\n';
            if (made_here) {
                std::remove(path.c_str());
            }
            continue;
        }
        for (const FileReader& reader : kReaders) {
            SCOPED_TRACE(std::string(reader.name) + " given " + bad.name);
            std::ostringstream out;
            std::ostringstream err;
            const auto begin = std::chrono::steady_clock::now();
            const int code = run_command_line(reader.words(path), out, err);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            EXPECT_EQ(code, kExitBadInput);
            EXPECT_TRUE(out.str().empty()) << out.str().substr(0, 200);
            const std::string message = err.str();
            EXPECT_EQ(message.rfind("alquerque: ", 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
            EXPECT_NE(message.find(bad.message_holds), std::string::npos) << message;
            EXPECT_LT(seconds, 2.0);
        }
        if (made_here) {
            std::remove(path.c_str());
        }
    }
}

// `script -` reads standard input through C's stdio, which ends the input quietly on a read
// error: a folder as standard input is refused before the run.
TEST(BadFiles, StandardInputThatIsAFolderIsRefused) {
    const int folder = ::open(testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const int saved = ::dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(::dup2(folder, STDIN_FILENO), STDIN_FILENO);
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> words = {"script", "-"};
    const int code = run_command_line(words, out, err);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    ::close(folder);
    EXPECT_EQ(code, kExitBadInput);
    EXPECT_EQ(err.str(), "alquerque: cannot read standard input: it is a folder\n");
}

}  // namespace
}  // namespace alq::app
