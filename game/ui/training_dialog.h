// frmSel_Kyushu (球種選択), the modal pitch-kind dialog of training. It renders a
// TrainingSelection and hands it the clicks and keys.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "ui/training_selection.h"

namespace zephron::ui {

// Holds a reference to the TrainingSelection, which must outlive the dialog; every control is a
// child of the dialog.
class TrainingDialog final : public QDialog {
    Q_OBJECT
  public:
    // Ok comes only from the OK button and Cancel only from the Cancel button; under run, Esc and
    // the close box end with Closed.
    enum class Outcome { Ok, Cancel, Closed };
    static constexpr int kHelpContext = 29;

    // `helpPage` is opened by ヘルプ; the button is disabled when the page is not there.
    TrainingDialog(TrainingSelection& model, const QString& helpPage, QWidget* parent = nullptr);
    // Shows the dialog modally and returns how it ended; the chosen pitch and level are read from
    // the model.
    Outcome run();
    Outcome outcome() const { return outcome_; }

    // The controls themselves; setting a row or a check through them fires the same handlers a
    // click does.
    QListWidget* speedList() const { return lstSpeed_; }
    QListWidget* stopList() const { return lstStop_; }
    QListWidget* specialList() const { return lstMakyu_; }
    // n runs from 0 to 10 and is not range-checked.
    QRadioButton* levelOption(int n) const { return optLevel_[n]; }
    QCheckBox* honki() const { return chkHonki_; }
    QCheckBox* last() const { return chkLast_; }
    QPushButton* okButton() const { return cmdOk_; }
    QPushButton* cancelButton() const { return cmdCancel_; }
    QLabel* kyushuLabel() const { return lblKyushu_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void refresh();

    TrainingSelection& model_;
    Outcome outcome_ = Outcome::Closed;
    QLabel* lblKyushu_ = nullptr;
    std::array<QRadioButton*, 11> optLevel_{};
    // The speed, stop and special headings, which turn grey together with the lists.
    std::array<QLabel*, 3> headings_{};
    QLabel* lblSpeed_ = nullptr;
    QLabel* lblStop_ = nullptr;
    QLabel* lblMakyu_ = nullptr;
    QListWidget* lstSpeed_ = nullptr;
    QListWidget* lstStop_ = nullptr;
    QListWidget* lstMakyu_ = nullptr;
    QCheckBox* chkHonki_ = nullptr;
    QCheckBox* chkLast_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

}  // namespace zephron::ui
