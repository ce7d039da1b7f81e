// random.hpp: sources of uniform random doubles in [0, 1). The default source is seeded from a
// millisecond clock; tests and the command line inject their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace engine {

// A stream of uniform doubles in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// A Mersenne Twister seeded once, from a given seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : generator_(seed) {}
    double next() override;

private:
    std::mt19937_64 generator_;
};

// Milliseconds since the clock's epoch: sources made within one millisecond share a seed.
std::uint64_t millisecond_clock();

// Makes a new source each time it is called.
using RandomFactory = std::function<std::unique_ptr<RandomSource>()>;

// The default factory: a SeededRandom seeded from millisecond_clock() at the moment of the call.
RandomFactory clock_seeded_random();

// A source that always returns the same number (0 by default).
class ConstantRandom final : public RandomSource {
public:
    explicit ConstantRandom(double value = 0.0) : value_(value) {}
    double next() override { return value_; }

private:
    double value_;
};

}  // namespace engine
