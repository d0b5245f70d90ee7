// The personal records part in the running game: the game's start and end reach the batter's
// record file, and 個人成績 (V) and リスタート設定 open their windows.
#include <QDir>
#include <QTimer>

#include "records/ui/records_part.h"

#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "records/model/personal_record.h"
#include "records/model/records_observer.h"
#include "records/ui/kojin_window.h"
#include "records/ui/menu_actions.h"
#include "records/ui/restart_window.h"
#include "ui/app_parts.h"
#include "ui/main_window.h"

using namespace zephron::core;
using namespace zephron::kit;
using namespace zephron::ui;

namespace zephron::records {
namespace {

// What the part keeps for the whole run.
struct RecordsPart {
    RecordsPart(const std::string& folder, Prompter& prompter) : keeper(folder, prompter) {}
    PersonalRecordKeeper keeper;
    RecordsObserver observer{keeper};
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
    reread.seriesInProgress = s.gameMode == ModeSeries || s.savedMode == ModeSeries;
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
    parts.engine.addListener(part->observer);
    AddEndOfGameStep(parts.endOfGame, EndOfGameStage::Records, part->observer);

    // Opened once the key or menu has been handled, so that no dialog runs inside it.
    AppParts* p = &parts;
    for (const ui::MenuAction& a : MenuActions())
        parts.window.registerAction(a);
    parts.window.provide(kPersonalResultsEntry,
                         [p] { QTimer::singleShot(0, &p->window, [p] { openPersonalResults(*p); }); });
    parts.window.provide(kRestartSettingsEntry,
                         [p] { QTimer::singleShot(0, &p->window, [p] { openRestartSettings(*p); }); });
    return part;
}

}  // namespace zephron::records
