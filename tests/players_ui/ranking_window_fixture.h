// The ranking window over a game played through the engine under a virtual clock: the game
// enters both lists as the first observer of its end.
#pragma once

#include <QTest>
#include <memory>

#include "core/calendar.h"
#include "core/end_of_game.h"
#include "core/game_engine.h"
#include "core/virtual_clock.h"
#include "players/model/ranking_hooks.h"
#include "players/model/ranking_rows.h"
#include "players/ui/ranking_window.h"
#include "players_fixture.h"
#include "sim/game_bot.h"

namespace zephron::testing {

using namespace zephron::core;
using namespace zephron::players;

// The level every test plays and shows: SetUp selects it on the engine, and openFromMenu selects
// it on the window, so the game the bot plays appears in the tab the window opens on.
inline constexpr int kLevel = 3;

// One object serves the engine as its player source, its settings keeper and an end-of-game step.
// It always names the same batter on a fixed day, and it hands both step calls to whatever
// `ranking` points at.
class GameHooksForRanking final : public EndOfGameStep, public PlayerSource, public SettingsKeeper {
  public:
    Batter currentBatter() override { return {"太郎", 0, 1}; }
    std::int32_t today() override { return DayNumber(2026, 12, 13); }
    bool isRepeat(const GameFinished& game) override { return ranking->isRepeat(game); }
    StepDecision finished(const GameFinished& game) override { return ranking->finished(game); }
    // Stays null until SetUp points it at the fixture's `ranking`; a test may point it at other
    // hooks before its game ends.
    RankingHooks* ranking = nullptr;
    int settled = 0;
};

class RankingWindowTest : public PlayersTest {
  protected:
    // Both ranking files start as new files, so every test begins with empty lists. The hooks are
    // wired in and added as a step before LoadWindow, so the first game already reaches the
    // ranking.
    void SetUp() override {
        writeAll(settings.rankingPath(), NewRankingFileBytes());
        writeAll(settings.allTimeRankingPath(), NewRankingFileBytes());
        hooks.ranking = &ranking;
        engine.setPlayerSource(&hooks);
        engine.setSettingsKeeper(&hooks);
        steps.add(hooks);
        engine.setEndOfGame(&steps);
        engine.LoadWindow();
        engine.SelectLevel(kLevel);
    }

    // The `false` flag opens the window as from the menu, with live rank buttons; `true` gives the
    // red hint and sleeping buttons seen in the ranking-step test.
    std::unique_ptr<RankingWindow> openFromMenu(RankingList list) {
        auto w = std::make_unique<RankingWindow>(engine, book, list, false, players::RankingWindowHost{});
        w->selectLevel(kLevel);
        w->show();
        return w;
    }

    // Advances the virtual clock until no replay sound plays and play-all has stopped; the result
    // is runUntil's, which the tests assert.
    bool ballDone() {
        return clock.runUntil([this] { return engine.state().replaySound == 0 && !engine.playAllRunning(); });
    }

    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter gamePrompter;
    SeededRandom random{7};
    GameHooksForRanking hooks;
    // Members are built in declaration order, so clock, sound, prompter and random exist before
    // the engine that takes them, and book and headless exist before `ranking`.
    GameEngine engine{{clock, clock, sound, gamePrompter, random}};
    EndOfGamePipeline steps{engine};
    RankingBook book{settings, prompter, fileSet};
    HeadlessRankingUi headless;
    RankingHooks ranking{book, headless};
};

}  // namespace zephron::testing
