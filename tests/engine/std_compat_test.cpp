// std_compat_test.cpp: the compatibility header's own shortest decimal text (used where the
// standard library has no floating-point to_chars) writes what std::to_chars writes, and its
// bit_cast gives the same bits.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/std_compat.hpp"

namespace {

template <class Floating>
std::string standard_text(Floating number) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

TEST(StdCompat, ShortestTextIsTheStandardsForDoubles) {
    for (const double number : {0.25,
                                1.0,
                                0.5,
                                100.0,
                                1e20,
                                1e21,
                                123456789.0,
                                1e-4,
                                1e-5,
                                0.001,
                                0.1,
                                0.2,
                                1.0 / 3.0,
                                2.0 / 3.0,
                                -0.75,
                                -1e-7,
                                1e100,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                0.16494623254435847,
                                0.8360308858362058,
                                12.5,
                                1500.0,
                                1234.5678,
                                -0.0,
                                0.0}) {
        EXPECT_EQ(compat::detail::shortest_text(number), standard_text(number)) << number;
    }
}

TEST(StdCompat, ShortestTextIsTheStandardsForFloats) {
    for (const float number :
         {0.25f, 1.0f, 0.1f, 0.7f, 1.0f / 3.0f, 100.0f, 1e10f, 3e-5f, -2.5f, 16.7f,
          std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
        EXPECT_EQ(compat::detail::shortest_text(number), standard_text(number)) << number;
    }
}

TEST(StdCompat, BitCastGivesTheSameBits) {
    EXPECT_EQ(compat::bit_cast<std::uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(compat::bit_cast<std::uint64_t>(-2.0), 0xc000000000000000ull);
    EXPECT_EQ(compat::bit_cast<float>(0x40490fdbu), 3.14159274f);
}

}  // namespace
