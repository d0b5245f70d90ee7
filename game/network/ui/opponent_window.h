// frmTsushin "対戦相手を決める": the known opponents of "IPADRS.DAT" on the left (add, delete,
// search), the programs that answered the search on the right (request a match).
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <string>
#include <vector>

#include "core/ports.h"
#include "network/model/opponent_file.h"
#include "network/ui/fixed_dialog.h"

namespace zephron::network {

class MatchSession;

class OpponentWindow final : public QDialog {
    Q_OBJECT
  public:
    OpponentWindow(MatchSession& session, OpponentFile& file, std::vector<std::string> localAddresses,
                   core::Prompter& prompter, QWidget* parent = nullptr);

    // IPFile_Read: every entry in use, all selected.
    void readFile();
    void add();      // 追加
    void remove();   // 削除
    void search();   // 対戦相手を探す
    void request();  // 対戦を申し込む
    void addFound(const QString& row);
    void setRequestEnabled(bool enabled) { cmdReq_->setEnabled(enabled); }

    QListWidget* known() const { return lstIP1_; }
    QListWidget* found() const { return lstIP2_; }
    QLineEdit* name() const { return txtName_; }
    QLineEdit* ip(int i) const { return txtIP_[i]; }
    QPushButton* requestButton() const { return cmdReq_; }

  signals:
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void reload(bool selectAll);

    MatchSession& session_;
    OpponentFile& file_;
    std::vector<std::string> localAddresses_;
    core::Prompter& prompter_;
    QListWidget* lstIP1_ = nullptr;
    QListWidget* lstIP2_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    std::array<QLineEdit*, 4> txtIP_{};
    QPushButton* cmdReq_ = nullptr;
};

}  // namespace zephron::network
