/*
 * Holds the main window's state and moves it through the welcome, licence, read-me and main pages
 * as the event button is pressed. The constructor picks the start from the session: a fatal
 * message, the uninstall options, or the welcome page. PressEvent reads the caption the last page
 * set, so each Show method sets its captions together with page_, which records how far the
 * sequence has come.
 */
#include "setup/model/main_pages.h"

#include "setup/model/file_io.h"

#include <utility>

namespace zephron::setup {
namespace {

ScrollBars ScrollBarsFromText(const std::string& text) {
    // Only these two exact texts are recognised; "ssVertical" and any other text give the vertical
    // bar.
    if (text == "ssHorizontal") {
        return ScrollBars::Horizontal;
    }
    if (text == "ssBoth") {
        return ScrollBars::Both;
    }
    return ScrollBars::Vertical;
}

}  // namespace

UninstallChoice ParseUninstallOption(const std::string& value) {
    UninstallChoice choice;
    if (value == "DeleteAll") {
        choice.deleteAllMode = true;
        choice.checked.desktop = true;
        return choice;
    }
    // The flags sit at every second character, as in "1,0,1,0", which checks the first and third
    // boxes; a short text leaves the missing boxes unchecked.
    const auto flag = [&value](std::size_t at) { return value.size() > at && value[at] == '1'; };
    choice.checked = {flag(0), flag(2), flag(4), flag(6)};
    return choice;
}

std::string TextPageContent(std::string start, bool cut) {
    if (!cut) {
        return start;
    }
    // Never in the middle of a character: the cut falls after the last line break.
    const std::size_t lineEnd = start.rfind('\n');
    // With no line break at all, the whole start is kept and the note is added after it.
    if (lineEnd != std::string::npos) {
        start.resize(lineEnd + 1);
    }
    return start + kTextPageCutNote;
}

MainPages::MainPages(const SetupSession& session) : session_(session) {
    state_.message = session.StartMessage();
    state_.folder = session.ProposedFolder();
    // The event button keeps its default disabled state, so a press does nothing; the "終了(&E)"
    // caption lets the window close without confirmation.
    if (session.Fatal()) {
        state_.message = session.FatalMessage();
        state_.view = MainView::Main;
        state_.eventCaption = "セットアップ開始(&S)";
        state_.endCaption = "終了(&E)";
        state_.endEnabled = true;
        return;
    }
    if (session.Mode() == SetupMode::Unsetup) {
        const UninstallChoice choice =
            ParseUninstallOption(session.Script().Get("UnSetupOption", "CheckBox", "0,0,0,0"));
        state_.uninstall = true;
        state_.deleteAllMode = choice.deleteAllMode;
        state_.boxChecked = choice.checked;
        // The first box is always offered, the second only outside delete-all mode.
        state_.shortcutEnabled = {true, !choice.deleteAllMode, false, false};
        state_.view = MainView::Main;
        state_.eventEnabled = true;
        state_.eventCaption = "アンセットアップ開始(&S)";
        state_.endCaption = "アンセットアップ終了(&E)";
        state_.endEnabled = true;
        return;
    }
    state_.folderEnabled = session.OptionsEnabled();
    state_.overwriteEnabled = session.OptionsEnabled();
    state_.shortcutEnabled = session.EnabledShortcutBoxes();
    ShowWelcome();
}

void MainPages::ShowWelcome() {
    page_ = 0;
    state_.view = MainView::Title;
    state_.titleMessage = session_.WelcomeText();
    state_.eventCaption = "セットアップ続行(&C)";
    state_.eventEnabled = true;
    state_.endCaption = "セットアップ終了(&E)";
    state_.endEnabled = true;
}

bool MainPages::ShowTextPage(const TextPage& page) {
    const std::string file = session_.Script().Get(page.section, "File");
    std::optional<FileStart> text;
    // A section that names no file, or a file that cannot be read, leaves the state as it was, and
    // the caller moves on to the next page.
    if (!file.empty()) {
        text = ReadFileStart(session_.SourceFolder() + file, kTextPageLimit);
    }
    if (!text) {
        return false;
    }
    // Recording the page number makes the next press skip past this page.
    page_ = page.number;
    state_.view = MainView::Readme;
    state_.readmeTitle = page.title;
    state_.readmeText = TextPageContent(std::move(text->text), text->cut);
    ++state_.readmeRevision;
    state_.readmeSilver = page.silver;
    state_.readmeScrollBars =
        ScrollBarsFromText(session_.Script().Get(page.section, "ScrollBars", "ssVertical"));
    state_.eventCaption = page.eventCaption;
    state_.endCaption = page.endCaption;
    return true;
}

bool MainPages::ShowLicence() {
    return ShowTextPage({"EULA", 1, "使用許諾契約書", true, "同意する(&A)", "同意しない(&N)"});
}

bool MainPages::ShowReadme() {
    return ShowTextPage({"Readme", 2, session_.Script().Get("Readme", "Title"), false, "セットアップ続行(&C)",
                         "セットアップ終了(&E)"});
}

void MainPages::ShowMainView() {
    page_ = 3;
    state_.view = MainView::Main;
    state_.eventCaption = "セットアップ開始(&S)";
    state_.endCaption = "セットアップ終了(&E)";
}

MainPages::Action MainPages::PressEvent() {
    if (!state_.eventEnabled) {
        return Action::None;
    }
    const std::string caption = state_.eventCaption;
    if (caption == "セットアップ開始(&S)") {
        return Action::StartInstall;
    }
    if (caption == "アンセットアップ開始(&S)") {
        return Action::StartUninstall;
    }
    // Pressed on the failure view, the button only disables itself and reports no action.
    if (caption == "続行(&C)") {
        state_.eventEnabled = false;
        return Action::None;
    }
    // The pages in order, each skipped when its file is missing.
    if (page_ < 1 && ShowLicence()) {
        return Action::None;
    }
    if (page_ < 2 && ShowReadme()) {
        return Action::None;
    }
    ShowMainView();
    return Action::None;
}

bool MainPages::CloseNeedsConfirmation(bool runEnded) const {
    // No confirmation once the run has ended, on the licence page (whose end button declines) or
    // after a fatal start.
    return !runEnded && state_.endCaption != "同意しない(&N)" && state_.endCaption != "終了(&E)";
}

void MainPages::ShowFailureDetails(const std::string& title, const std::string& text) {
    state_.view = MainView::Readme;
    state_.readmeTitle = title;
    state_.readmeText = text;
    ++state_.readmeRevision;
    state_.readmeSilver = false;
    state_.readmeScrollBars = ScrollBars::Vertical;
    state_.eventCaption = "続行(&C)";
    state_.eventEnabled = true;
}

void MainPages::SetRunning() {
    state_.eventEnabled = false;
    state_.endEnabled = false;
    // An uninstall cannot be abandoned once started: its end button goes.
    state_.endVisible = !state_.uninstall;
    state_.folderEnabled = false;
    state_.overwriteEnabled = false;
    // All four shortcut boxes become disabled.
    state_.shortcutEnabled = {};
}

}  // namespace zephron::setup
