// arguments.hpp: a small parser for the command line's "--name value" options.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace alq::app {

// The options of one subcommand, checked against the names it accepts.
class Arguments {
public:
    // Parses `words` (the words after the subcommand). `valued` names the options that take a
    // value, `flags` those that take none. On failure returns nullopt and sets `error`, which
    // quotes the offending word only as a short printable excerpt.
    static std::optional<Arguments> parse(std::span<const std::string> words,
                                          const std::set<std::string, std::less<>>& valued,
                                          const std::set<std::string, std::less<>>& flags,
                                          std::string& error);

    bool has(std::string_view name) const;
    // The option's value, or nullopt when it was not given.
    std::optional<std::string> value(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> flags_;
};

// Reads a whole decimal integer within [low, high], an optional '+' in front; nullopt for
// anything else.
std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t low,
                                          std::int64_t high);

// The same for the option or field called `what`; for anything else returns nullopt and sets
// `error` to "WHAT must be a whole number from LOW to HIGH, not 'TEXT'", quoting a short
// printable excerpt of the text.
std::optional<std::int64_t> read_integer(std::string_view what, std::string_view text,
                                         std::int64_t low, std::int64_t high, std::string& error);

// The same for an option that may be left out: `fallback` when `--NAME` is absent.
std::optional<std::int64_t> optional_integer(const Arguments& arguments, std::string_view name,
                                             std::int64_t low, std::int64_t high,
                                             std::int64_t fallback, std::string& error);

// The variant that --variant names, 12 or 15; nullopt and `error` when it is missing or other.
std::optional<int> parse_variant(const Arguments& arguments, std::string& error);

}  // namespace alq::app
