#include "network/ui/network_part.h"

#include <QTimer>

#include "core/game_engine.h"
#include "core/game_plugins.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "kit/message_box_prompter.h"
#include "kit/qt_scheduler.h"
#include "network/model/match_texts.h"
#include "network/ui/match_station.h"
#include "network/ui/menu_actions.h"
#include "ui/main_window.h"

namespace zephron::network {
namespace {

// The game as the match sees it, and the end of each ball as the game tells it.
class EngineMatchGame final : public MatchGame, public core::GameListener {
  public:
    EngineMatchGame(core::GameEngine& engine, core::Settings& settings, core::Prompter& prompter)
        : engine_(engine), settings_(settings), prompter_(prompter) {}

    void attach(MatchSession& session) { session_ = &session; }

    bool ballInPlay() override { return engine_.state().ballInPlay != core::BallInPlay::None; }
    void holdInput() override { engine_.holdInput(core::InputHold::Match); }
    void releaseInput() override { engine_.releaseInput(core::InputHold::Match); }
    std::string playerName() override { return engine_.currentBatter().name; }
    void storeAccepting(bool on) override {
        if (!settings_.writeFlag(core::setting::AcceptMatches, on))
            prompter_.ask(AcceptingNotStoredBox());
    }

    // The batter's ball of a match: thrown in the game window when the player starts it.
    void playMatchBall(int ball, const PitchChoice& choice, bool chanceBall, std::function<void(int)> swung) {
        engine_.SetMatchBall(
            ball, choice.pitch, BallSteps(choice), chanceBall,
            [swung = std::move(swung)](int swingIndex, int /*points*/) { swung(swingIndex); });
    }

    void ballSettled(const core::BallSettled& /*ball*/) override {
        if (session_)
            session_->ballSettled();
    }

  private:
    core::GameEngine& engine_;
    core::Settings& settings_;
    core::Prompter& prompter_;
    MatchSession* session_ = nullptr;
};

struct NetworkPart {
    NetworkPart(core::GameEngine& engine, core::Settings& settings, ui::MainWindow& window,
                core::Prompter& prompter, const QString& programFolder)
        : game(engine, settings, prompter),
          station(game, prompter, scheduler, MatchEndpointFromEnvironment(), programFolder, &window,
                  window.action(kAcceptMatchesEntry), window.action(kMatchEntry)) {
        game.attach(station.session());
        station.setBallPlayer(
            [this](int ball, const PitchChoice& choice, bool chanceBall, std::function<void(int)> swung) {
                game.playMatchBall(ball, choice, chanceBall, std::move(swung));
            });
    }
    EngineMatchGame game;
    kit::QtScheduler scheduler;
    MatchStation station;
};

}  // namespace

std::shared_ptr<void> WireNetworkMatch(ui::AppParts& parts) {
    // The entries are there before the station, which keeps them in step with the accepting state.
    for (const ui::MenuAction& a : MenuActions())
        parts.window.registerAction(a);
    auto part = std::make_shared<NetworkPart>(parts.engine, parts.settings, parts.window, parts.prompter,
                                              parts.programFolder);
    parts.engine.addListener(part->game);
    MatchStation* station = &part->station;
    // 対戦を受け付ける is always available and carries the check mark, 対戦モード only while
    // accepting.
    const auto isAccepting = [station](const core::ViewState&) { return station->session().accepting(); };
    for (ui::MenuAction a : MenuActions()) {
        if (a.id == QLatin1String(kAcceptMatchesEntry)) {
            a.checked = isAccepting;
            a.run = [station] { station->session().toggleAccepting(); };
        } else if (a.id == QLatin1String(kMatchEntry)) {
            a.enabled = isAccepting;
            // Opened once the menu has been handled, so that no window opens inside it.
            a.run = [station, w = &parts.window] {
                QTimer::singleShot(0, w, [station] { station->windows().openOpponentDialog(); });
            };
        } else if (a.id == QLatin1String(kWatchMatchEntry)) {
            // The last match watched again, opened once the menu has been handled.
            a.run = [station, w = &parts.window] {
                QTimer::singleShot(0, w, [station] { station->watchLastMatch(); });
            };
        }
        parts.window.registerAction(std::move(a));
    }
    station->session().start(parts.settings.text(core::setting::AcceptMatches) == "1");
    return part;
}

}  // namespace zephron::network
