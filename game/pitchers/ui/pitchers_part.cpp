/*
 * Connects original pitchers to the running program. WireOriginalPitchers makes one PitchersPart,
 * which sets its pitcher and author stamps as the engine's sources, registers the menu actions and
 * provides three entries that play a file, open the download list or open the editor. The engine
 * gets pointers to the part's members and the window gets lambdas capturing it, so the returned
 * shared_ptr has to be held as long as those can be used.
 */
#include "pitchers/ui/pitchers_part.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

#include "core/calendar.h"
#include "core/program_folder.h"
#include "core/settings_keys.h"
#include "internet/model/curl_file_transfer.h"
#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "pitchers/model/original_pitcher.h"
#include "pitchers/ui/menu_actions.h"
#include "pitchers/ui/pitch_editor_window.h"
#include "pitchers/ui/pitcher_file_dialog.h"
#include "pitchers/ui/pitcher_list_window.h"
#include "ui/main_window.h"

using namespace zephron::core;
using namespace zephron::kit;
using zephron::ui::AppParts;

namespace zephron::pitchers {
namespace {

class PitchersPart {
  public:
    explicit PitchersPart(AppParts& parts) : parts_(parts), stamps_(parts.settings) {}

    void wire() {
        parts_.engine.setPitchSource(&pitcher_);
        parts_.engine.setStampSource(&stamps_);
        // Opened once the key or menu has been handled, so that no window opens inside it.
        for (const ui::MenuAction& a : MenuActions())
            parts_.window.registerAction(a);
        parts_.window.provide(kOriginalPitcherEntry, [this] { later([this] { playFile(); }); });
        parts_.window.provide(kPitcherListEntry, [this] { later([this] { openList(); }); });
        parts_.window.provide(kPitcherEditorEntry, [this] { later([this] { openEditor(); }); });
        // An editor still open is closed along with the main window.
        QObject::connect(&parts_.window, &ui::MainWindow::closing, &parts_.window, [this] {
            if (editorWindow_)
                editorWindow_->close();
        });
    }

  private:
    // A zero-delay single shot on the main window queues f for the event loop after the current
    // event returns; Qt drops it if the window is destroyed first.
    void later(std::function<void()> f) { QTimer::singleShot(0, &parts_.window, std::move(f)); }

    QString helpPage(int context) const {
        return HelpPage(QDir(parts_.assetFolder).filePath(QStringLiteral("help")), context);
    }

    // Starts at the remembered pitcher path when it is set and the file exists, otherwise at
    // ZEPHRON.PIT in the program folder.
    std::string dialogStart() const {
        const std::string& remembered = parts_.settings.pitcherPath();
        if (!remembered.empty() && fileExists(remembered))
            return remembered;
        return ProgramFile(parts_.programFolder.toStdString(), "ZEPHRON.PIT");
    }

    void playFile() {
        // On success the path is stored under PitcherPath before the pitcher is played, so the
        // next dialog starts there.
        const auto path = AskStorablePath(parts_.settings, setting::PitcherPath, parts_.prompter, [this] {
            return AskPitcherFileToOpen(&parts_.window, dialogStart());
        });
        if (!path)
            return;
        parts_.settings.write(setting::PitcherPath, *path);
        PlayPitcherFile(parts_.engine, pitcher_, parts_.prompter, *path);
    }

    void openList() {
        // The transfer and the flow live as long as the window or a transfer still running.
        struct ListSession {
            ListSession(const std::string& folder, Prompter& prompter)
                : transfer(internet::FtpEndpointFor(folder)), flow(transfer, prompter, folder) {}
            internet::CurlFileTransfer transfer;
            PitcherListFlow flow;
        };
        // The aliasing shared_ptr handed to the window points at the flow but owns the whole
        // session, so the transfer lives as long as the flow.
        auto session = std::make_shared<ListSession>(parts_.programFolder.toStdString(), parts_.prompter);
        auto* notice = new InternetNotice(&parts_.window);
        // Deleted once closed, which the list window does when loading ends.
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->showNow();
        auto* window = new PitcherListWindow(
            std::shared_ptr<PitcherListFlow>(session, &session->flow), kit::OffWindowThread(&parts_.window),
            notice, helpPage(PitcherListWindow::kHelpContext),
            [this](const LoadedPitcher& loaded) {
                // The downloaded file is the one played; the remembered path is left as it was.
                PlayPitcher(parts_.engine, pitcher_, loaded.record);
            },
            &parts_.window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // open shows the dialog window-modal and returns at once; WA_DeleteOnClose frees it after
        // it closes.
        window->open();
    }

    void openEditor() {
        // Only one editor at a time. editorWindow_ is a QPointer, so it reads null after the
        // window deletes itself on close, and a later request builds a new one.
        if (editorWindow_) {
            editorWindow_->raise();
            return;
        }
        // A fresh model each time, seeded with today's day number; the previous one is replaced
        // only here, after its window has gone.
        editor_ = std::make_unique<PitchEditor>(parts_.settings, parts_.prompter, parts_.settings.userId(),
                                                TodayDayNumber());
        editorWindow_ = new PitchEditorWindow(*editor_, helpPage(PitchEditorWindow::kHelpContext), [this] {
            // Shown before the editor goes, so the program never has no window.
            parts_.window.show();
        });
        editorWindow_->setAttribute(Qt::WA_DeleteOnClose);
        // The main window stays hidden until the editor's closed callback shows it again.
        parts_.window.hide();
        editorWindow_->show();
    }

    AppParts& parts_;
    OriginalPitcher pitcher_;
    AuthorStamps stamps_;
    std::unique_ptr<PitchEditor> editor_;
    QPointer<PitchEditorWindow> editorWindow_;
};

}  // namespace

std::shared_ptr<void> WireOriginalPitchers(AppParts& parts) {
    auto part = std::make_shared<PitchersPart>(parts);
    part->wire();
    return part;
}

}  // namespace zephron::pitchers
