// Wires the installer together: the background window, the main window with its pages, the
// progress window, and the install run, which talks to the windows through InstallUi.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "setup/model/host.h"
#include "setup/model/install_run.h"
#include "setup/model/main_pages.h"
#include "setup/model/setup_session.h"
#include "setup/model/uninstall_run.h"
#include "setup/ui/back_window.h"
#include "setup/ui/main_window.h"
#include "setup/ui/qt_scheduler.h"
#include "setup/ui/status_window.h"

namespace zephron::setup {

class SetupController : public QObject, public InstallUi {
    Q_OBJECT
  public:
    SetupController(Host& host, std::string sourceFolder, std::vector<std::string> arguments);
    ~SetupController() override;

    // Shows the background window, which brings up the main window.
    void Show();

    BackWindow& Back() { return *back_; }
    MainWindow& Main() { return *main_; }
    StatusWindow& Status() { return *status_; }
    SetupSession& Session() { return session_; }
    const InstallRun* Run() const { return run_.get(); }
    const UninstallRun* Uninstall() const { return uninstallRun_.get(); }

    // InstallUi
    void Ask(const Message& message, std::function<void(Answer)> answered) override;
    void SetMainWindowVisible(bool visible) override;
    void SetStatusWindowVisible(bool visible) override;
    void SetStatusMessage(const std::string& text) override;
    void SetProgressVisible(bool visible) override;
    void SetProgress(int percent, const std::string& text) override;
    void SetAbortEnabled(bool enabled) override;
    void ShowFailureDetails(const std::string& title, const std::string& text,
                            std::function<void()> continued) override;
    void RunEnded(RunOutcome outcome) override;

  signals:
    // The main window has closed: the program ends.
    void Finished();

  private:
    void FirstActivation();
    void PressEvent();
    void StartUninstall();
    void GuardClose(std::function<void()> close);
    void EndProgram();
    // After an install that asked for a restart: the locked-files note, the restart dialog.
    void AskForRestart();
    QWidget* FrontWindow();

    Host& host_;
    SetupSession session_;
    QtScheduler scheduler_;
    std::unique_ptr<BackWindow> back_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<StatusWindow> status_;
    std::optional<MainPages> pages_;
    std::unique_ptr<InstallRun> run_;
    std::unique_ptr<UninstallRun> uninstallRun_;
    std::function<void()> continued_;
    bool activated_ = false;
    bool runEnded_ = false;
    bool ended_ = false;
};

}  // namespace zephron::setup
