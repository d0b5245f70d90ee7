#include "core/replay_record.h"
#include "engine_fixture.h"
#include "sim/game_bot.h"

using namespace zephron::core;

namespace zephron::testing {
namespace {

// For many games at every level, the score the engine showed is the sum that the
// recorded balls give when they are recomputed.
TEST_F(EngineTest, EveryPlayedGameRecomputesToTheScoreShown) {
    std::array<bool, 11> all;
    all.fill(true);
    engine.setUnlockedLevels(all);
    for (int level = 1; level <= 10; ++level) {
        engine.SelectLevel(level);
        sim::GameBot bot(engine, clock, 1000 + static_cast<std::uint64_t>(level));
        for (int game = 0; game < 15; ++game) {
            SCOPED_TRACE("level " + std::to_string(level) + " game " + std::to_string(game));
            ASSERT_TRUE(bot.playGame());
            const ReplayRecord& r = engine.replay();
            EXPECT_EQ(view().tokuten, "得点は" + std::to_string(r.finalScore) + "点でした");
            EXPECT_EQ(ReplayCheckFailure(r), "");
            EXPECT_EQ(r.levelCode, LevelCodeFor(level));
        }
    }
}

}  // namespace
}  // namespace zephron::testing
