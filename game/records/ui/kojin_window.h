// frmKojin (個人成績), the modal personal results window. It renders a GradesDialogModel: the
// player box, the eleven rows of the result table, the comment of the chosen level option and a
// small chart of the level grades; clicks and keys go to the model.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "core/ports.h"
#include "records/model/grades_dialog.h"

namespace zephron::records {

// The grade of every level as a bar (its evaluation points) with the average score as a line,
// so the player sees at a glance where the next grade point is nearest.
class GradeChart final : public QWidget {
  public:
    explicit GradeChart(QWidget* parent = nullptr) : QWidget(parent) {}
    void setBars(const std::array<GradeChartBar, 11>& bars);
    const std::array<GradeChartBar, 11>& bars() const { return bars_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<GradeChartBar, 11> bars_{};
};

class KojinWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 92;
    static constexpr int kColumns = 14;

    // The maker's address the deployment configured (ZEPHRON_MAKER_MAIL).
    static QString MakerMailAddress();

    // `prompter` asks before clearing; `helpPage` is opened by ヘルプ (disabled when missing);
    // `mailAddress` is the maker's address behind the mail link.
    KojinWindow(GradesDialogModel& model, core::Prompter& prompter, const QString& helpPage,
                const QString& mailAddress, QWidget* parent = nullptr);

    QComboBox* playerBox() const { return cboPlayer_; }
    // The cell of `row` (0 総, 1-10) and `column` (0 started … 13 grade, the window's order).
    QLabel* cell(int row, int column) const { return cells_[row][column]; }
    QLabel* message() const { return lblMessage_; }
    QLabel* mailLink() const { return lblMail_; }
    QRadioButton* levelOption(int n) const { return optLevel_[n]; }
    QPushButton* clearButton() const { return cmdClear_; }
    QPushButton* closeButton() const { return cmdClose_; }
    QPushButton* helpButton() const { return cmdHelp_; }
    GradeChart* chart() const { return chart_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildTable();
    void refresh();
    void showComment();

    GradesDialogModel& model_;
    core::Prompter& prompter_;
    QComboBox* cboPlayer_ = nullptr;
    std::array<std::array<QLabel*, kColumns>, 11> cells_{};
    std::array<QRadioButton*, 11> optLevel_{};
    QLabel* lblMessage_ = nullptr;
    QLabel* lblSetsumei_ = nullptr;
    QLabel* lblMail_ = nullptr;
    GradeChart* chart_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    bool filling_ = false;
};

}  // namespace zephron::records
