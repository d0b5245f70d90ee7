/*
 * Removes an install by following the log read into the session. It runs as a Task coroutine, so
 * pauses go through the scheduler and questions wait for an answer without blocking the window
 * thread. Run checks the folder, drops the program's section from VENTREL.INI, then deletes files,
 * shortcuts, folders and registry keys, restores file associations, removes the uninstall entry
 * and the install folder, reports failures and ends. Each file or shortcut must pass MayDelete,
 * and each folder is checked with IsProtectedFolder. Failures are added to failureLog_ and counted
 * in failures_ for the closing report. alive_ is handed to every awaiter.
 */
#include "setup/model/uninstall_run.h"

#include <algorithm>
#include <utility>

#include "setup/model/file_io.h"
#include "setup/model/macros.h"
#include "setup/model/paths.h"
#include "setup/model/profile_file.h"
#include "setup/model/text_util.h"

namespace zephron::setup {
namespace {

constexpr const char* kSharedDlls = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr const char* kDeleteTitle = "ファイル削除の確認";
constexpr const char* kRefusedDeletion =
    "アンセットアップ(アンインストール)で削除してよいファイルではないため，削除しませんでした．";

// A key text of the log: its root macro counts only when the text begins with "(" and has ")"
// as its 7th character; the key path is used as it stands.
RegistryKeyText LogKeyText(const std::string& text) {
    // A text with "(" first and ")" at index 6 is parsed with its root macro. Any other text is a
    // path under the current user.
    if (text.size() >= 7 && text.front() == '(' && text[6] == ')') {
        return ParseRegistryKeyText(text, false);
    }
    return {RegistryRoot::CurrentUser, text};
}

bool IsComponent(const std::string& path) {
    // The extension may appear anywhere in the path, in any case.
    return ContainsNoCase(path, ".DLL") || ContainsNoCase(path, ".OCX");
}

}  // namespace

UninstallRun::UninstallRun(Host& host, Scheduler& scheduler, InstallUi& ui, SetupSession& session,
                           UninstallOptions options)
    : host_(host), scheduler_(scheduler), ui_(ui), session_(session), options_(std::move(options)) {}

UninstallRun::~UninstallRun() {
    // alive_ is reset in the destructor body, so it is released before any member is destroyed,
    // including task_ and the coroutine frame it holds.
    alive_.reset();
}

void UninstallRun::Start() {
    // Task suspends at its start, so nothing runs until Start resumes it. task_ owns the frame for
    // as long as this object lives.
    task_ = Run();
    task_.Start();
}

PauseAwaiter UninstallRun::Wait(int milliseconds) {
    return PauseAwaiter(scheduler_, milliseconds, alive_);
}

QuestionAwaiter UninstallRun::Ask(const Message& message) {
    return QuestionAwaiter(ui_, question_, alive_, message);
}

void UninstallRun::Fail(const std::string& head, const std::string& text) {
    // Each failure adds a head line, its text and a blank line to the report.
    failureLog_ += head + "\n" + text + "\n\n";
    ++failures_;
}

Task UninstallRun::Run() {
    // The two pattern boxes count only beside the delete-all box's absence.
    if (!options_.deleteAll) {
        if (options_.iniFiles) {
            patterns_.push_back("*.INI");
        }
        if (options_.gidFiles) {
            patterns_.push_back("*.GID");
        }
    }
    // Abort is disabled for the whole run, because no step checks for it.
    ui_.SetAbortEnabled(false);
    ui_.SetMainWindowVisible(false);
    ui_.SetStatusWindowVisible(true);
    Status("アンセットアップ(アンインストール)を行っています．．．");
    co_await Wait(session_.SetupSpeed());

    // A folder text made only of spaces or tabs counts as unknown. The run ends as Stopped after
    // the OK, with nothing deleted.
    if (Trim(options_.folderText).empty()) {
        static const Message unknown{"致命的エラー",
                                     "アンセットアップ(アンインストール)フォルダが不明です．\n"
                                     "アンセットアップ(アンインストール)は続行できません．",
                                     Buttons::Ok, Icon::Error};
        co_await Ask(unknown);
        finished_ = true;
        outcome_ = RunOutcome::Stopped;
        ui_.RunEnded(outcome_);
        co_return;
    }
    installFolder_ = WithTrailingSeparator(options_.folderText);

    const std::string id = session_.Script().Get("ProgramID", "ID");
    if (!id.empty()) {
        // With the program's section gone, a later setup's ProposeFolder no longer finds the old
        // folder under this ID.
        host_.RemoveProfileSection(session_.VentrelIniPath(), id);
    }
    // The install folder cannot be removed while it is the current folder.
    host_.SetCurrentFolder(session_.Folders().temporary);

    // Files go first so the folders removed later are already empty. This step is awaited because
    // it may ask questions.
    co_await DeleteFiles();
    co_await Wait(session_.SetupSpeed());
    DeleteShortcuts();
    co_await Wait(session_.SetupSpeed());
    DeleteFolders();
    co_await Wait(session_.SetupSpeed());
    DeleteRegistryKeys();
    RestoreAssociations();
    DeleteUninstallEntry();
    co_await Wait(session_.SetupSpeed());
    RemoveInstallFolder();
    co_await Wait(session_.SetupSpeed());
    co_await ReportFailures();
    co_await End();
}

Task UninstallRun::DeleteFiles() {
    // Failures of DeleteFile entries are reported. AddDeleteFile entries are deleted with failures
    // ignored.
    for (const std::string& value : session_.Script().NumberedList("DeleteFile", "File")) {
        co_await DeleteOneFile(value, true);
    }
    for (const std::string& value : session_.Script().NumberedList("AddDeleteFile", "File")) {
        co_await DeleteOneFile(value, false);
    }
}

bool UninstallRun::MayDelete(const std::string& path) {
    MacroFolders folders = session_.Folders();
    folders.app = installFolder_;
    // As for scripts: absolute after expansion, and no ".." out of every known folder.
    if (!IsAllowedScriptPath(path, folders)) {
        return false;
    }
    const std::string normal = LexicallyNormal(path);
    // The path's folder with links resolved, so a link on the way cannot lead outside a root that
    // only looks right lexically.
    const std::string realFolder =
        WithTrailingSeparator(host_.ResolvedPath(WithTrailingSeparator(FolderPart(normal))));
    // Outside the install folder only the folders the installer itself writes into count; the
    // rest of the home (settings, documents) is the user's. The desktop is the user's too: only
    // the launchers made there are taken back.
    const std::pair<const std::string*, bool> roots[] = {
        {&installFolder_, false},          {&folders.windows, false},        {&folders.system, false},
        {&folders.programFiles, false},    {&folders.temporary, false},      {&folders.startMenu, false},
        {&folders.programs, false},        {&folders.startup, false},        {&folders.sendTo, false},
        {&folders.commonStartMenu, false}, {&folders.commonPrograms, false}, {&folders.commonStartup, false},
        {&folders.desktop, true},          {&folders.commonDesktop, true}};
    for (const auto& [root, launchersOnly] : roots) {
        // A root that is relative, or whose normal form is one character or less, is skipped, so
        // no root can admit the whole file system.
        if (!IsAbsolutePath(*root) || LexicallyNormal(*root).size() <= 1 || !IsInsideFolder(normal, *root)) {
            continue;
        }
        // No link on the way may lead out of the folder the path names.
        if (!IsInsideFolder(realFolder, host_.ResolvedPath(WithTrailingSeparator(*root)))) {
            continue;
        }
        // Launchers: desktop entries here, shell links (and their old .pif form) on Windows.
        if (!launchersOnly || EndsWithNoCase(normal, ".desktop") || EndsWithNoCase(normal, ".lnk") ||
            EndsWithNoCase(normal, ".pif")) {
            return true;
        }
    }
    return false;
}

bool UninstallRun::TrulyInsideInstallFolder(const std::string& folder) {
    // Inside both by name and after links are resolved on both sides.
    return IsInsideFolder(folder, installFolder_) &&
           IsInsideFolder(host_.ResolvedPath(WithTrailingSeparator(folder)),
                          host_.ResolvedPath(WithTrailingSeparator(installFolder_)));
}

Task UninstallRun::DeleteOneFile(const std::string& value, bool reported) {
    const std::size_t comma = value.find(',');
    // The value is "path,options". Without a comma, substr takes the whole value as the path.
    const std::string path = value.substr(0, comma);
    if (!MayDelete(path)) {
        Fail("<File> " + path, kRefusedDeletion);
        co_return;
    }
    // Only the comma and at most two options after it count.
    const std::string options = comma == std::string::npos ? std::string() : value.substr(comma, 5);
    const auto has = [&options](const char* option) { return options.find(option) != std::string::npos; };

    bool remove = true;
    Registry& registry = host_.SystemRegistry();
    const std::optional<std::uint32_t> count =
        registry.ReadDword(RegistryRoot::LocalMachine, kSharedDlls, path);
    // A share count in the registry takes precedence over all options. After that the order is /C,
    // /L, /F, and last an unregistered DLL or OCX in the Windows or System folder. Any other file
    // is deleted.
    if (count && *count != 0) {
        co_await DecideShared(path, has("/S"), remove);
    } else if (has("/C")) {
        const Message ask{kDeleteTitle,
                          path +
                              "\n\nこのファイルを削除してもよろしいですか？\n\n<<　注意　>>\n"
                              "DLL/OCXなどは他のプログラムでも使用される可能性があります．\n"
                              "確実に使用されないことがわかっている場合のみ削除してください．",
                          Buttons::YesNo, Icon::Question};
        remove = co_await Ask(ask) == Answer::Yes;
    } else if (has("/L")) {
        remove = false;
    } else if (has("/F")) {
        remove = true;
    } else if (EndsWithNoCase(path, ".DLL") || EndsWithNoCase(path, ".OCX")) {
        const std::string upper = ToUpperAscii(path);
        // The folder is found as a substring anywhere in the path, compared in capitals.
        const bool inSystem = upper.find(ToUpperAscii(session_.Folders().windows)) != std::string::npos ||
                              upper.find(ToUpperAscii(session_.Folders().system)) != std::string::npos;
        if (inSystem) {
            const Message ask{kDeleteTitle,
                              path +
                                  "\n\nこのDLL/OCXファイルは，共有登録されていませんが，\n"
                                  "今後，他のプログラムで使われる可能性があります．\n"
                                  "このファイルを削除してもよろしいですか？",
                              Buttons::YesNo, Icon::Question};
            remove = co_await Ask(ask) == Answer::Yes;
        }
    }
    if (!remove) {
        co_return;
    }
    if (IsComponent(path)) {
        // The component is unregistered before its file is deleted.
        host_.UnregisterComponent(path);
    }
    const FileResult result = host_.DeleteFiles(path);
    // Without `reported`, a failed deletion leaves no trace in the report.
    if (!result.Ok() && reported) {
        Fail("<File> " + path, result.text);
    }
}

Task UninstallRun::DecideShared(const std::string& path, bool sharedOption, bool& remove) {
    // The file is kept unless every check below allows its removal. Without /S, the count is not
    // touched either.
    remove = false;
    if (!sharedOption) {
        co_return;
    }
    Registry& registry = host_.SystemRegistry();
    const std::uint32_t count =
        registry.ReadDword(RegistryRoot::LocalMachine, kSharedDlls, path).value_or(1) - 1;
    if (count != 0) {
        registry.WriteDword(RegistryRoot::LocalMachine, kSharedDlls, path, count);
        co_return;
    }
    registry.DeleteValue(RegistryRoot::LocalMachine, kSharedDlls, path);
    // The count list is the installer's own: it goes with its last count.
    if (registry.ValueNames(RegistryRoot::LocalMachine, kSharedDlls).empty()) {
        registry.DeleteKey(RegistryRoot::LocalMachine, kSharedDlls);
    }
    // DeleteAll or KeepAll is remembered for the rest of the run. Yes and No apply only to this
    // file.
    if (!sharedAnswerKept_) {
        const Message ask{kDeleteTitle,
                          path +
                              "\n\nこの共有ファイルは，現在，他のどのプログラムからも使われていません．\n"
                              "しかし，今後，他のプログラムで使われる可能性があります．\n"
                              "このファイルを削除してもよろしいですか？",
                          Buttons::DeleteOrKeep, Icon::Question};
        const Answer answer = co_await Ask(ask);
        if (answer == Answer::DeleteAll || answer == Answer::KeepAll) {
            sharedAnswer_ = answer;
            sharedAnswerKept_ = true;
        }
        remove = answer == Answer::Yes || answer == Answer::DeleteAll;
        co_return;
    }
    remove = sharedAnswer_ == Answer::DeleteAll;
}

// After each shortcut is deleted, its folder is offered for removal, unless it is one of the shell
// folders (compared without case) or a protected folder. The result of that removal is ignored.
void UninstallRun::DeleteShortcuts() {
    const MacroFolders& folders = session_.Folders();
    const std::string shellFolders[] = {folders.programs,     folders.desktop,        folders.startup,
                                        folders.sendTo,       folders.commonPrograms, folders.commonDesktop,
                                        folders.commonStartup};
    for (const std::string& path : session_.Script().NumberedList("DeleteShortCut", "File")) {
        if (!MayDelete(path)) {
            Fail("<ShortCut> " + path, kRefusedDeletion);
            continue;
        }
        const FileResult result = host_.DeleteFiles(path);
        if (!result.Ok()) {
            Fail("<ShortCut> " + path, result.text);
        }
        const std::string folder = WithTrailingSeparator(FolderPart(path));
        const bool shell = std::any_of(std::begin(shellFolders), std::end(shellFolders),
                                       [&folder](const std::string& shellFolder) {
                                           return !shellFolder.empty() && EqualsNoCase(folder, shellFolder);
                                       });
        if (!shell && !IsProtectedFolder(folder)) {
            host_.RemoveFolder(folder);
        }
    }
}

void UninstallRun::DeletePatterns(const std::string& folder) {
    // patterns_ is empty when the delete-all box is on or neither pattern box is set, and then
    // nothing is deleted here.
    for (const std::string& pattern : patterns_) {
        host_.DeleteFiles(WithTrailingSeparator(folder) + pattern);
    }
}

void UninstallRun::DeleteFolders() {
    const std::vector<std::string> folders = session_.Script().NumberedList("DeleteFolder", "Folder");
    // Folders are handled in reverse of their order in the log.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const std::string& folder = *it;
        // Pattern files are deleted only from folders that are inside the install folder, both by
        // name and after links are resolved.
        const bool inside = TrulyInsideInstallFolder(folder);
        if (IsProtectedFolder(folder)) {
            continue;
        }
        if (inside) {
            DeletePatterns(folder);
        }
        const FileResult result = host_.RemoveFolder(folder);
        // With delete-all, failures inside the install folder are not reported, because
        // RemoveInstallFolder later removes the whole tree.
        if (!result.Ok() && !(inside && options_.deleteAll)) {
            Fail("<Folder> " + folder, result.text);
        }
    }
}

void UninstallRun::DeleteRegistryKeys() {
    Registry& registry = host_.SystemRegistry();
    for (const std::string& text : session_.Script().NumberedList("DeleteRegistry", "Key")) {
        const RegistryKeyText key = LogKeyText(text);
        registry.DeleteKey(key.root, key.path);
        // The first call and 98 retries make at most 99 deletions while the key still exists.
        for (int attempt = 1; attempt < 99 && registry.KeyExists(key.root, key.path); ++attempt) {
            registry.DeleteKey(key.root, key.path);
        }
    }
}

void UninstallRun::RestoreAssociations() {
    // Undone in the opposite order: two extensions may share one type on the desktop, and the
    // later one's earlier program is then the former's.
    std::vector<std::string> values;
    for (int n = 1; n <= 20; ++n) {
        const std::string value = session_.Script().Get("RestoreRelate", "Key" + std::to_string(n));
        if (!value.empty()) {
            values.push_back(value);
        }
    }
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        // A value without a comma restores the extension with an empty previous value.
        const std::size_t comma = it->find(',');
        host_.RestoreAssociation(it->substr(0, comma),
                                 comma == std::string::npos ? std::string() : it->substr(comma + 1));
    }
}

void UninstallRun::DeleteUninstallEntry() {
    const std::string key = session_.Script().Get("UnSetupRegistryKey", "Key");
    if (key.empty()) {
        return;
    }
    // The key is deleted under the local machine, and the host is also asked to remove the entry.
    host_.SystemRegistry().DeleteKey(RegistryRoot::LocalMachine, key);
    host_.RemoveUninstallEntry(key);
}

bool UninstallRun::IsProtectedFolder(const std::string& folder) const {
    const MacroFolders& folders = session_.Folders();
    const std::string normal = WithTrailingSeparator(LexicallyNormal(folder));
    // Relative folders and normal forms of 3 characters or less, such as "C:\", are always
    // protected.
    if (!IsAbsolutePath(normal) || normal.size() <= 3) {
        return true;
    }
    // Beyond the system folders, no folder a macro stands for (the home, the desktop, the menu…)
    // is ever removed: a broken log must not empty them.
    for (const std::string* known :
         {&folders.temporary, &folders.windows, &folders.system, &folders.programFiles, &folders.startMenu,
          &folders.programs, &folders.desktop, &folders.startup, &folders.sendTo, &folders.commonStartMenu,
          &folders.commonPrograms, &folders.commonDesktop, &folders.commonStartup}) {
        // The comparison is made on normalized forms with a trailing separator, without regard to
        // case.
        if (!known->empty() && EqualsNoCase(normal, WithTrailingSeparator(LexicallyNormal(*known)))) {
            return true;
        }
        // A folder that holds one of them (the home folder above the desktop, say).
        if (!known->empty() && IsInsideFolder(*known, normal)) {
            return true;
        }
    }
    return false;
}

void UninstallRun::RemoveInstallFolder() {
    // A protected install folder is kept without adding anything to the report.
    if (IsProtectedFolder(installFolder_)) {
        return;
    }
    FileResult result;
    if (options_.deleteAll) {
        result = host_.RemoveFolderTree(installFolder_);
    } else {
        DeletePatterns(installFolder_);
        result = host_.RemoveFolder(installFolder_);
    }
    // Not found, with the folder really absent, means it is already gone, which counts as success.
    if (result.Ok() || (result.error == FileError::NotFound && !host_.FolderExists(installFolder_))) {
        return;
    }
    std::string text = "<SetupFolder> " + installFolder_ + "\n";
    // For a folder that is not empty or access that is denied, a fixed explanation is used instead
    // of the system's error text.
    if (result.error == FileError::NotEmpty || result.error == FileError::AccessDenied) {
        text += options_.deleteAll ? "全ファイル・フォルダの削除を試みましたが，エラーが発生したため，"
                                   : "フォルダにファイルが残っているため，";
        text +=
            "セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\n";
    } else {
        text += result.text + "\n\n";
    }
    failureLog_ += text;
    ++failures_;
}

Task UninstallRun::ReportFailures() {
    // Without failures there is no question and no view.
    if (failures_ == 0) {
        co_return;
    }
    Status("一部の処理に失敗しました．");
    static const Message report{"警告",
                                "アンセットアップ(アンインストール)の過程で，一部の処理が失敗しました．\n"
                                "詳細を表示しますか？",
                                Buttons::YesNo, Icon::Warning};
    if (co_await Ask(report) != Answer::Yes) {
        co_return;
    }
    // The status window is hidden while the failure view is shown. Afterwards the main window is
    // hidden and the status window returns after 500 ms.
    ui_.SetStatusWindowVisible(false);
    co_await FailureViewAwaiter(ui_, "削除処理失敗　詳細表示", failureLog_, alive_);
    ui_.SetMainWindowVisible(false);
    co_await Wait(500);
    ui_.SetStatusWindowVisible(true);
}

Task UninstallRun::End() {
    Status("アンセットアップを完了しました．");
    static const Message done{"完了", "アンセットアップを完了しました．", Buttons::Ok, Icon::Information};
    // The run is marked finished and Completed only after the user answers the last message.
    co_await Ask(done);
    finished_ = true;
    outcome_ = RunOutcome::Completed;
    ui_.RunEnded(outcome_);
}

}  // namespace zephron::setup
