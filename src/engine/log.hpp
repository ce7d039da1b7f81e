// log.hpp: the debug log. Game code writes plain text lines; where they go is the backend's
// choice (captured by tests, stderr with --log, nowhere by default).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Receiver of debug-log lines.
class Log {
public:
    virtual ~Log() = default;
    virtual void write(std::string_view line) = 0;
};

// Drops every line.
class NullLog final : public Log {
public:
    void write(std::string_view) override {}
};

// Writes each line to stderr.
class StderrLog final : public Log {
public:
    void write(std::string_view line) override;
};

// Keeps every line in order, for tests.
class CapturedLog final : public Log {
public:
    void write(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& lines() const { return lines_; }
    // How many lines equal `line` exactly.
    int count(std::string_view line) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace engine
