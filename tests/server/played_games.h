// Real games for the ranking server's tests: played headless by the test bot under the virtual
// clock and stamped under a user ID as the game stamps them, with the summary line the game
// uploads beside each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <array>
#include <chrono>
#include <cstdio>

#include "core/game_engine.h"
#include "core/ports.h"
#include "core/random_source.h"
#include "core/replay_record.h"
#include "core/sjis.h"
#include "core/user_stamp.h"
#include "core/virtual_clock.h"
#include "sim/game_bot.h"

namespace zephron::server::test {

class StampUnder final : public core::StampSource {
  public:
    explicit StampUnder(std::string userId) : userId_(std::move(userId)) {}
    double userStamp(int score, std::int32_t date) override { return core::UserStamp(userId_, score, date); }

  private:
    std::string userId_;
};

// `count` games at `level`, recorded under `userId`.
inline std::vector<core::ReplayRecord> PlayGames(int level, int count, const std::string& userId,
                                                 std::uint64_t seed = 1) {
    core::VirtualClock clock;
    core::SilentSound sound;
    core::RecordingPrompter prompter;
    core::SeededRandom random(seed);
    core::GameEngine engine({clock, clock, sound, prompter, random});
    StampUnder stamps(userId);
    engine.setStampSource(&stamps);
    engine.LoadWindow();
    std::array<bool, 11> all;
    all.fill(true);
    engine.setUnlockedLevels(all);
    engine.SelectLevel(level);
    sim::GameBot bot(engine, clock, seed * 7919u + 1);
    std::vector<core::ReplayRecord> games;
    for (int i = 0; i < count && bot.playGame(); ++i)
        games.push_back(engine.replay());
    return games;
}

inline std::string ReplayBytes(const core::ReplayRecord& record) {
    const core::Bytes b = core::EncodeReplayRecord(record);
    return {b.begin(), b.end()};
}

inline std::string DateText(std::int32_t day) {
    using namespace std::chrono;
    const year_month_day d{sys_days{year{1899} / December / 30} + days{day}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return text;
}

// The ".DAT" line as the game writes it; name and message given in UTF-8.
inline std::string SummaryFor(const std::string& userId, const std::string& levelText, int score, int serial,
                              const std::string& name, std::int32_t date, const std::string& message) {
    return "\"," + userId + "," + levelText + "," + std::to_string(score) + "," + std::to_string(serial) +
           "," + core::sjis::fromUtf8(name) + "," + DateText(date) + "," + core::sjis::fromUtf8(message) +
           ",\"\r\n";
}

inline std::string LevelTextOf(const core::ReplayRecord& r) {
    return std::to_string(core::LevelFromCode(r.levelCode));
}

}  // namespace zephron::server::test
