// frmRestart (リスタート設定), the modal restart settings dialog. It renders a
// RestartSettingsModel: per level an on/off box and ten score boxes (ball 10 at the left, ball 1
// at the right), the three bulk buttons and 設定; typing, focus changes and clicks go to the
// model, its messages to the prompter.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "records/model/restart_settings.h"

namespace zephron::records {

class RestartWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 71;

    // 設定 stores into `settings` and reads them again with `reread`.
    RestartWindow(RestartSettingsModel& model, core::Prompter& prompter, core::Settings& settings,
                  core::SettingsReadOptions reread, const QString& helpPage, QWidget* parent = nullptr);

    RestartSettingsModel::Result result() const { return result_; }

    QCheckBox* levelBox(int level) const { return chkLevel_[level]; }
    QLineEdit* scoreBox(int level, int ball) const { return txtTokuten_[level][ball]; }
    QPushButton* enableAllButton() const { return cmdYuko_; }
    QPushButton* disableAllButton() const { return cmdMukou_; }
    QPushButton* clearButton() const { return cmdClear_; }
    QPushButton* setButton() const { return cmdSettei_; }
    QPushButton* helpButton() const { return cmdHelp_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void leave(int level, int ball);
    void settei();

    RestartSettingsModel& model_;
    core::Prompter& prompter_;
    core::Settings& settings_;
    core::SettingsReadOptions reread_;
    RestartSettingsModel::Result result_ = RestartSettingsModel::Result::CloseUnsaved;
    std::array<QCheckBox*, 11> chkLevel_{};
    std::array<std::array<QLineEdit*, 11>, 11> txtTokuten_{};  // [level][ball]
    QPushButton* cmdYuko_ = nullptr;
    QPushButton* cmdMukou_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdSettei_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    bool checking_ = false;
};

}  // namespace zephron::records
