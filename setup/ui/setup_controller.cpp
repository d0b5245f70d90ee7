/*
 * Drives the graphical installer. The controller owns the session, the three windows and whichever
 * run the main window's button starts, and it is the InstallUi those runs report back through.
 * Show puts the windows up and queues FirstActivation, which starts the session and builds the
 * pages. Until then pages_ is empty, and each handler that needs it returns early. PressEvent
 * either resumes a run that waits on a failure-details page or starts an install or uninstall run,
 * and both the close guard and RunEnded lead to EndProgram, which cleans up, may offer a restart
 * and then emits Finished.
 */
#include "setup/ui/setup_controller.h"

#include <QScreen>
#include <QTimer>

#include "setup/ui/message_boxes.h"

namespace zephron::setup {
namespace {

// Windows appear in the middle of the screen and take the keyboard, with or without a window manager.
void ShowCentred(QWidget& window) {
    // Centred in the screen's available area: for a 1920x1040 area at the origin and a 460x260
    // window, QRect::center gives (959, 519), so the corner goes to (729, 389); with no screen the
    // window keeps its position.
    if (const QScreen* screen = window.screen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

// The controller is the scheduler's timer context, so steps still pending when it is destroyed are
// dropped instead of run.
SetupController::SetupController(Host& host, std::string sourceFolder, std::vector<std::string> arguments)
    : host_(host),
      session_(host, std::move(sourceFolder), std::move(arguments)),
      scheduler_(this),
      back_(std::make_unique<BackWindow>()),
      main_(std::make_unique<MainWindow>()),
      status_(std::make_unique<StatusWindow>()) {
    back_->SetTitle("Ventrel");
    main_->setWindowTitle("Ventrel");
    connect(main_.get(), &MainWindow::EventPressed, this, &SetupController::PressEvent);
    connect(main_.get(), &MainWindow::EndPressed, main_.get(), [this] { main_->close(); });
    connect(main_.get(), &MainWindow::FolderChosen, this, [this](const QString& folder) {
        if (pages_) {
            pages_->SetFolder(ToStdString(folder));
        }
    });
    connect(status_.get(), &StatusWindow::AbortPressed, this, [this] {
        if (run_) {
            run_->PressAbort();
        }
    });
    // GuardClose gets each close request together with the function that completes it, and calls
    // that function either at once or after a confirmation.
    main_->SetCloseGuard([this](std::function<void()> close) { GuardClose(std::move(close)); });
}

SetupController::~SetupController() = default;

void SetupController::Show() {
    if (const QScreen* screen = back_->screen()) {
        back_->setGeometry(screen->availableGeometry());
    }
    // The geometry is set to the available area before maximising, so the window covers it whether
    // or not maximising takes effect.
    back_->showMaximized();
    ShowCentred(*main_);
    // The main window's first activation sets everything up once it is on screen.
    QTimer::singleShot(0, this, [this] { FirstActivation(); });
}

void SetupController::FirstActivation() {
    // Runs once: the flag keeps a second call from starting the session again.
    if (activated_) {
        return;
    }
    activated_ = true;
    session_.Start();
    // The pages are built even after a fatal start, so the main window still renders the pages'
    // state for that case; only the titles are skipped.
    pages_.emplace(session_);
    if (!session_.Fatal()) {
        back_->SetTitle(ToQString(session_.Title()));
        back_->SetTitleLines(ToQString(session_.TitleLine1()), ToQString(session_.TitleLine2()));
        main_->setWindowTitle(ToQString(session_.Title()));
    }
    main_->Render(pages_->State());
}

void SetupController::PressEvent() {
    if (!pages_) {
        return;
    }
    pages_->SetFolder(ToStdString(main_->FolderText()));
    // Read before PressEvent moves the page on, to tell whether this press is the continue button
    // of a failure-details page.
    const bool continuing = pages_->State().eventCaption == "続行(&C)";
    const MainPages::Action action = pages_->PressEvent();
    main_->Render(pages_->State());
    if (continuing && continued_) {
        // Moved out and reset before the call, so the continuation can store a new one through
        // ShowFailureDetails without it being wiped afterwards.
        auto continued = std::move(continued_);
        continued_ = nullptr;
        continued();
        return;
    }
    // The run_ check keeps a repeated press from starting a second install; uninstallRun_ does the
    // same below.
    if (action == MainPages::Action::StartInstall && !run_) {
        RunOptions options;
        options.folderText = ToStdString(main_->FolderText());
        options.autoOverwrite = main_->OverwriteChecked();
        const ShortcutBoxes boxes = main_->ShortcutChecked();
        options.desktop = boxes.desktop;
        options.startMenu = boxes.startMenu;
        options.startup = boxes.startup;
        options.sendTo = boxes.sendTo;
        pages_->SetRunning();
        main_->Render(pages_->State());
        run_ = std::make_unique<InstallRun>(host_, scheduler_, *this, session_, options);
        run_->Start();
    }
    if (action == MainPages::Action::StartUninstall && !uninstallRun_) {
        StartUninstall();
    }
}

void SetupController::StartUninstall() {
    const MainWindowState& state = pages_->State();
    const ShortcutBoxes boxes = main_->ShortcutChecked();
    UninstallOptions options;
    options.folderText = ToStdString(main_->FolderText());
    // In delete-all mode the desktop box means delete everything, otherwise INI files, and the
    // start-menu box means GID files: delete-all mode with the desktop box checked gives deleteAll
    // only, whatever the start-menu box says.
    options.deleteAll = state.deleteAllMode && boxes.desktop;
    options.iniFiles = !state.deleteAllMode && boxes.desktop;
    options.gidFiles = !state.deleteAllMode && boxes.startMenu;
    pages_->SetRunning();
    main_->Render(pages_->State());
    uninstallRun_ = std::make_unique<UninstallRun>(host_, scheduler_, *this, session_, options);
    uninstallRun_->Start();
}

void SetupController::GuardClose(std::function<void()> close) {
    // With no pages, or when the pages need no confirmation given runEnded_, the window closes and
    // the program ends at once.
    if (!pages_ || !pages_->CloseNeedsConfirmation(runEnded_)) {
        close();
        EndProgram();
        return;
    }
    Ask({"終了確認", "セットアップ・アンセットアップは終了していません．\n終了してもよろしいですか？",
         Buttons::YesNo, Icon::Question},
        [this, close = std::move(close)](Answer answer) {
            // Any answer but Yes leaves the window open and the program running.
            if (answer == Answer::Yes) {
                close();
                EndProgram();
            }
        });
}

void SetupController::EndProgram() {
    // GuardClose and RunEnded both reach this; the flag makes later calls no-ops, so clean-up and
    // Finished happen once.
    if (ended_) {
        return;
    }
    ended_ = true;
    status_->CloseNow();
    session_.RemoveWorkFolders();
    if (uninstallRun_) {
        host_.TidyUp();
    }
    // With a restart pending, Finished is emitted from AskForRestart only after its boxes are
    // answered.
    if (run_ && run_->RestartNeeded()) {
        AskForRestart();
        return;
    }
    back_->close();
    emit Finished();
}

void SetupController::AskForRestart() {
    // Both paths close the background window and emit Finished; when OfferRestart returns false, a
    // warning box comes first and the program ends once it is answered.
    const auto restart = [this] {
        if (!host_.OfferRestart()) {
            Ask({"警告", "Windowsを再起動すると，セットアップは完了します．", Buttons::Ok, Icon::Warning},
                [this](Answer) {
                    back_->close();
                    emit Finished();
                });
            return;
        }
        back_->close();
        emit Finished();
    };
    // Reached only with run_ set and a restart needed; the locked-files note is answered before
    // the restart is offered.
    if (run_->FilesLocked()) {
        Ask({"情報",
             "ファイルのコピー時に，いくつかのファイルがロックされていました．\n"
             "これらのファイルは，Windowsの再起動時に更新されます．",
             Buttons::Ok, Icon::Information},
            [restart](Answer) { restart(); });
        return;
    }
    restart();
}

QWidget* SetupController::FrontWindow() {
    // Message boxes are parented to the topmost visible window: the status window during a run,
    // then the main window, then the background.
    if (status_->isVisible()) {
        return status_.get();
    }
    if (main_->isVisible()) {
        return main_.get();
    }
    return back_.get();
}

void SetupController::Ask(const Message& message, std::function<void(Answer)> answered) {
    OpenMessageBox(FrontWindow(), message, std::move(answered));
}

void SetupController::SetMainWindowVisible(bool visible) {
    if (visible) {
        ShowCentred(*main_);
    } else {
        main_->hide();
    }
}

void SetupController::SetStatusWindowVisible(bool visible) {
    if (visible) {
        ShowCentred(*status_);
    } else {
        status_->hide();
    }
}

void SetupController::SetStatusMessage(const std::string& text) {
    status_->SetMessage(ToQString(text));
}

void SetupController::SetProgressVisible(bool visible) {
    status_->SetProgressVisible(visible);
}

void SetupController::SetProgress(int percent, const std::string& text) {
    status_->SetProgress(percent, ToQString(text));
}

void SetupController::SetAbortEnabled(bool enabled) {
    status_->SetAbortEnabled(enabled);
}

void SetupController::ShowFailureDetails(const std::string& title, const std::string& text,
                                         std::function<void()> continued) {
    // Kept for PressEvent, which calls it when the details page's continue button is pressed; an
    // earlier continuation is replaced.
    continued_ = std::move(continued);
    pages_->ShowFailureDetails(title, text);
    main_->Render(pages_->State());
    ShowCentred(*main_);
}

void SetupController::RunEnded(RunOutcome) {
    // Set before the windows close, so any close check from here on treats the run as ended; the
    // outcome itself is unused.
    runEnded_ = true;
    status_->CloseNow();
    main_->CloseNow();
    EndProgram();
}

}  // namespace zephron::setup
