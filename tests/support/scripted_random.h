// A random source that hands out the values a test scripts, to reach every branch of a draw.
#pragma once

#include <deque>
#include <stdexcept>

#include "core/random_source.h"

namespace zephron::testing {

class ScriptedRandom final : public core::RandomSource {
  public:
    // Queues a value that makes the next RandomInt(n) return k.
    void pushInt(int k, int n) { values_.push_back((k + 0.5) / n); }
    void push(double value) { values_.push_back(value); }
    double next() override {
        if (values_.empty())
            throw std::logic_error("more draws than scripted");
        const double v = values_.front();
        values_.pop_front();
        return v;
    }
    std::size_t remaining() const { return values_.size(); }

  private:
    std::deque<double> values_;
};

}  // namespace zephron::testing
