// Note on the coroutines: no co_await expression holds a temporary that needs destroying
// (messages are named locals, awaiters hold references), which GCC 12 mishandles.
//
// The install run: from the press of "セットアップ開始(&S)" to the end of the install, every
// step, text and question in order. Its pauses are timed steps on the Scheduler and its
// questions are answered through InstallUi, so the run never blocks the window thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "setup/model/host.h"
#include "setup/model/install_ui.h"
#include "setup/model/run_awaiters.h"
#include "setup/model/scheduler.h"
#include "setup/model/setup_session.h"
#include "setup/model/task.h"
#include "setup/model/uninstall_log.h"

namespace zephron::setup {

// The option boxes of the main window as the run starts.
struct RunOptions {
    std::string folderText;  // txtFolder
    bool autoOverwrite = true;
    bool desktop = true;
    bool startMenu = true;
    bool startup = true;
    bool sendTo = true;
};

class InstallRun {
  public:
    InstallRun(Host& host, Scheduler& scheduler, InstallUi& ui, SetupSession& session, RunOptions options);
    ~InstallRun();
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    void Start();
    // "中断(&A)": asks, and on Yes stops the run at its next check.
    void PressAbort();

    bool Finished() const { return finished_; }
    RunOutcome Outcome() const { return outcome_; }
    bool RestartNeeded() const { return restartNeeded_; }
    bool FilesLocked() const { return filesLocked_; }
    bool AbortEnabled() const { return abortEnabled_; }
    int Failures() const { return failures_; }
    const std::string& FailureLog() const { return failureLog_; }
    const std::string& InstallFolder() const { return installFolder_; }
    const std::string& LogPath() const { return logPath_; }

  private:
    class Pause;
    friend class Pause;

    Task Run();
    Task CheckFreeSpace();
    Task PrepareInstallFolder();
    Task FailInstallFolder();
    void ReadPreviousLog();
    Task MakeFolders();
    Task CopyFiles();
    Task CopyEntry(const std::string& text);
    // Expands a compressed source into the work file; the destination takes the recorded name
    // where it says "AUTO.EXT". False (and a failure counted) when the expansion failed.
    bool ExpandSource(const std::string& source, std::string& destination, std::string& expanded);
    Task Register(const std::string& path);
    Task CountHandledBytes(const std::string& source);
    Task AskForDisk(const std::string& source);
    // The steps that change the system beyond the files (install_entries.cpp).
    void ReadAssociations();
    Task MakeShortcuts();
    bool ShortcutSelected(const std::string& name) const;
    void WriteRegistryValues();
    void WriteIniEntries();
    Task MakeAssociations();
    void CollectDeleteLists();
    void CopyUninstaller();
    void StoreFolderRecord();
    void WriteLog();
    // An abort or a stop after the run began to make things: the log and the uninstall entry
    // are written all the same, so that what was made can be removed again.
    void WriteLogOnExit();
    bool SetupOnly() const;
    std::size_t ListedEntries() const;
    void WriteUninstallEntry();
    Task ReportFailures();
    Task End();
    Task Stop(const Message& message);

    Pause Wait(int milliseconds);
    // Checks the abort signal and pauses SetupSpeed; true when the run must end.
    Pause EndOfStep();
    QuestionAwaiter Ask(const Message& message);
    void Status(const std::string& text) { ui_.SetStatusMessage(text); }
    void Fail(const std::string& head, const std::string& text);
    void RaiseSharedCount(const std::string& path);
    void ScheduleReplacement(const std::string& source, const std::string& destination);
    void ShowProgress(std::size_t handled, std::size_t count);
    bool Stopped() const { return aborted_ || finished_; }
    std::string UnsetupTitle() const;
    std::string UninstallerPath() const;
    std::string UninstallKey() const;

    Host& host_;
    Scheduler& scheduler_;
    InstallUi& ui_;
    SetupSession& session_;
    RunOptions options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Task task_;

    bool aborted_ = false;
    bool finished_ = false;
    bool abortEnabled_ = false;
    RunOutcome outcome_ = RunOutcome::Completed;
    bool restartNeeded_ = false;
    bool filesLocked_ = false;
    bool logWritten_ = false;
    int failures_ = 0;
    std::string failureLog_;
    int disk_ = 1;

    std::string installFolder_;
    std::string logPath_;
    std::vector<std::string> entries_;
    bool totalKnown_ = true;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t handledBytes_ = 0;
    PendingLists lists_;
    std::size_t previousEntries_ = 0;  // what the lists held from the earlier log
    OpenQuestion question_;
    RestoreTable restore_;
    // The [Relate] pairs that name a program: extension part and program part, unexpanded.
    struct RelatePair {
        std::string name;
        std::string file;
        std::string contentType;
    };
    std::vector<RelatePair> associations_;
};

}  // namespace zephron::setup
