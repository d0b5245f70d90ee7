// The installer's start: run mode, system folders, the work folder with its copy of the
// script, the titles, the proposed folder and the start message, as the main window needs them
// at its first activation.
#pragma once

#include <string>
#include <vector>

#include "setup/model/host.h"
#include "setup/model/macros.h"
#include "setup/model/profile_file.h"

namespace zephron::setup {

enum class SetupMode { Setup, Unsetup };

// "UNSETUP" exactly when the file-name part of the first argument is "UNSETUP.INI" (case counts).
SetupMode ModeFromArguments(const std::vector<std::string>& arguments);

// The installer's version text: "1.00(Build:0001)".
std::string InstallerVersionText();

struct ShortcutBoxes {
    bool desktop = false;
    bool startMenu = false;
    bool startup = false;
    bool sendTo = false;
};

class SetupSession {
  public:
    // `sourceFolder` is the folder of the running program; `arguments` the command line without
    // the program itself.
    SetupSession(Host& host, std::string sourceFolder, std::vector<std::string> arguments);

    // Everything the first activation of the main window does before the pages; runs once.
    void Start();

    SetupMode Mode() const { return mode_; }
    bool Fatal() const { return !fatalText_.empty(); }
    // The fatal texts followed by the line that the run cannot go on; empty when all is well.
    std::string FatalMessage() const;

    const MacroFolders& Folders() const { return folders_; }
    MacroFolders& Folders() { return folders_; }
    const std::string& SourceFolder() const { return sourceFolder_; }
    const std::string& WorkFolder() const { return workFolder_; }
    // The script ("SETUP.INI") or, uninstalling, the log, as read from the work folder.
    const ProfileFile& Script() const { return script_; }

    const std::string& Title() const { return title_; }
    const std::string& TitleLine1() const { return titleLine1_; }
    const std::string& TitleLine2() const { return titleLine2_; }
    int SetupSpeed() const { return setupSpeed_; }
    bool OptionsEnabled() const { return optionsEnabled_; }
    const ShortcutBoxes& EnabledShortcutBoxes() const { return shortcutBoxes_; }
    const std::string& ProposedFolder() const { return proposedFolder_; }
    const std::string& StartMessage() const { return startMessage_; }
    // The welcome text of the title panel.
    std::string WelcomeText() const;
    std::string VentrelIniPath() const { return folders_.windows + "VENTREL.INI"; }

    // At program end: every work folder VSTMP1 to VSTMP99 in the temporary folder is removed.
    void RemoveWorkFolders();

  private:
    void FindFolders();
    void MakeWorkFolder();
    void ReadTitles();
    void ProposeFolder();
    void EnableOptions();
    void ComposeStartMessage();

    Host& host_;
    std::string sourceFolder_;
    std::vector<std::string> arguments_;
    bool started_ = false;
    SetupMode mode_ = SetupMode::Setup;
    std::string fatalText_;
    MacroFolders folders_;
    std::string workFolder_;
    ProfileFile script_;
    std::string title_ = "Ventrel";
    std::string titleLine1_;
    std::string titleLine2_;
    int setupSpeed_ = 400;
    bool optionsEnabled_ = true;
    ShortcutBoxes shortcutBoxes_;
    std::string proposedFolder_;
    std::string startMessage_;
};

}  // namespace zephron::setup
