#include "core/random_source.h"

#include <chrono>

namespace zephron::core {
namespace {
double uniform01(std::mt19937_64& engine) {
    // 53 random bits give every double in [0, 1) on a regular grid; never 1.0.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}
}  // namespace

int RandomInt(RandomSource& random, int n) {
    const int value = static_cast<int>(random.next() * n);
    // A scripted source could hand out 1.0; keep the result in range all the same.
    return value >= n ? n - 1 : (value < 0 ? 0 : value);
}

ClockSeededRandom::ClockSeededRandom() {
    reseedFromClock();
}

double ClockSeededRandom::next() {
    return uniform01(engine_);
}

void ClockSeededRandom::reseedFromClock() {
    // Two re-seeds within one clock tick must not repeat a sequence, so a counter is mixed in.
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.seed(now ^ (++reseeds_ * 0x9E3779B97F4A7C15ull));
}

double SeededRandom::next() {
    return uniform01(engine_);
}

}  // namespace zephron::core
