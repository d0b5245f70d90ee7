// frmStatus: the current step text, the progress bar with its counts and the abort button.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace zephron::setup {

class StatusWindow : public QWidget {
    Q_OBJECT
  public:
    explicit StatusWindow(QWidget* parent = nullptr);

    void SetMessage(const QString& text);
    void SetProgressVisible(bool visible);
    void SetProgress(int percent, const QString& text);
    void SetAbortEnabled(bool enabled);
    void CloseNow();

  signals:
    void AbortPressed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* lblMessage_;
    QGroupBox* fraStatus_;
    QProgressBar* prgStatus_;
    QLabel* lblStatus_;
    QPushButton* btnAbort_;
    bool closing_ = false;
};

}  // namespace zephron::setup
