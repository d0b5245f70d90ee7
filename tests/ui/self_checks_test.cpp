// The two self-checks report what the pitch builders really give.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

#include "core/simulate.h"
#include "ui/self_checks.h"

using namespace zephron::core;
using namespace zephron::ui;

namespace zephron::ui {
namespace {

// Builds with seed 7 and no override; the kind passes if any sample lies strictly inside the two
// bounds, and a failed build counts as a miss.
bool passesHomeRunBand(const PitchRecord& p) {
    SeededRandom random(7);
    Trajectory t{};
    if (!BuildPitchTrajectory(p, std::nullopt, random, t))
        return false;
    for (float x : t) {
        if (x > 8374 && x < 8455)
            return true;
    }
    return false;
}

TEST(SelfChecks, HomeRunCheckReportsExactlyTheKindsThatMissTheBand) {
    const std::vector<std::string> lines = HomeRunWindowCheck();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "all ok");
    std::set<std::tuple<int, int, int>> reported;
    // The last line is skipped here; each other line must parse as three integers, and a malformed
    // line fails with that line shown.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        int m = -1, s = -1, k = -1;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "Homerun Error:%d:%d:%d", &m, &s, &k), 3) << lines[i];
        reported.insert({m, s, k});
    }
    // Random speeds are exempt; every other kind is checked against a build of its own.
    for (int m : {0, 1, 2, 3, 4, 6, 7, 10, 11, 12, 13, 14, 16, 17}) {
        for (int s = 0; s <= 2; ++s) {
            for (int k = 0; k <= 8; ++k) {
                const PitchRecord p{static_cast<std::int16_t>(m), static_cast<std::int16_t>(s),
                                    static_cast<std::int16_t>(k)};
                EXPECT_EQ(reported.count({m, s, k}) == 1, !passesHomeRunBand(p)) << m << ":" << s << ":" << k;
            }
        }
    }
    // No reported kind may carry 5 or 15 as its first field, the values left out of the list
    // above.
    for (const auto& [m, s, k] : reported)
        EXPECT_TRUE(m != 5 && m != 15);
}

TEST(SelfChecks, EveryKindOfTheRangeIsThrownWithoutAnError) {
    const std::vector<std::string> lines = PitchKindCheck();
    // A single line is required, and a failure prints the first line the check returned.
    ASSERT_EQ(lines.size(), 1u) << lines.front();
    EXPECT_EQ(lines.back(), "all ok");
}

}  // namespace
}  // namespace zephron::ui
