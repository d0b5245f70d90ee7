/*
 * Runs the installer on a console. Run starts the session, presses through the pages, starts the
 * chosen run and then drives it with RunSteps. The driver is both the run's InstallUi and its
 * Scheduler: After queues steps on a virtual clock, questions are answered from the input stream
 * or by fixed rules, and RunEnded records the outcome that stops the loop and sets the exit code.
 * Window calls with no console meaning do nothing.
 */
#include "setup/windows/console_driver.h"

#include <chrono>
#include <istream>
#include <memory>
#include <ostream>
#include <thread>

#include "setup/model/install_run.h"
#include "setup/model/main_pages.h"
#include "setup/model/setup_session.h"
#include "setup/model/uninstall_run.h"

namespace zephron::setup {

ConsoleDriver::ConsoleDriver(Host& host, std::ostream& out, std::istream& in, ConsoleOptions options)
    : host_(host), out_(out), in_(in), options_(std::move(options)) {}

int ConsoleDriver::Run(const std::string& sourceFolder, const std::vector<std::string>& arguments) {
    SetupSession session(host_, sourceFolder, arguments);
    session.Start();
    if (session.Fatal()) {
        // A failed start is reported, the work folders are removed and 1 is returned before any
        // page is shown.
        out_ << "致命的エラー\n" << session.FatalMessage() << "\n";
        session.RemoveWorkFolders();
        return 1;
    }
    out_ << session.Title() << "\n" << session.StartMessage();
    MainPages pages(session);
    // The welcome, licence and read-me pages lead to the main view, whose press starts the run.
    MainPages::Action action = MainPages::Action::None;
    // At most eight presses: the loop stops as soon as a press yields an action, and if none does,
    // the branch below returns 2.
    for (int page = 0; page < 8 && action == MainPages::Action::None; ++page) {
        const MainWindowState& state = pages.State();
        if (state.view == MainView::Readme && !state.readmeText.empty()) {
            out_ << "【" << state.readmeTitle << "】\n" << state.readmeText << "\n";
            if (!options_.unattended) {
                out_ << "Enter で続けます．";
                std::string line;
                std::getline(in_, line);
            }
        }
        // The folder option replaces the proposed folder just before the main view's press starts
        // the run.
        if (state.view == MainView::Main && options_.folder) {
            pages.SetFolder(*options_.folder);
        }
        action = pages.PressEvent();
    }
    const MainWindowState& state = pages.State();
    std::unique_ptr<InstallRun> install;
    std::unique_ptr<UninstallRun> uninstall;
    if (action == MainPages::Action::StartInstall) {
        RunOptions run;
        // The options come from the pages' state, not from any window; autoOverwrite is not set
        // here.
        run.folderText = state.folder;
        run.desktop = state.shortcutEnabled.desktop;
        run.startMenu = state.shortcutEnabled.startMenu;
        run.startup = state.shortcutEnabled.startup;
        run.sendTo = state.shortcutEnabled.sendTo;
        pages.SetRunning();
        out_ << "セットアップフォルダ: " << run.folderText << "\n";
        install = std::make_unique<InstallRun>(host_, *this, *this, session, run);
        install->Start();
    } else if (action == MainPages::Action::StartUninstall) {
        UninstallOptions run;
        run.folderText = state.folder;
        // The same box mapping as the graphical uninstall: in delete-all mode the desktop box
        // means delete all, otherwise INI files, and the start-menu box means GID files.
        run.deleteAll = state.deleteAllMode && state.boxChecked.desktop;
        run.iniFiles = !state.deleteAllMode && state.boxChecked.desktop;
        run.gidFiles = !state.deleteAllMode && state.boxChecked.startMenu;
        pages.SetRunning();
        uninstall = std::make_unique<UninstallRun>(host_, *this, *this, session, run);
        uninstall->Start();
    } else {
        session.RemoveWorkFolders();
        return 2;
    }
    RunSteps();
    session.RemoveWorkFolders();
    if (uninstall) {
        host_.TidyUp();
    }
    if (install && install->RestartNeeded()) {
        // Unattended, nobody is asked to restart: the files wait for the next one.
        if (options_.unattended || !host_.OfferRestart()) {
            // Also printed when the restart dialog is declined or cannot be shown.
            out_ << "Windowsを再起動すると，セットアップは完了します．\n";
        }
    }
    // An outcome other than Completed, or none at all when the steps ran out first, gives 2.
    return outcome_ == RunOutcome::Completed ? 0 : 2;
}

void ConsoleDriver::RunSteps() {
    while (!outcome_ && !steps_.empty()) {
        // Steps are keyed by due time, then by scheduling order, so equal due times run in the
        // order they were queued; the entry is removed before its step runs, and the step may
        // queue more.
        const auto next = steps_.begin();
        const std::int64_t due = next->first.first;
        std::function<void()> step = std::move(next->second);
        steps_.erase(next);
        // The pauses are there for a person to read along; unattended they take no time.
        if (!options_.unattended && due > now_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(due - now_));
        }
        // The clock only moves forward: a step due at 500 while now_ is 0 sleeps 500 ms when
        // interactive, then now_ becomes 500 and steps it queues with After(0) are due at 500.
        now_ = std::max(now_, due);
        step();
    }
}

void ConsoleDriver::After(int milliseconds, std::function<void()> step) {
    // Negative delays count as zero; the sequence number keeps steps with the same due time apart
    // in the map.
    steps_.emplace(std::make_pair(now_ + std::max(milliseconds, 0), sequence_++), std::move(step));
}

Answer ConsoleDriver::Choose(const Message& message) {
    if (options_.unattended) {
        // Confirmations go ahead; files other programs may share are kept.
        switch (message.buttons) {
            case Buttons::Ok:
                return Answer::Ok;
            case Buttons::OkCancel:
                return Answer::Ok;
            case Buttons::YesNo:
                return Answer::Yes;
            case Buttons::DeleteOrKeep:
                return Answer::KeepAll;
        }
        return Answer::Ok;
    }
    // Interactive prompts repeat until a line gives an answer the buttons allow.
    for (;;) {
        switch (message.buttons) {
            case Buttons::Ok:
                out_ << "[Enter] ";
                break;
            case Buttons::OkCancel:
                out_ << "OK=o / キャンセル=c: ";
                break;
            case Buttons::YesNo:
                out_ << "はい=y / いいえ=n: ";
                break;
            case Buttons::DeleteOrKeep:
                out_ << "はい=y / いいえ=n / すべて削除=d / すべて保存=a: ";
                break;
        }
        std::string line;
        // The fallback answers apply only when the input stream has ended or failed.
        if (!std::getline(in_, line)) {
            // No more input: the safe answer (No preselected, Cancel, keep).
            return message.buttons == Buttons::Ok         ? Answer::Ok
                   : message.buttons == Buttons::OkCancel ? Answer::Cancel
                   : message.buttons == Buttons::YesNo    ? Answer::No
                                                          : Answer::KeepAll;
        }
        // Only the first character of the line counts; an empty line gives none, which only the Ok
        // kind accepts.
        const char c = line.empty() ? '\0' : line.front();
        if (message.buttons == Buttons::Ok) {
            return Answer::Ok;
        }
        if (message.buttons == Buttons::OkCancel && (c == 'o' || c == 'c')) {
            return c == 'o' ? Answer::Ok : Answer::Cancel;
        }
        if (c == 'y') {
            return Answer::Yes;
        }
        if (c == 'n') {
            return Answer::No;
        }
        if (message.buttons == Buttons::DeleteOrKeep && (c == 'd' || c == 'a')) {
            return c == 'd' ? Answer::DeleteAll : Answer::KeepAll;
        }
    }
}

void ConsoleDriver::Ask(const Message& message, std::function<void(Answer)> answered) {
    out_ << "〔" << message.title << "〕\n" << message.text << "\n";
    // The answer is chosen here, synchronously, and delivered by a step queued at the current
    // time, after the steps already due then.
    const Answer answer = Choose(message);
    // Answered as a step of its own, as a message box answers after Ask has returned.
    After(0, [answered = std::move(answered), answer] { answered(answer); });
}

void ConsoleDriver::SetMainWindowVisible(bool) {}

void ConsoleDriver::SetStatusWindowVisible(bool) {}

void ConsoleDriver::SetStatusMessage(const std::string& text) {
    out_ << text << "\n";
}

void ConsoleDriver::SetProgressVisible(bool) {}

void ConsoleDriver::SetProgress(int percent, const std::string&) {
    // Printed only when the tens digit changes: from the initial -1, percents 0 to 9 share the
    // quotient 0 and print nothing, 10 prints, 15 does not, 20 does.
    if (percent / 10 != lastPercent_ / 10) {
        out_ << percent << "%\n";
    }
    lastPercent_ = percent;
}

void ConsoleDriver::SetAbortEnabled(bool) {}

void ConsoleDriver::ShowFailureDetails(const std::string& title, const std::string& text,
                                       std::function<void()> continued) {
    out_ << "【" << title << "】\n" << text << "\n";
    // Nobody is asked to continue: the run resumes as the next queued step.
    After(0, std::move(continued));
}

void ConsoleDriver::RunEnded(RunOutcome outcome) {
    // Setting the outcome ends RunSteps' loop after the current step returns.
    outcome_ = outcome;
}

}  // namespace zephron::setup
