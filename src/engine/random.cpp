// random.cpp: the seeded and clock-seeded random sources.
#include "engine/random.hpp"

#include <chrono>

namespace engine {

double SeededRandom::next() {
    // 53 random bits scaled into [0, 1): never 1.0.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

std::uint64_t millisecond_clock() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

RandomFactory clock_seeded_random() {
    return [] { return std::make_unique<SeededRandom>(millisecond_clock()); };
}

}  // namespace engine
