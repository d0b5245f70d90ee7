/*
 * Shows a match board in a Qt dialog laid out as a 14-column grid. The grid has a header row, one
 * row for each side (blue first, red second), a status line, and a row where the caller adds its
 * controls. fill copies a MatchBoard into the labels, and setStatus sets the status line. done
 * emits closed before the dialog finishes, and the dialog deletes itself on close.
 */
#include "network/ui/board_window.h"

#include <QGridLayout>

#include "kit/window_placement.h"

namespace zephron::network {
namespace {

// Each board cell is a sunken, centred panel label, coloured through its style sheet.
QLabel* cell(const QString& name, const char* colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(36);
    label->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(colour)));
    return label;
}

}  // namespace

BoardWindow::BoardWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTaisen");
    setWindowTitle(QStringLiteral("対戦結果"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The grid is kept in grid_ so that addControls can later place the caller's layout in row 4.
    auto* grid = grid_ = new QGridLayout(this);
    const QString digits[] = {QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                              QStringLiteral("４"), QStringLiteral("５"), QStringLiteral("６"),
                              QStringLiteral("７"), QStringLiteral("８"), QStringLiteral("９"),
                              QStringLiteral("10")};
    // Column 0 holds names, 1 remaining points, 2 to 11 the ten balls, 12 the handicap and 13 the
    // total.
    grid->addWidget(new QLabel(QStringLiteral("残ポ"), this), 0, 1, Qt::AlignCenter);
    for (int i = 0; i < 10; ++i)
        grid->addWidget(new QLabel(digits[i], this), 0, 2 + i, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("ハンデ"), this), 0, 12, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("計"), this), 0, 13, Qt::AlignCenter);
    for (int row = 0; row < 2; ++row) {
        const char* colour = row == 0 ? "blue" : "red";
        const QString tensu =
            row == 0 ? QStringLiteral("lblTensu_Top_%1") : QStringLiteral("lblTensu_Bottom_%1");
        lblName_[row] = cell(QStringLiteral("lblName_%1").arg(row + 1), colour, this);
        lblName_[row]->setMinimumWidth(100);
        lblPoint_[row] = cell(QStringLiteral("lblPoint_%1").arg(row + 1), colour, this);
        lblHandy_[row] = cell(QStringLiteral("lblHandy_%1").arg(row + 1), colour, this);
        grid->addWidget(lblName_[row], row + 1, 0);
        grid->addWidget(lblPoint_[row], row + 1, 1);
        // Each row has 11 score labels; the eleventh, at index 10, is the total and goes in column
        // 13, after the handicap.
        for (int i = 0; i < 11; ++i)
            lblTensu_[row][i] = cell(tensu.arg(i + 1), colour, this);
        for (int i = 0; i < 10; ++i)
            grid->addWidget(lblTensu_[row][i], row + 1, 2 + i);
        grid->addWidget(lblHandy_[row], row + 1, 12);
        grid->addWidget(lblTensu_[row][10], row + 1, 13);
    }
    lblJokyo_ = new QLabel(this);
    lblJokyo_->setObjectName("lblJokyo");
    lblJokyo_->setAlignment(Qt::AlignCenter);
    lblJokyo_->setWordWrap(true);
    grid->addWidget(lblJokyo_, 3, 0, 1, 14);
    kit::CentreOnScreen(this);
}

void BoardWindow::fill(const MatchBoard& board) {
    for (int row = 0; row < 2; ++row) {
        const BoardRow& r = board.rows[row];
        lblName_[row]->setText(QString::fromStdString(r.name));
        lblPoint_[row]->setText(QString::number(r.points));
        lblHandy_[row]->setText(QString::number(r.handicap));
        for (int i = 0; i < 10; ++i)
            lblTensu_[row][i]->setText(r.cells[i] ? QString::number(*r.cells[i]) : QString());
        lblTensu_[row][10]->setText(QString::number(r.total));
    }
}

void BoardWindow::addControls(QLayout* controls) {
    grid_->addLayout(controls, 4, 0, 1, 14);
}

void BoardWindow::setStatus(const QString& text, bool final) {
    lblJokyo_->setText(text);
    // A final status is bold and dark red; any other status clears the style sheet back to the
    // default.
    lblJokyo_->setStyleSheet(final ? QStringLiteral("font-weight: bold; color: #c00000") : QString());
}

void BoardWindow::done(int result) {
    // closed is emitted before QDialog::done runs, so listeners hear about it while the dialog is
    // still open.
    emit closed();
    QDialog::done(result);
}

}  // namespace zephron::network
