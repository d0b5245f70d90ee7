/*
 * Runs one install as a coroutine that Start launches. Run walks fixed steps: read associations,
 * total the copy size, check free space, prepare the install folder, read the previous log, then
 * make folders, copy files, make shortcuts, write registry values and INI entries, collect delete
 * lists, make associations, copy the uninstaller and write the log. Every step ends with an
 * EndOfStep pause that can end the run, and Stopped cuts long steps short. Failures build up in
 * failureLog_ and are shown at the end. Questions go through Ask, and the alive_ pointer, which
 * the destructor resets, keeps callbacks that arrive after destruction from touching the object.
 */
#include "setup/model/install_run.h"

#include "setup/model/install_run_awaiters.h"

#include <algorithm>
#include <utility>

#include "setup/model/copy_file_entry.h"
#include "setup/model/file_io.h"
#include "setup/model/macros.h"
#include "setup/model/paths.h"
#include "setup/model/profile_file.h"
#include "setup/model/text_util.h"

namespace zephron::setup {
namespace {

// Per-path use counts that RaiseSharedCount raises for entries with /S.
constexpr const char* kSharedDlls = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// UninstallKey appends UnSetupKey, or the title, to this prefix.
constexpr const char* kUninstallKeys = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kRefusedPath = kRefusedPathText;
constexpr const char* kCannotContinue = "セットアップを続行できませんでした．";
const Message kStopped{"セットアップ中止", kCannotContinue, Buttons::Ok, Icon::Error};
// The same text under a different title, used when the user cancels a disk change.
const Message kCancelled{"致命的エラー", kCannotContinue, Buttons::Ok, Icon::Error};

}  // namespace

InstallRun::InstallRun(Host& host, Scheduler& scheduler, InstallUi& ui, SetupSession& session,
                       RunOptions options)
    : host_(host), scheduler_(scheduler), ui_(ui), session_(session), options_(std::move(options)) {}

InstallRun::~InstallRun() {
    // Resetting alive_ expires the weak pointers that pending question callbacks hold, so a late
    // answer does nothing.
    alive_.reset();
}

void InstallRun::Start() {
    // task_ keeps the coroutine for the run's lifetime; nothing runs until task_.Start.
    task_ = Run();
    task_.Start();
}

InstallRun::Pause InstallRun::Wait(int milliseconds) {
    return Pause(*this, milliseconds, false);
}

// A pause as long as the setup speed; a true result makes Run return, as each step's check shows.
InstallRun::Pause InstallRun::EndOfStep() {
    return Pause(*this, session_.SetupSpeed(), true);
}

QuestionAwaiter InstallRun::Ask(const Message& message) {
    return QuestionAwaiter(ui_, question_, alive_, message);
}

void InstallRun::Fail(const std::string& head, const std::string& text) {
    // Each failure is a head line, its text and a blank line; failures_ decides whether
    // ReportFailures asks at all.
    failureLog_ += head + "\n" + text + "\n\n";
    ++failures_;
}

Task InstallRun::Stop(const Message& message) {
    // If an abort was confirmed while this question was open, the run has already ended with
    // Aborted and is left that way.
    co_await Ask(message);
    if (aborted_) {
        co_return;
    }
    // Writes the log first, so the uninstaller can remove what was done before the stop.
    WriteLogOnExit();
    finished_ = true;
    outcome_ = RunOutcome::Stopped;
    ui_.RunEnded(outcome_);
}

Task InstallRun::Run() {
    ui_.SetMainWindowVisible(false);
    co_await Wait(500);
    ui_.SetStatusWindowVisible(true);
    Status("セットアップを開始します．．．");
    co_await Wait(1000);
    Status("セットアップの情報を作成しています．．．");
    // Reads only the script; the File texts are expanded later in MakeAssociations.
    ReadAssociations();
    if (co_await EndOfStep()) {
        co_return;
    }

    Status("セットアップに必要な容量を調べています．．．");
    // entries_ holds the unexpanded texts, and CopyEntry expands each one again.
    entries_ = session_.Script().NumberedList("CopyFile", "File");
    for (const std::string& entry : entries_) {
        const CopyFileEntry parsed = ParseCopyFileEntry(ExpandMacros(entry, session_.Folders()));
        const std::optional<std::uint64_t> size = host_.FileSize(session_.SourceFolder() + parsed.sourceName);
        if (!size) {
            totalKnown_ = false;
        } else {
            // Each file counts as at least one byte: sizes 0, 10 and 0 give a total of 12. One
            // missing size makes the total unknown and turns byte progress off.
            totalBytes_ += std::max<std::uint64_t>(*size, 1);
        }
    }
    if (co_await EndOfStep()) {
        co_return;
    }

    // Free space is checked only when every size was known.
    if (totalKnown_) {
        co_await CheckFreeSpace();
        if (Stopped() || co_await EndOfStep()) {
            co_return;
        }
    }

    // PrepareInstallFolder sets logPath_, which ReadPreviousLog needs next.
    co_await PrepareInstallFolder();
    if (Stopped() || co_await EndOfStep()) {
        co_return;
    }

    ReadPreviousLog();
    // Abort is enabled only after the previous log has been read, so an aborted run's log still
    // holds the old lists too.
    abortEnabled_ = true;
    ui_.SetAbortEnabled(true);
    if (co_await EndOfStep()) {
        co_return;
    }

    co_await MakeFolders();
    if (Stopped() || co_await EndOfStep()) {
        co_return;
    }

    co_await CopyFiles();
    if (Stopped() || co_await EndOfStep()) {
        co_return;
    }

    co_await MakeShortcuts();
    if (Stopped() || co_await EndOfStep()) {
        co_return;
    }
    // These steps are plain calls that check Stopped themselves, so only EndOfStep is tested after
    // them.
    WriteRegistryValues();
    if (co_await EndOfStep()) {
        co_return;
    }
    WriteIniEntries();
    if (co_await EndOfStep()) {
        co_return;
    }
    CollectDeleteLists();
    if (co_await EndOfStep()) {
        co_return;
    }
    co_await MakeAssociations();
    if (Stopped() || co_await EndOfStep()) {
        co_return;
    }

    Status("アンセットアップ情報を更新しています．しばらくお待ちください．．．");
    // From here the run cannot be aborted, so the uninstaller and log are written whole.
    abortEnabled_ = false;
    ui_.SetAbortEnabled(false);
    CopyUninstaller();
    StoreFolderRecord();
    co_await Wait(session_.SetupSpeed());

    // Setup-only runs write no log or uninstall entry.
    if (!SetupOnly()) {
        WriteLog();
        WriteUninstallEntry();
    }
    co_await Wait(session_.SetupSpeed());

    co_await ReportFailures();
    co_await End();
}

Task InstallRun::CheckFreeSpace() {
    Status("ディスクの空き容量をチェックしています．．．");
    // The host reports the volume that would hold the folder even when the folder does not exist
    // yet.
    const std::optional<std::uint64_t> free = host_.FreeSpace(WithTrailingSeparator(options_.folderText));
    Message question{"空き容量不足", "", Buttons::YesNo, Icon::Question};
    if (!free) {
        question.text = "ディスクの空き容量取得関数が失敗しました．\nセットアップに必要なディスク容量は " +
                        std::to_string(totalBytes_) +
                        " Byteです．\n空き容量があるようであれば，セットアップを続行してください．\n\n"
                        "セットアップを続行しますか？";
    } else if (*free <= totalBytes_) {
        question.text =
            "ディスクの空き容量が不足しているため，エラーになる可能性があります．\n"
            "このままセットアップを続行しますか？";
    } else {
        co_return;
    }
    // Any answer but Yes ends the run through Stop.
    if (co_await Ask(question) != Answer::Yes) {
        co_await Stop(kStopped);
    }
}

Task InstallRun::PrepareInstallFolder() {
    Status("セットアップフォルダをチェックしています．．．");
    installFolder_ = WithTrailingSeparator(options_.folderText);
    // An empty folder box would install into the root of the file system: refused like a
    // folder that cannot be made.
    if (Trim(options_.folderText).empty()) {
        co_await FailInstallFolder();
        co_return;
    }
    if (!host_.FolderExists(installFolder_)) {
        const Message create{"フォルダ作成",
                             installFolder_ + "\n\nこのフォルダは存在しません．作成してもよろしいですか？",
                             Buttons::YesNo, Icon::Question};
        const Answer answer = co_await Ask(create);
        if (answer != Answer::Yes) {
            co_await Stop(kStopped);
            co_return;
        }
        // A relative folder would land wherever the program happens to run: refused like a
        // folder that cannot be made.
        if (!IsAbsolutePath(installFolder_) || !host_.CreateFolders(installFolder_).Ok()) {
            co_await FailInstallFolder();
            co_return;
        }
    }
    // The app folder and drive root are stored only once the folder exists, so later macro
    // expansion resolves into it.
    session_.Folders().app = installFolder_;
    session_.Folders().installDriveRoot = host_.DriveRoot(installFolder_);
    // The uninstall log lives in the install folder, and each later install reads it back.
    logPath_ = installFolder_ + "UNSETUP.INI";
}

Task InstallRun::FailInstallFolder() {
    static const Message failed{
        "致命的エラー", "セットアップフォルダの作成に失敗しました．\n\nプログラム作者へご報告ください．",
        Buttons::Ok, Icon::Error};
    co_await Ask(failed);
    co_await Stop(kStopped);
}

std::size_t InstallRun::ListedEntries() const {
    // The count of every entry the log will list; WriteLogOnExit compares it with the count read
    // from the previous log.
    return lists_.folders.size() + lists_.files.size() + lists_.shortcuts.size() +
           lists_.registryKeys.size() + lists_.extraFiles.size();
}

bool InstallRun::SetupOnly() const {
    // A title holding "Setup Only." turns off the uninstaller copy, the log and the uninstall
    // entry.
    return UnsetupTitle().find("Setup Only.") != std::string::npos;
}

void InstallRun::WriteLogOnExit() {
    // No rewrite when nothing was added since the previous log was read: if the old log held 12
    // entries and the run stops before listing anything, the count is still 12.
    if (logWritten_ || logPath_.empty() || SetupOnly() || ListedEntries() == previousEntries_) {
        return;
    }
    WriteLog();
    WriteUninstallEntry();
}

void InstallRun::ReadPreviousLog() {
    previousEntries_ = 0;
    if (!host_.FileExists(logPath_)) {
        return;
    }
    // The log is read through a copy in the work folder. If the copy fails, the run starts with
    // empty lists and previousEntries_ stays 0.
    const std::string copy = session_.WorkFolder() + "UNSETUPB.INI";
    if (!host_.CopyFile(logPath_, copy).Ok()) {
        return;
    }
    if (const std::optional<std::string> text = ReadWholeFile(copy)) {
        const ProfileFile previous = ProfileFile::Parse(*text);
        // The previous lists become the base that this run appends to, so the new log covers both
        // installs.
        lists_ = ReadPendingLists(previous);
        restore_ = ReadRestoreTable(previous);
        previousEntries_ = ListedEntries();
    }
}

Task InstallRun::MakeFolders() {
    for (const std::string& entry : session_.Script().NumberedList("MakeFolder", "Folder")) {
        if (Stopped()) {
            co_return;
        }
        // The allowed check uses the expanded text before normalizing, so a ".." that climbs out
        // is refused.
        const std::string expanded = ExpandPath(WithTrailingSeparator(entry), session_.Folders());
        const std::string path = LexicallyNormal(expanded);
        Status("フォルダを作成しています．．．\nCreating -> " + path);
        if (!IsAllowedScriptPath(expanded, session_.Folders())) {
            Fail("<Folder> " + path, kRefusedPath);
        } else {
            const FileResult result = host_.CreateFolder(path);
            // An existing folder counts as made, so it is listed for the uninstaller as well.
            if (result.Ok() || result.error == FileError::AlreadyExists) {
                lists_.folders.push_back(path);
            } else {
                Fail("<Folder> " + path, ToFullWidth(result.text));
            }
        }
        co_await Wait(session_.SetupSpeed());
    }
}

void InstallRun::ShowProgress(std::size_t handled, std::size_t count) {
    std::uint64_t percent = 0;
    // Byte progress when the total is known: 512 of 2048 bytes gives 25%. Otherwise it goes by
    // entries, so 3 of 12 also gives 25%.
    if (totalKnown_ && totalBytes_ > 0) {
        percent = handledBytes_ * 100 / totalBytes_;
    } else if (count > 0) {
        percent = handled * 100 / count;
    }
    // The label reads like "25%(3/12)".
    percent = std::min<std::uint64_t>(percent, 100);
    ui_.SetProgress(static_cast<int>(percent), std::to_string(percent) + "%(" + std::to_string(handled) +
                                                   "/" + std::to_string(count) + ")");
}

Task InstallRun::CopyFiles() {
    ui_.SetProgressVisible(true);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (Stopped()) {
            co_return;
        }
        co_await CopyEntry(entries_[i]);
        // Also checked after each entry, so a stop leaves the progress untouched.
        if (Stopped()) {
            co_return;
        }
        ShowProgress(i + 1, entries_.size());
        co_await Wait(session_.SetupSpeed());
    }
    // Hidden only when the loop runs to its end.
    ui_.SetProgressVisible(false);
}

Task InstallRun::AskForDisk(const std::string& source) {
    // disk_ rises once per call, and the question repeats the same number until the source file
    // appears.
    ++disk_;
    do {
        const Message change{"ディスク交換", std::to_string(disk_) + "枚目のディスクに交換してください．",
                             Buttons::OkCancel, Icon::Information};
        const Answer answer = co_await Ask(change);
        if (aborted_) {
            co_return;
        }
        if (answer != Answer::Ok) {
            co_await Stop(kCancelled);
            co_return;
        }
    } while (!host_.FileExists(source));
}

Task InstallRun::CopyEntry(const std::string& text) {
    const CopyFileEntry entry = ParseCopyFileEntry(ExpandMacros(text, session_.Folders()));
    const std::string source = session_.SourceFolder() + entry.sourceName;
    // Checked as written (a ".." climbing out is refused), then resolved by the text, as the
    // system resolves ".." whether or not the folders on the way exist.
    const bool allowed = IsAllowedScriptPath(entry.destination, session_.Folders());
    std::string destination = LexicallyNormal(entry.destination);

    // The disk is asked for before the refusal check, so a refused entry on a new disk still
    // prompts.
    if (entry.diskChange) {
        co_await AskForDisk(source);
        if (Stopped()) {
            co_return;
        }
    }
    if (!allowed) {
        Fail("<File> " + destination, kRefusedPath);
        co_return;
    }
    if (!host_.FileExists(source)) {
        Status("ファイルが存在しないためコピーをスキップしています．．．\nSkipping -> " + destination);
        Fail("<File> " + source, "コピー元のファイルが見つかりません．");
        co_return;
    }
    std::string copySource = source;
    // A compressed source is expanded into a work file, copySource then names it, and the
    // destination may be renamed.
    if (entry.compressed && !ExpandSource(source, destination, copySource)) {
        co_return;
    }

    Status("ファイルをコピーしています．．．\nCopying -> " + destination);
    bool copy = true;
    if (host_.FileExists(destination)) {
        if (!options_.autoOverwrite) {
            const Message overwrite{
                "上書き確認",
                destination + "\n\nこのファイルは既に存在します．\n上書きしてもよろしいですか？",
                Buttons::YesNo, Icon::Question};
            const Answer answer = co_await Ask(overwrite);
            if (aborted_) {
                co_return;
            }
            copy = answer == Answer::Yes;
        } else {
            const std::optional<std::int64_t> sourceTime = host_.ModificationTime(copySource);
            const std::optional<std::int64_t> destinationTime = host_.ModificationTime(destination);
            // When either time is unknown the file is copied; when both are equal it is not.
            copy = !sourceTime || !destinationTime || *sourceTime > *destinationTime;
        }
    }
    // The shared count is raised whether or not the copy happens.
    if (entry.HasOption("/S")) {
        RaiseSharedCount(destination);
    }
    FileResult result;
    // With /W, or when the copy is declined, result keeps its default None, so the destination is
    // still listed for the uninstaller.
    if (copy && !entry.HasOption("/W")) {
        result = host_.CopyFile(copySource, destination);
    }
    // /R registers whatever file is now at the destination, copied or not.
    if (entry.HasOption("/R") && host_.FileExists(destination)) {
        co_await Register(destination);
    }
    if (result.Ok()) {
        lists_.files.push_back(destination + entry.options);
    } else if (result.error == FileError::SharingViolation) {
        filesLocked_ = true;
        ScheduleReplacement(copySource, destination);
    } else {
        Fail("<File> " + destination, result.text);
    }
    if (entry.compressed) {
        // The expanded work file is removed after every attempt.
        host_.RemoveFile(copySource);
    }
    // Counts the source's own size, compressed or not, because the total was taken the same way.
    co_await CountHandledBytes(source);
}

bool InstallRun::ExpandSource(const std::string& source, std::string& destination, std::string& expanded) {
    // One fixed work file for every expansion; a leftover from earlier is removed first.
    expanded = session_.WorkFolder() + "EXPAND.VST";
    if (host_.FileExists(expanded)) {
        host_.RemoveFile(expanded);
    }
    const Expansion expansion = host_.ExpandCompressed(source, expanded);
    if (!expansion.ok) {
        Fail("<File> " + source, expansion.errorText);
        return false;
    }
    if (FileNamePart(destination) == "AUTO.EXT") {
        // "C:\App\AUTO.EXT" with recorded name "readme.txt" becomes "C:\App\README.TXT". Through
        // the reference, CopyEntry uses the new name.
        destination = FolderPart(destination) + kSeparator + ToUpperAscii(expansion.recordedName);
    }
    // The expanded file carries the compressed file's time, so that "newer" compares sources.
    if (const std::optional<std::int64_t> time = host_.ModificationTime(source)) {
        host_.SetModificationTime(expanded, *time);
    }
    return true;
}

Task InstallRun::Register(const std::string& path) {
    std::string problem;
    switch (host_.RegisterComponent(path)) {
        case RegisterResult::Registered:
            // A successful registration shows nothing; each other result shows a warning, and the
            // run goes on.
            co_return;
        case RegisterResult::CannotLoad:
            problem = "の読み込みに失敗しました．";
            break;
        case RegisterResult::NoEntry:
            problem = "のDllRegisterServerエントリが見つかりません．";
            break;
        case RegisterResult::Failed:
            problem = "のDllRegisterServer関数が失敗しました．";
            break;
    }
    const Message warning{"OCX/DLL登録エラー", path + problem, Buttons::Ok, Icon::Warning};
    co_await Ask(warning);
}

Task InstallRun::CountHandledBytes(const std::string& source) {
    if (!totalKnown_) {
        co_return;
    }
    if (const std::optional<std::uint64_t> size = host_.FileSize(source)) {
        // Counted as in the total (an empty file as one byte), so that the bar reaches 100%.
        handledBytes_ += std::max<std::uint64_t>(*size, 1);
        co_return;
    }
    // From here progress goes by entry count for the rest of the run.
    totalKnown_ = false;
    static const Message changed{"内部エラー",
                                 "ファイルサイズの取得に失敗したため，進行状況の表示方法を変更します．",
                                 Buttons::Ok, Icon::Warning};
    co_await Ask(changed);
}

void InstallRun::RaiseSharedCount(const std::string& path) {
    Registry& registry = host_.SystemRegistry();
    std::uint32_t count = registry.ReadDword(RegistryRoot::LocalMachine, kSharedDlls, path).value_or(0);
    // A file already present with no count is taken as one earlier user. No value and an existing
    // file writes 2; no value and no file writes 1.
    if (count == 0 && host_.FileExists(path)) {
        count = 1;
    }
    registry.WriteDword(RegistryRoot::LocalMachine, kSharedDlls, path, count + 1);
}

void InstallRun::ScheduleReplacement(const std::string& source, const std::string& destination) {
    const std::string& windows = session_.Folders().windows;
    // The first unused name from VSTMP1.TMP onward in the Windows folder holds the copy until the
    // restart.
    for (int n = 1; n < 10000; ++n) {
        const std::string temporary = windows + "VSTMP" + std::to_string(n) + ".TMP";
        if (host_.FileExists(temporary)) {
            continue;
        }
        if (!host_.CopyFile(source, temporary).Ok() || !host_.ReplaceAtRestart(temporary, destination)) {
            // The warning is not waited for; its answer is ignored.
            ui_.Ask({"内部エラー", "MoveFileEx関数が失敗しました．", Buttons::Ok, Icon::Warning},
                    [](Answer) {});
        }
        return;
    }
}

void InstallRun::CollectDeleteLists() {
    for (const std::string& key : session_.Script().NumberedList("DeleteRegistry", "Key")) {
        // Registry keys are listed as written, with no path check.
        lists_.registryKeys.push_back(key);
    }
    for (const std::string& file : session_.Script().NumberedList("AddDeleteFile", "File")) {
        const std::string expanded = ExpandPath(file, session_.Folders());
        const std::string path = LexicallyNormal(expanded);
        // These are deleted by the uninstaller, wildcards and all: a path outside is refused.
        if (!IsAllowedScriptPath(expanded, session_.Folders())) {
            Fail("<File> " + path, kRefusedPath);
            continue;
        }
        lists_.extraFiles.push_back(path);
    }
}

std::string InstallRun::UnsetupTitle() const {
    const ProfileFile& script = session_.Script();
    // UnSetup falls back to Setup, and that to a fixed name.
    return script.Get("Title", "UnSetup", script.Get("Title", "Setup", "Ventrel"));
}

std::string InstallRun::UninstallerPath() const {
#ifdef _WIN32
    // The uninstaller sits in the Windows folder, with ".EXE" only on Windows.
    return session_.Folders().windows + "UNVNTSTP.EXE";
#else
    return session_.Folders().windows + "UNVNTSTP";
#endif
}

std::string InstallRun::UninstallKey() const {
    // UnSetupKey, or else the title, names the subkey.
    return std::string(kUninstallKeys) + session_.Script().Get("Title", "UnSetupKey", UnsetupTitle());
}

void InstallRun::CopyUninstaller() {
    // Without uninstall information nothing will ever start the copy.
    if (SetupOnly()) {
        return;
    }
    const std::string program = host_.ProgramPath();
    const std::string uninstaller = UninstallerPath();
    const std::optional<std::int64_t> programTime = host_.ModificationTime(program);
    const std::optional<std::int64_t> copyTime = host_.ModificationTime(uninstaller);
    // An existing copy at least as new as the running program is kept.
    if (copyTime && programTime && *copyTime >= *programTime) {
        return;
    }
    const FileResult result = host_.CopyFile(program, uninstaller);
    if (!result.Ok()) {
        Fail("<SetupFile> " + uninstaller, result.text);
    }
}

void InstallRun::StoreFolderRecord() {
    // Without a program ID no folder record is written.
    const std::string id = session_.Script().Get("ProgramID", "ID");
    if (id.empty()) {
        return;
    }
    // The state folder is made only when something is written into it.
    host_.CreateFolders(session_.Folders().windows);
    // The install folder is stored under the ID's section, key "Folder".
    host_.WriteProfileString(session_.VentrelIniPath(), id, "Folder", installFolder_);
}

void InstallRun::WriteLog() {
    ProfileFile log;
    // The log is built fresh from lists_, which already holds the previous log's lists.
    WriteLogHeader(log, {UnsetupTitle(), installFolder_});
    Status("アンセットアップ情報(削除フォルダ)を更新しています．しばらくお待ちください．．．");
    WriteLogList(log, "DeleteFolder", "Folder", lists_.folders);
    Status("アンセットアップ情報(削除ファイル)を更新しています．しばらくお待ちください．．．");
    // The log is one of the files it lists (after those copied so far).
    std::vector<std::string> files = lists_.files;
    files.push_back(logPath_);
    WriteLogList(log, "DeleteFile", "File", files, true);
    Status("アンセットアップ情報(削除ショートカット)を更新しています．しばらくお待ちください．．．");
    WriteLogList(log, "DeleteShortCut", "File", lists_.shortcuts);
    Status("アンセットアップ情報(削除レジストリ)を更新しています．しばらくお待ちください．．．");
    WriteLogList(log, "DeleteRegistry", "Key", lists_.registryKeys);
    Status("アンセットアップ情報(追加削除ファイル)を更新しています．しばらくお待ちください．．．");
    WriteLogList(log, "AddDeleteFile", "File", lists_.extraFiles);
    Status("アンセットアップ情報(復元関連付け)を更新しています．しばらくお待ちください．．．");
    WriteLogTrailer(log, {restore_, session_.Script().Get("Extend", "UnSetupOption"), UninstallKey(),
                          session_.Script().Get("ProgramID", "ID")});
    // Written whole under a temporary name and renamed: the old log stays until the new one is complete.
    if (WriteFileAtomically(logPath_, log.Text())) {
        // logWritten_ gates WriteUninstallEntry and keeps WriteLogOnExit from writing a second
        // time.
        logWritten_ = true;
    } else {
        Fail("<File> " + logPath_, "アンセットアップ情報を書き込めませんでした．");
    }
}

void InstallRun::WriteUninstallEntry() {
    if (!logWritten_) {
        return;
    }
    const ProfileFile& script = session_.Script();
    const std::string keyName = script.Get("Title", "UnSetupKey", UnsetupTitle());
    const std::string display = script.Get("Title", "UnSetupDisplay", keyName);
    Registry& registry = host_.SystemRegistry();
    registry.CreateKey(RegistryRoot::LocalMachine, UninstallKey());
    registry.WriteString(RegistryRoot::LocalMachine, UninstallKey(), "DisplayName", display);
    // The log path is quoted, giving for example UNVNTSTP "C:\App\UNSETUP.INI" with the Windows
    // folder in front.
    const std::string command = UninstallerPath() + " \"" + logPath_ + "\"";
    registry.WriteString(RegistryRoot::LocalMachine, UninstallKey(), "UninstallString", command);
    host_.AddUninstallEntry(UninstallKey(), display, UninstallerPath(), logPath_);
}

Task InstallRun::ReportFailures() {
    if (failures_ == 0) {
        co_return;
    }
    Status("セットアップで一部の処理が失敗しました．");
    static const Message report{
        "警告", "フォルダの作成・ファイルのコピーで，一部の処理が失敗しました．\n詳細を表示しますか？",
        Buttons::YesNo, Icon::Warning};
    const Answer answer = co_await Ask(report);
    if (answer != Answer::Yes) {
        co_return;
    }
    // The status window is hidden while the details show, then the windows return to their run
    // layout.
    ui_.SetStatusWindowVisible(false);
    co_await FailureViewAwaiter(ui_, "作成・コピー処理失敗　詳細表示", failureLog_, alive_);
    ui_.SetMainWindowVisible(false);
    co_await Wait(500);
    ui_.SetStatusWindowVisible(true);
}

Task InstallRun::End() {
    // Locked files force a restart and override the ExecuteFile entry.
    std::string action = filesLocked_ ? "WINDOWS_REBOOT" : session_.Script().Get("ExecuteFile", "File");
    // No completion message is shown when a restart follows.
    if (action != "WINDOWS_REBOOT") {
        Status("セットアップが完了しました．");
        std::string text = "セットアップが完了しました．";
        if (logWritten_) {
            text +=
                "\n\nプログラムのアンセットアップ(アンインストール)"
                "は，\n「アプリケーションの追加と削除」から行ってください．";
        }
        const Message done{"完了", text, Buttons::Ok, Icon::Information};
        co_await Ask(done);
    }
    if (action == "WINDOWS_REBOOT") {
        restartNeeded_ = true;
    } else if (!action.empty()) {
        const std::string expanded = ExpandMacros(action, session_.Folders());
        // The program comes before the first comma and the parameters after it; with no comma the
        // parameters are empty.
        const std::size_t comma = expanded.find(',');
        const std::string program = ToHostSeparators(expanded.substr(0, comma));
        const std::string parameters =
            comma == std::string::npos ? std::string() : expanded.substr(comma + 1);
        // A program named by its path must be there: the desktop's opener would report a
        // missing file only to a person looking, never back to us.
        const bool missing =
            IsAbsolutePath(program) && !host_.FileExists(program) && !host_.FolderExists(program);
        if (missing || !host_.OpenWithShell(program, parameters)) {
            static const Message failed{
                "警告",
                "終了後プログラムの起動に失敗しました．\niniファイルの記述ミスの可能性があります．\n"
                "プログラム提供者へご報告ください．",
                Buttons::Ok, Icon::Warning};
            co_await Ask(failed);
        }
    }
    finished_ = true;
    outcome_ = RunOutcome::Completed;
    ui_.RunEnded(outcome_);
}

void InstallRun::PressAbort() {
    // Ignored before the previous log is read, after the log-writing phase begins, and once the
    // run has ended.
    if (!abortEnabled_ || finished_) {
        return;
    }
    // A weak copy lets the callback find out whether this object still exists.
    const std::weak_ptr<bool> alive = alive_;
    ui_.Ask(
        {"中断の確認",
         "ここでセットアップを中断すると，すでにコピー済みのファイルは削除されません．\n"
         "一度，セットアップを完了してから，アンセットアップ(アンインストール)することをおすすめします．\n\n"
         "本当にセットアップを中断しますか？",
         Buttons::YesNo, Icon::Question},
        [this, alive](Answer answer) {
            // Checked again because the run may have finished, or the object may be gone, while
            // the question was open.
            if (!alive.lock() || answer != Answer::Yes || !abortEnabled_ || finished_) {
                return;
            }
            // The log is written before aborted_ is set, while the lists still reflect what was
            // done.
            WriteLogOnExit();
            // aborted_ makes any step still waiting on a question return once its answer arrives.
            aborted_ = true;
            finished_ = true;
            abortEnabled_ = false;
            outcome_ = RunOutcome::Aborted;
            ui_.SetStatusWindowVisible(false);
            ui_.Ask({"中断", "セットアップを中断しました．", Buttons::Ok, Icon::Warning},
                    [this, alive](Answer) {
                        // RunEnded is reported only if the object still exists when the notice is
                        // closed.
                        if (alive.lock()) {
                            ui_.RunEnded(RunOutcome::Aborted);
                        }
                    });
        });
}

}  // namespace zephron::setup
