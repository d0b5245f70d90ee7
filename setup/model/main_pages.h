// What the main window (frmMain) shows, page by page, and what its two buttons do. The Qt
// window renders this state and forwards the presses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "setup/model/setup_session.h"

namespace zephron::setup {

enum class MainView { Title, Readme, Main };
enum class ScrollBars { Vertical, Horizontal, Both };

struct MainWindowState {
    MainView view = MainView::Main;
    std::string titleMessage;  // lblTitleMessage of the welcome panel
    std::string readmeTitle;
    std::string readmeText;
    // Raised whenever readmeText changes, so that a window compares a number, not the text.
    std::uint64_t readmeRevision = 0;
    bool readmeSilver = false;
    ScrollBars readmeScrollBars = ScrollBars::Vertical;
    std::string message;  // lblMessage
    std::string folder;   // txtFolder
    bool folderEnabled = false;
    bool overwriteEnabled = false;
    ShortcutBoxes shortcutEnabled;
    std::string eventCaption;
    bool eventEnabled = false;
    std::string endCaption = "セットアップ終了(&E)";
    bool endEnabled = false;
    bool endVisible = true;
    // Uninstalling: the option frame offers files to delete beyond those copied, either the one
    // delete-all box or the "*.INI" and "*.GID" boxes (the third and fourth do nothing).
    bool uninstall = false;
    bool deleteAllMode = false;
    ShortcutBoxes boxChecked;
};

// The uninstall options of the log's [UnSetupOption] CheckBox ("DeleteAll" or four flags).
struct UninstallChoice {
    bool deleteAllMode = false;
    ShortcutBoxes checked;
};
UninstallChoice ParseUninstallOption(const std::string& value);

// A licence or read-me is text for a person: what is shown of it is bounded, and a cut text
// ends in a note that says so.
inline constexpr std::size_t kTextPageLimit = 4 * 1024 * 1024;
inline constexpr const char* kTextPageCutNote =
    "\n\n（ファイルが大きすぎるため，先頭の 4MB だけを表示しています．全文はファイルを直接ご覧ください．）";
// The text of a page from the start of its file: cut after the last whole line.
std::string TextPageContent(std::string start, bool cut);

class MainPages {
  public:
    enum class Action { None, StartInstall, StartUninstall };

    // Reads the session after its Start() and sets up the first page.
    explicit MainPages(const SetupSession& session);

    const MainWindowState& State() const { return state_; }
    void SetFolder(const std::string& folder) { state_.folder = folder; }

    // btnEvent, dispatched on its caption at the moment of the press.
    Action PressEvent();
    // True when closing the main window must first be confirmed.
    bool CloseNeedsConfirmation(bool runEnded) const;
    // The failure view of a finished run: read-me view with "続行(&C)".
    void ShowFailureDetails(const std::string& title, const std::string& text);
    void SetRunning();

  private:
    // The licence and read-me pages: a text file of the distribution folder in the read-me view.
    struct TextPage {
        const char* section;
        int number;
        std::string title;
        bool silver;
        const char* eventCaption;
        const char* endCaption;
    };
    bool ShowTextPage(const TextPage& page);
    void ShowWelcome();
    bool ShowLicence();
    bool ShowReadme();
    void ShowMainView();

    const SetupSession& session_;
    MainWindowState state_;
    int page_ = 0;  // 0 welcome, 1 licence, 2 read-me, 3 main view
};

}  // namespace zephron::setup
