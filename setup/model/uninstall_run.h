// The uninstall run: from the press of "アンセットアップ開始(&S)" to the end, every step, text and
// question in order, from the log the program was started with. Like the install run it never
// blocks the window thread: pauses are timed steps, questions are answered through InstallUi.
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

namespace zephron::setup {

// The uninstall options of the main window as the run starts.
struct UninstallOptions {
    std::string folderText;  // txtFolder
    bool deleteAll = false;
    bool iniFiles = false;  // box 1 "*.INIファイル"
    bool gidFiles = false;  // box 2 "*.GIDファイル"
};

class UninstallRun {
  public:
    UninstallRun(Host& host, Scheduler& scheduler, InstallUi& ui, SetupSession& session,
                 UninstallOptions options);
    ~UninstallRun();
    UninstallRun(const UninstallRun&) = delete;
    UninstallRun& operator=(const UninstallRun&) = delete;

    void Start();

    bool Finished() const { return finished_; }
    RunOutcome Outcome() const { return outcome_; }
    int Failures() const { return failures_; }
    const std::string& FailureLog() const { return failureLog_; }

  private:
    Task Run();
    Task DeleteFiles();
    Task DeleteOneFile(const std::string& value, bool reported);
    // The shared count of a file: true when it is to be deleted now.
    Task DecideShared(const std::string& path, bool sharedOption, bool& remove);
    void DeleteShortcuts();
    void DeleteFolders();
    void DeleteRegistryKeys();
    void RestoreAssociations();
    void DeleteUninstallEntry();
    void RemoveInstallFolder();
    Task ReportFailures();
    Task End();

    PauseAwaiter Wait(int milliseconds);
    QuestionAwaiter Ask(const Message& message);
    void Status(const std::string& text) { ui_.SetStatusMessage(text); }
    void Fail(const std::string& head, const std::string& text);
    // Deletes the extra patterns in a folder.
    void DeletePatterns(const std::string& folder);
    bool IsProtectedFolder(const std::string& folder) const;
    // Whether the log may delete this path (docs/uninstall-rules.md); a refused one is listed.
    bool MayDelete(const std::string& path);
    // A folder whose path lies in the install folder and stays there once links are followed.
    bool TrulyInsideInstallFolder(const std::string& folder);

    Host& host_;
    Scheduler& scheduler_;
    InstallUi& ui_;
    SetupSession& session_;
    UninstallOptions options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Task task_;

    bool finished_ = false;
    RunOutcome outcome_ = RunOutcome::Completed;
    int failures_ = 0;
    std::string failureLog_;
    std::string installFolder_;
    std::vector<std::string> patterns_;
    // The answer "すべて削除" or "すべて保存" to the shared-file question, kept for the run.
    Answer sharedAnswer_ = Answer::Ok;
    bool sharedAnswerKept_ = false;

    OpenQuestion question_;
};

}  // namespace zephron::setup
