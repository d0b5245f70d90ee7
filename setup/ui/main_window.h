// frmMain: the welcome panel, the read-me view and the main view with the folder and the
// options. It renders MainWindowState and reports the presses; the pages' rules live in
// MainPages.
#pragma once

#include <functional>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "setup/model/main_pages.h"

namespace zephron::setup {

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    void Render(const MainWindowState& state);
    // Checks the option boxes of a run; the folder text as typed.
    QString FolderText() const;
    bool OverwriteChecked() const;
    ShortcutBoxes ShortcutChecked() const;
    // While uninstalling, the label under the option frame.
    QLabel* UninstallNote() const { return lblUnSetupInfo_; }
    // Decides, for a close that was not forced, whether it may go ahead (asynchronously:
    // `decide` gets a callback that closes for real).
    void SetCloseGuard(std::function<void(std::function<void()>)> guard) { closeGuard_ = std::move(guard); }
    void CloseNow();

  signals:
    void EventPressed();
    void EndPressed();
    void FolderChosen(const QString& folder);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BrowseFolder();

    QWidget* fraTitle_;
    QLabel* lblTitleMessage_;
    QGroupBox* fraReadme_;
    QPlainTextEdit* txtReadme_;
    QGroupBox* grpMessage_;
    QLabel* lblMessage_;
    QGroupBox* grpSetupFolder_;
    QLineEdit* txtFolder_;
    QPushButton* btnRefer_;
    QGroupBox* grpOption_;
    QCheckBox* chkOverWrite_;
    QGroupBox* fraShortCut_;
    QCheckBox* chkSCutDesktop_;
    QCheckBox* chkSCutStartMenu_;
    QCheckBox* chkSCutStartUp_;
    QCheckBox* chkSCutSendTo_;
    QLabel* lblUnSetupInfo_;
    bool uninstallLayout_ = false;
    std::uint64_t readmeRevision_ = 0;
    QPushButton* btnEvent_;
    QPushButton* btnEnd_;
    std::function<void(std::function<void()>)> closeGuard_;
    bool closing_ = false;
};

}  // namespace zephron::setup
