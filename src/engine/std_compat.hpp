// std_compat.hpp: the few C++20 library parts that an older standard library lacks (the browser
// build's libc++ 13), under one name that both builds use: coroutine handles and awaitables,
// std::bit_cast, and the shortest decimal text of a floating-point number. Where the standard
// library has the real thing, these are that thing.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

#include <bit>

namespace compat {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif

// std::bit_cast: the bits of `from` as a `To` of the same size.
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
             std::is_trivially_copyable_v<From>)
To bit_cast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}

namespace detail {

// The shortest text of `number` that reads back as itself, as std::to_chars writes it: the
// fewest significant digits that read back, then fixed or scientific notation, whichever is
// shorter (fixed on a tie).
// Step 1. The fewest digits: %.*e with 1, 2, ... digits until strtod reads the same value.
// Step 2. The digits and the decimal exponent from that text.
// Step 3. Both notations, and the shorter.
template <class Floating>
std::string shortest_text(Floating number) {
    if (number != number) {
        return "nan";
    }
    if (number == Floating(0)) {
        return std::signbit(number) ? "-0" : "0";
    }
    // Step 1.
    char text[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(number));
        if (static_cast<Floating>(std::strtod(text, nullptr)) == number) {
            break;
        }
    }
    const std::string scientific_text(text);
    if (scientific_text.find_first_of("in") != std::string::npos) {
        return scientific_text;
    }
    // Step 2.
    const bool negative = scientific_text[0] == '-';
    const std::size_t e = scientific_text.find('e');
    std::string digits;
    for (std::size_t k = negative ? 1 : 0; k < e; ++k) {
        if (scientific_text[k] != '.') {
            digits += scientific_text[k];
        }
    }
    const int exponent = std::atoi(scientific_text.c_str() + e + 1);
    // Step 3.
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) {
        scientific += '.' + digits.substr(1);
    }
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += exponent_text;
    std::string fixed;
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    const std::string sign = negative ? "-" : "";
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace detail

// std::to_chars for integers and for the shortest text of a floating-point number.
template <class Number>
std::to_chars_result to_chars(char* first, char* last, Number number) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<Number>) {
        const std::string text = detail::shortest_text(number);
        if (text.size() > static_cast<std::size_t>(last - first)) {
            return {last, std::errc::value_too_large};
        }
        std::memcpy(first, text.data(), text.size());
        return {first + text.size(), std::errc()};
    } else {
        return std::to_chars(first, last, number);
    }
#else
    return std::to_chars(first, last, number);
#endif
}

}  // namespace compat
