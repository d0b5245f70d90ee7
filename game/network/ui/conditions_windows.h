// The two "対戦条件の決定" dialogs: frmTaisenJoken2, where the requesting side sets the
// conditions, and frmTaisenJoken, where the requested side confirms them.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "core/ports.h"
#include "network/model/match_rules.h"
#include "network/model/match_session.h"
#include "network/ui/fixed_dialog.h"

namespace zephron::network {

// A text box of at most 100 characters for the message to the other side.
class MessageBox100 final : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit MessageBox100(QWidget* parent = nullptr);
};

class ConditionsWindow final : public FixedDialog {
    Q_OBJECT
  public:
    ConditionsWindow(MatchSession& session, core::Prompter& prompter, QWidget* parent = nullptr);

    void setButtonsEnabled(bool enabled);
    void setReply(const QString& text) { txtKomento_->setPlainText(text); }
    // "決定": both handicap boxes are checked first, then the conditions go out.
    void decide();
    MatchConditions conditions() const;

    QComboBox* seme() const { return cboSeme_; }
    QLineEdit* handy(int i) const { return txtHandy_[i]; }
    QComboBox* point() const { return cboPoint_; }
    QPlainTextEdit* komento() const { return txtKomento_; }
    QPushButton* ok() const { return cmdOk_; }
    QPushButton* cancel() const { return cmdCancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Leaving a handicap box: false (the box keeps the focus) when its text is refused.
    bool checkHandicap(int i);

    MatchSession& session_;
    core::Prompter& prompter_;
    QComboBox* cboSeme_ = nullptr;
    std::array<QLineEdit*, 2> txtHandy_{};
    QComboBox* cboPoint_ = nullptr;
    QPlainTextEdit* txtKomento_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool checking_ = false;
};

class ConfirmConditionsWindow final : public FixedDialog {
    Q_OBJECT
  public:
    ConfirmConditionsWindow(MatchSession& session, QWidget* parent = nullptr);

    // The received conditions; the message box changes only when a new message arrived, so
    // that a reply being typed stays.
    void fill(const ReceivedConditions& conditions);
    QLabel* seme(int row) const { return lblSeme_[row - 1]; }
    QLabel* handy(int row) const { return lblHandy_[row - 1]; }
    QLabel* point(int row) const { return lblPoint_[row - 1]; }
    QPlainTextEdit* komento() const { return txtKomento_; }
    QLabel* reason() const { return lblRiyu_; }

  private:
    QLabel* lblRiyu_ = nullptr;  // why the conditions cannot be accepted
    QPushButton* cmdYes_ = nullptr;
    std::array<QLabel*, 2> lblSeme_{};
    std::array<QLabel*, 2> lblHandy_{};
    std::array<QLabel*, 2> lblPoint_{};
    QPlainTextEdit* txtKomento_ = nullptr;
    std::string shownMessage_;
};

}  // namespace zephron::network
