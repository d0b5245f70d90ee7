/*
 * Gathers what the installer's main window needs at its first activation: the system folders, the
 * run mode, a private work folder holding a copy of the script, the titles, the proposed install
 * folder, the shortcut boxes and the start message. Start runs the private steps once, in a fixed
 * order, because each step reads what the one before it stored. MakeWorkFolder needs mode_, and
 * the later steps read script_, which MakeWorkFolder parses from the copy. Fatal problems are
 * added to fatalText_ rather than stopping at once, so FatalMessage can list them all. After a
 * fatal problem Start stops, and the titles and speed keep their member defaults.
 */
#include "setup/model/setup_session.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "setup/model/file_io.h"
#include "setup/model/paths.h"
#include "setup/model/text_util.h"

namespace zephron::setup {

// Only the first argument is looked at, so an empty list always gives Setup.
SetupMode ModeFromArguments(const std::vector<std::string>& arguments) {
    if (!arguments.empty() && FileNamePart(arguments.front()) == "UNSETUP.INI") {
        return SetupMode::Unsetup;
    }
    return SetupMode::Setup;
}

std::string InstallerVersionText() {
    return "1.00(Build:0001)";
}

SetupSession::SetupSession(Host& host, std::string sourceFolder, std::vector<std::string> arguments)
    : host_(host), sourceFolder_(WithTrailingSeparator(sourceFolder)), arguments_(std::move(arguments)) {}

void SetupSession::Start() {
    // A second call does nothing, so the work folder is made and the script is copied only once.
    if (started_) {
        return;
    }
    started_ = true;
    FindFolders();
    // The mode has to be known before MakeWorkFolder, which uses it to choose the file to copy and
    // the name of the copy.
    mode_ = ModeFromArguments(arguments_);
    MakeWorkFolder();
    // Both FindFolders and MakeWorkFolder can add fatal text. If either did, the steps that read
    // the script are skipped.
    if (Fatal()) {
        return;
    }
    ReadTitles();
    ProposeFolder();
    if (mode_ == SetupMode::Setup) {
        EnableOptions();
    }
    ComposeStartMessage();
}

std::string SetupSession::FatalMessage() const {
    if (fatalText_.empty()) {
        return {};
    }
    return fatalText_ + "\n" + "セットアップ・アンセットアップ(アンインストール)は続行できません．";
}

// A missing Windows or System folder is fatal, but every other folder is still copied. Any other
// folder left empty is not treated as an error here.
void SetupSession::FindFolders() {
    const SystemFolders system = host_.Folders();
    if (system.windows.empty()) {
        fatalText_ += "【致命的エラー  →  Windowsフォルダ取得失敗】\n";
    }
    if (system.system.empty()) {
        fatalText_ += "【致命的エラー  →  WindowsSystemフォルダ取得失敗】\n";
    }
    folders_.windows = system.windows;
    folders_.system = system.system;
    folders_.programFiles = system.programFiles;
    // With no temporary folder, the program's own folder takes its place, so the VSTMP work
    // folders are made beside the program.
    folders_.temporary = system.temporary.empty() ? sourceFolder_ : system.temporary;
    folders_.bootRoot = system.bootRoot;
    folders_.programDriveRoot = host_.DriveRoot(sourceFolder_);
    folders_.startMenu = system.startMenu;
    folders_.programs = system.programs;
    folders_.desktop = system.desktop;
    folders_.startup = system.startup;
    folders_.sendTo = system.sendTo;
    // Without common folders, each common field takes its per-user counterpart, so later code can
    // use the common fields without a separate case.
    folders_.commonStartMenu = system.hasCommonFolders ? system.commonStartMenu : system.startMenu;
    folders_.commonPrograms = system.hasCommonFolders ? system.commonPrograms : system.programs;
    folders_.commonDesktop = system.hasCommonFolders ? system.commonDesktop : system.desktop;
    folders_.commonStartup = system.hasCommonFolders ? system.commonStartup : system.startup;
}

// Tries VSTMP1 to VSTMP99 in the temporary folder, skipping any name already used by a folder or a
// file.
void SetupSession::MakeWorkFolder() {
    for (int n = 1; n <= 99; ++n) {
        const std::string candidate = folders_.temporary + "VSTMP" + std::to_string(n);
        if (host_.FolderExists(candidate) || host_.FileExists(candidate)) {
            continue;
        }
        // Made exclusively: a folder another run made a moment ago is left to it.
        const FileResult made = host_.CreatePrivateFolder(candidate);
        // Another run created the folder between the check and the creation, so the search moves
        // on to the next number.
        if (made.error == FileError::AlreadyExists) {
            continue;
        }
        // Any other failure ends the search with workFolder_ still empty, which leads to the fatal
        // text below. The same happens when all 99 names are taken.
        if (made.Ok()) {
            workFolder_ = WithTrailingSeparator(candidate);
        }
        break;
    }
    const bool uninstalling = mode_ == SetupMode::Unsetup;
    // front() cannot be reached with no arguments, because Unsetup mode requires a first argument
    // whose name is UNSETUP.INI. In that mode the log named on the command line is the file
    // copied.
    const std::string source = uninstalling ? arguments_.front() : sourceFolder_ + "SETUP.INI";
    const std::string copy = workFolder_ + (uninstalling ? "UNSETUP.INI" : "SETUP.INI");
    std::optional<std::string> text;
    // Without a work folder nothing is copied. The script is always read from the copy, never from
    // the source.
    if (!workFolder_.empty() && host_.CopyFile(source, copy).Ok()) {
        text = ReadWholeFile(copy);
    }
    // The script stays empty, so Start stops before any Get runs on it.
    if (!text) {
        fatalText_ += "【致命的エラー  →  iniファイル読み込み失敗】\n";
        return;
    }
    script_ = ProfileFile::Parse(*text);
}

void SetupSession::ReadTitles() {
    titleLine1_ = script_.Get("Title", "CopyRight1");
    titleLine2_ = script_.Get("Title", "CopyRight2");
    // The two default lines are used only when both are empty. If just one is set, the other stays
    // empty.
    if (titleLine1_.empty() && titleLine2_.empty()) {
        titleLine1_ = "Ventrel Professional";
        titleLine2_ = "汎用32Bitセットアッププログラム";
    }
    const std::string setupTitle = script_.Get("Title", "Setup", "Ventrel");
    // The uninstall title falls back to the setup title, which itself falls back to "Ventrel".
    title_ = mode_ == SetupMode::Setup ? setupTitle : script_.Get("Title", "UnSetup", setupTitle);
    const std::optional<std::string> speed = script_.Find("Extend", "SetupSpeed");
    if (speed) {
        // Read as the profile functions read numbers: the leading digits, 0 when there are none.
        const long value = std::strtol(speed->c_str(), nullptr, 10);
        // Values below 1 become 1, and values too large for int are capped. For example, "250ms"
        // gives 250, and "fast" gives 0 and then 1. Without the key, the member default of 400
        // stays.
        setupSpeed_ =
            value < 1 ? 1 : static_cast<int>(std::min<long>(value, std::numeric_limits<int>::max()));
    }
    // Only the exact text "False" turns the options off. "false" or "0" leave them on.
    optionsEnabled_ = script_.Get("Extend", "Enabled") != "False";
}

// In setup mode each later source overrides the earlier one: the script's default "(Prg)\", then
// the folder recorded for the program ID in VENTREL.INI, then a non-empty registry value.
void SetupSession::ProposeFolder() {
    std::string folder;
    if (mode_ == SetupMode::Setup) {
        folder = script_.Get("DefaultFolder", "Folder", "(Prg)\\");
        const std::string id = script_.Get("ProgramID", "ID");
        if (!id.empty()) {
            if (std::optional<std::string> text = ReadWholeFile(VentrelIniPath())) {
                const std::string earlier = ProfileFile::Parse(*text).Get(id, "Folder");
                if (!earlier.empty()) {
                    folder = earlier;
                }
            }
        }
        // The text has the form "key,value name". Without a comma there is no registry lookup, and
        // the value name is everything after the first comma.
        const std::string refer = script_.Get("DefaultFolder", "ReferRegistry");
        const std::size_t comma = refer.find(',');
        if (comma != std::string::npos) {
            const RegistryKeyText key = ParseRegistryKeyText(refer.substr(0, comma));
            const std::optional<std::string> value =
                host_.SystemRegistry().ReadString(key.root, key.path, refer.substr(comma + 1));
            if (value && !value->empty()) {
                folder = *value;
            }
        }
    } else {
        // Uninstalling, the folder is the one the log recorded when it was written.
        folder = script_.Get("SetupFolder", "Folder");
    }
    // Macros are expanded against folders_, so FindFolders must already have run.
    proposedFolder_ = WithTrailingSeparator(ExpandPath(folder, folders_));
}

void SetupSession::EnableOptions() {
    if (!optionsEnabled_) {
        return;
    }
    // A box is enabled when any shortcut name holds its marker, for example "Dsk)". The search is
    // case-sensitive, and with options off all four boxes stay false.
    for (const std::string& name : script_.NumberedList("ShortCut", "Name")) {
        shortcutBoxes_.desktop |= name.find("Dsk)") != std::string::npos;
        shortcutBoxes_.startMenu |= name.find("Sta)") != std::string::npos;
        shortcutBoxes_.startup |= name.find("Sup)") != std::string::npos;
        shortcutBoxes_.sendTo |= name.find("Sen)") != std::string::npos;
    }
}

void SetupSession::ComposeStartMessage() {
    if (mode_ == SetupMode::Unsetup) {
        startMessage_ =
            "アンセットアップ(アンインストール)を行います．\n\n"
            "開始するには，「アンセットアップ開始(S)」を選択してください．\n";
        return;
    }
    bool any = false;
    // Each of Message1 to Message5 adds one line, with empty ones as blank lines, so gaps inside
    // the message are kept.
    for (int n = 1; n <= 5; ++n) {
        const std::string line = script_.Get("TopMessage", "Message" + std::to_string(n));
        any |= !line.empty();
        startMessage_ += line + "\n";
    }
    // The fallback replaces the five blank lines only when all of them were empty.
    if (!any) {
        startMessage_ = "セットアップを行います．\n";
    }
}

std::string SetupSession::WelcomeText() const {
    // The program name appears twice in the text. An empty value leaves both places blank.
    const std::string program = script_.Get("Title", "Program");
    return "　" + program +
           " セットアッププログラムへようこそ．このセットアッププログラムは，あなたのコンピュータに " +
           program + " をセットアップします．\n\n" +
           "　セットアップを開始する前に，必ず，すべてのWindowsプログラムを終了させてください．\n\n" +
           "　「セットアップ終了(E)"
           "」を選択すると，セットアッププログラムを終了します．セットアップを続行する場合は，"
           "「セットアップ続行(C)」を選択してください．";
}

// Every existing VSTMP1 to VSTMP99 folder is removed, not only workFolder_. Names held by plain
// files are left alone.
void SetupSession::RemoveWorkFolders() {
    for (int n = 1; n <= 99; ++n) {
        const std::string candidate = folders_.temporary + "VSTMP" + std::to_string(n);
        if (host_.FolderExists(candidate)) {
            host_.RemoveFolderTree(candidate);
        }
    }
}

}  // namespace zephron::setup
