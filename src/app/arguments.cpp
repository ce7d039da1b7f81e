// arguments.cpp: option parsing and number checks for the command line.
#include "app/arguments.hpp"

#include <charconv>

#include "rules/excerpt.hpp"

namespace alq::app {

// Sorts a subcommand's words into flags and name-value pairs, then draws checked numbers and the
// variant from them. Parsing stops at the first word it cannot accept and returns no partial
// result. The typed readers look an option up by its name without the dashes; numbers all pass
// through parse_integer, and read_integer adds the message. Functions that take `error` write it
// only when they return nullopt.
std::optional<Arguments> Arguments::parse(std::span<const std::string> words,
                                          const std::set<std::string, std::less<>>& valued,
                                          const std::set<std::string, std::less<>>& flags,
                                          std::string& error) {
    Arguments result;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The size test also refuses a bare "--", which would leave an empty name.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            error = "unexpected argument " + quoted_excerpt(word);
            return std::nullopt;
        }
        const std::string name = word.substr(2);
        // Repeating a flag is harmless because the set keeps one copy, unlike a repeated valued
        // option, which is refused below.
        if (flags.count(name) != 0) {
            result.flags_.insert(name);
            continue;
        }
        if (valued.count(name) == 0) {
            error = "unknown option " + quoted_excerpt(word);
            return std::nullopt;
        }
        if (i + 1 >= words.size()) {
            error = "option " + quoted_excerpt(word) + " needs a value";
            return std::nullopt;
        }
        if (result.values_.count(name) != 0) {
            error = "option " + quoted_excerpt(word) + " is given twice";
            return std::nullopt;
        }
        // The next word is taken whatever it looks like, so "--value -5" stores "-5"; the
        // increment keeps the loop from reading it again as an option.
        result.values_[name] = words[++i];
    }
    return result;
}

bool Arguments::has(std::string_view name) const {
    return values_.find(name) != values_.end() || flags_.find(name) != flags_.end();
}

// A flag that was given still yields nullopt here; only has() sees flags.
std::optional<std::string> Arguments::value(std::string_view name) const {
    auto found = values_.find(name);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t low,
                                          std::int64_t high) {
    std::int64_t number = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts '-' but not '+', so one plus is skipped by hand. "+-5" keeps its plus and
    // so fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        ++first;
    }
    auto [end, status] = std::from_chars(first, last, number);
    // On overflow from_chars leaves number at 0, which could lie within the range, so status must
    // be checked too. The end test refuses "12x".
    if (text.empty() || status != std::errc() || end != last || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::int64_t> read_integer(std::string_view what, std::string_view text,
                                         std::int64_t low, std::int64_t high, std::string& error) {
    std::optional<std::int64_t> number = parse_integer(text, low, high);
    if (!number) {
        error = std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not " + quoted_excerpt(text);
    }
    return number;
}

std::optional<std::int64_t> optional_integer(const Arguments& arguments, std::string_view name,
                                             std::int64_t low, std::int64_t high,
                                             std::int64_t fallback, std::string& error) {
    std::optional<std::string> text = arguments.value(name);
    if (!text) {
        // The fallback is not checked against low and high.
        return fallback;
    }
    return read_integer("--" + std::string(name), *text, low, high, error);
}

std::optional<int> parse_variant(const Arguments& arguments, std::string& error) {
    std::optional<std::string> text = arguments.value("variant");
    if (!text) {
        error = "--variant is required (12 or 15)";
        return std::nullopt;
    }
    // Comparing text, not numbers, refuses "+12" and "012".
    if (*text != "12" && *text != "15") {
        error = "--variant must be 12 or 15, not " + quoted_excerpt(*text);
        return std::nullopt;
    }
    return *text == "12" ? 12 : 15;
}

}  // namespace alq::app
