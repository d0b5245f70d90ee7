/*
 * Shows up to ten players' handicaps from a HandicapModel, each row with its code, name, current
 * handicap, average runs and an editable new handicap. Rows past the model's row count exist but
 * stay hidden. Keys typed into the new-handicap boxes are checked by the model before they reach
 * the box. Leaving a box has the model check it, writes back the model's text and keeps focus
 * there when the check fails. The change button copies every box into the model and closes only
 * when the model reports that the player file was written.
 */
#include "pennant/ui/handy_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {

HandyWindow::HandyWindow(HandicapModel& model, std::string playerFilePath, std::function<void()> openHelp,
                         QWidget* parent)
    : QDialog(parent), model_(model), playerFilePath_(std::move(playerFilePath)) {
    setWindowTitle(QStringLiteral("ハンデ設定"));
    setObjectName(QStringLiteral("frmHandy"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The first two columns, code and name, have no heading.
    const char* captions[] = {"", "", "現ﾊﾝﾃﾞ", "平均打点", "変更後ﾊﾝﾃﾞ"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(captions[c])), 0, c);
    const auto& rows = model_.rows();
    for (int row = 0; row < 10; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const bool used = r < rows.size();
        auto* code = new QLabel(used ? QString::number(rows[r].code) : QString());
        auto* name = new QLabel(used ? Q(rows[r].name) : QString());
        auto* current = new QLabel(used ? QString::number(rows[r].currentHandicap) : QString());
        lblDaten_[r] = new QLabel(used ? QString::number(rows[r].averageRuns) : QString());
        txtHandy2_[r] = new QLineEdit(used ? Q(rows[r].newHandicap) : QString());
        txtHandy2_[r]->setObjectName(QStringLiteral("txtHandy2_%1").arg(row));
        // The filter lets the dialog check keys and focus changes before the box handles them.
        txtHandy2_[r]->installEventFilter(this);
        QWidget* cells[] = {code, name, current, lblDaten_[r], txtHandy2_[r]};
        for (int c = 0; c < 5; ++c) {
            cells[c]->setVisible(used);
            grid->addWidget(cells[c], row + 1, c);
        }
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    change_ = new QPushButton(QStringLiteral("ハンデ変更"));
    change_->setObjectName(QStringLiteral("cmdHenkou"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* help = new QPushButton(QStringLiteral("ヘルプ"));
    for (QPushButton* b : {change_, cancel, help}) {
        // No button acts as the default; Enter in a box is handled by the filter, which moves
        // focus instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(change_, &QPushButton::clicked, this, [this] {
        // Texts are synced into the model only on keys and focus changes, so every box is copied
        // again before the change.
        for (std::size_t r = 0; r < model_.rows().size(); ++r)
            model_.setText(static_cast<int>(r), txtHandy2_[r]->text().toStdString());
        // On failure the dialog stays open so the handicaps can be corrected.
        if (model_.change(playerFilePath_))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [openHelp] {
        if (openHelp)
            openHelp();
    });
}

int HandyWindow::rowOf(QObject* box) const {
    for (std::size_t r = 0; r < txtHandy2_.size(); ++r) {
        if (txtHandy2_[r] == box)
            return static_cast<int>(r);
    }
    // Objects other than the handicap boxes give -1 and get the dialog's normal filtering.
    return -1;
}

bool HandyWindow::eventFilter(QObject* watched, QEvent* event) {
    const int row = rowOf(watched);
    if (row < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit* box = txtHandy2_[static_cast<std::size_t>(row)];
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Backspace)
            return false;
        const QString text = key->text();
        // Only printable ASCII keys are checked. The model gets the box text as it was before the
        // key, plus the length of the selection the key would replace; returning true swallows a
        // refused key.
        if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F) {
            model_.setText(row, box->text().toStdString());
            return !model_.acceptsKey(row, static_cast<char>(text[0].unicode()),
                                      static_cast<int>(box->selectedText().size()));
        }
        return false;
    }
    // checking_ stops a FocusOut raised while leaveBox runs from starting a second check. A hidden
    // dialog skips the check.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible()) {
        model_.setText(row, box->text().toStdString());
        checking_ = true;
        const bool fine = model_.leaveBox(row);
        checking_ = false;
        box->setText(Q(model_.rows()[static_cast<std::size_t>(row)].newHandicap));
        if (!fine)
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zephron::pennant
