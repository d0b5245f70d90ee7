// The uniform random numbers behind every draw, behind an interface so tests can script them.
#pragma once

#include <cstdint>
#include <random>

namespace zephron::core {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform number in [0, 1).
    virtual double next() = 0;
    // The game re-seeds from the clock before each draw; scripted sources ignore it.
    virtual void reseedFromClock() {}
};

// RandomInt(N): the integer part of a uniform number in [0, 1) times N.
int RandomInt(RandomSource& random, int n);

// The game's own generator.
class ClockSeededRandom final : public RandomSource {
  public:
    ClockSeededRandom();
    explicit ClockSeededRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override;
    void reseedFromClock() override;

  private:
    std::mt19937_64 engine_;
    std::uint64_t reseeds_ = 0;
};

// A generator with a fixed seed that ignores re-seeding: reproducible runs for tools and tests.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override;

  private:
    std::mt19937_64 engine_;
};

}  // namespace zephron::core
