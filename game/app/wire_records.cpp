// Wiring of the personal records part into the running game: the game's start and end reach the
// player's record file, and 個人成績 (V) and リスタート設定 open their windows.
#include <QDir>
#include <QTimer>

#include "app/app_parts.h"
#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "records/model/personal_record.h"
#include "records/ui/kojin_window.h"
#include "records/ui/restart_window.h"
#include "ui/main_window.h"

using namespace zephron::core;
using namespace zephron::kit;
using namespace zephron::records;
using namespace zephron::ui;

namespace zephron::app {
namespace {

// What the part keeps for the whole run.
struct RecordsPart {
    RecordsPart(const std::string& folder, Prompter& prompter) : keeper(folder, prompter) {}
    PersonalRecordKeeper keeper;
};

void openPersonalResults(AppParts& parts) {
    const std::string folder = parts.programFolder.toStdString();
    if (!PersonalRecordsExist(folder)) {
        parts.prompter.ask(NoPersonalRecordsMessage());
        return;
    }
    GradesDialogModel model(folder);
    model.open();
    KojinWindow window(model, parts.prompter,
                       HelpPage(QDir(parts.assetFolder).filePath("help"), KojinWindow::kHelpContext),
                       KojinWindow::MakerMailAddress(), &parts.window);
    window.exec();
}

void openRestartSettings(AppParts& parts) {
    const GameState& s = parts.engine.state();
    SettingsReadOptions reread;
    reread.pennantInProgress = s.gameMode == ModePennant || s.savedMode == ModePennant;
    reread.currentPlayerCode = parts.settings.playerCode();
    RestartSettingsModel model(parts.settings);
    RestartWindow window(model, parts.prompter, parts.settings, reread,
                         HelpPage(QDir(parts.assetFolder).filePath("help"), RestartWindow::kHelpContext),
                         &parts.window);
    window.exec();
}

}  // namespace

std::shared_ptr<void> WirePersonalRecords(AppParts& parts) {
    auto part = std::make_shared<RecordsPart>(parts.programFolder.toStdString(), parts.prompter);
    PersonalRecordKeeper* keeper = &part->keeper;
    GameEngine* engine = &parts.engine;
    WindowHooks* hooks = &parts.hooks;

    // The engine calls these only while recording is on, in individual and pennant games.
    hooks->countGameStartSlot = [keeper, engine, hooks] {
        keeper->CountGameStart(hooks->playerName(), engine->state().level);
    };
    hooks->recordGameResultSlot = [keeper, engine, hooks] {
        // A pennant game with score handicap is recorded without the handicap's start score.
        const bool scoreHandicap = engine->state().gameMode == ModePennant && hooks->pennantScoreHandicapOn();
        const int handicap = scoreHandicap ? hooks->playerHandicap() : 0;
        keeper->RecordGameResult(hooks->playerName(), FinishedGameOf(engine->state(), engine->replay(),
                                                                     engine->rankingEntry(), handicap));
    };

    // Opened once the key or menu has been handled, so that no dialog runs inside it.
    AppParts* p = &parts;
    parts.window.provide(UiCommand::PersonalResults,
                         [p] { QTimer::singleShot(0, &p->window, [p] { openPersonalResults(*p); }); });
    parts.window.provide(UiCommand::RestartSettings,
                         [p] { QTimer::singleShot(0, &p->window, [p] { openRestartSettings(*p); }); });
    return part;
}

}  // namespace zephron::app
