// frmNetRanking "インターネットランキングに応募する": the current replay's user ID, level and
// score, the name and message to show in the ranking, and the buttons that look at the ranking
// and send the game. Modal; a submission closes it (except when the replay may not be sent).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "internet/model/net_ranking_flow.h"
#include "kit/background_work.h"

namespace zephron::internet {

class NetRankingWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 111;

    NetRankingWindow(std::unique_ptr<NetRankingFlow> flow, std::shared_ptr<FileTransfer> transfer,
                     kit::WorkRunner run, const QString& helpPage, QWidget* parent = nullptr);

    QLabel* userIdLabel() const { return lblUserID_; }
    QLabel* levelLabel() const { return lblLevel_; }
    QLabel* scoreLabel() const { return lblTensu_; }
    QLineEdit* nameBox() const { return txtName_; }
    QLineEdit* memoBox() const { return txtMemo_; }
    QPushButton* rankingButton() const { return cmdRanking_; }
    QPushButton* sendButton() const { return cmdMailSend_; }
    bool sending() const { return sending_; }

  public slots:
    // Not while the files are on their way.
    void reject() override;

  private:
    void send();

    std::unique_ptr<NetRankingFlow> flow_;
    std::shared_ptr<FileTransfer> transfer_;
    kit::WorkRunner run_;
    QString helpPage_;
    QLabel* lblUserID_ = nullptr;
    QLabel* lblLevel_ = nullptr;
    QLabel* lblTensu_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtMemo_ = nullptr;
    QPushButton* cmdRanking_ = nullptr;
    QPushButton* cmdMailSend_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    bool sending_ = false;
};

}  // namespace zephron::internet
