/*
 * Implements the player selection dialog. After model_.open(), the list is filled from the model's
 * listItems. Moving the current row shows that roster entry's face. 選択 or a double click passes
 * the selected row to the model's choose. The model decides the outcome: the window only reports
 * it through the chosen callback and closes when the outcome says so.
 */
#include "players/ui/player_select_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "players/ui/player_window.h"

namespace zephron::players {

PlayerSelectWindow::PlayerSelectWindow(PlayerSelectModel& model,
                                       std::function<void(const PlayerSelectOutcome&)> chosen,
                                       const PlayerRoster& roster, QWidget* parent)
    : QDialog(parent), model_(model), chosen_(std::move(chosen)), roster_(roster) {
    setObjectName(QStringLiteral("frmPlayer_Sel"));
    setWindowTitle(QStringLiteral("プレイヤー選択"));
    auto* outer = new QHBoxLayout(this);
    lstPlayer_ = new QListWidget(this);
    lstPlayer_->setObjectName(QStringLiteral("lstPlayer"));
    outer->addWidget(lstPlayer_);
    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    imgFace_ = new QLabel(this);
    imgFace_->setObjectName(QStringLiteral("imgFace"));
    imgFace_->setFixedSize(96, 96);
    right->addWidget(imgFace_);
    auto* sel = new QPushButton(QStringLiteral("選択"), this);
    sel->setObjectName(QStringLiteral("cmdSel"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    right->addWidget(sel);
    right->addWidget(cancel);

    connect(sel, &QPushButton::clicked, this, &PlayerSelectWindow::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstPlayer_, &QListWidget::itemDoubleClicked, this, &PlayerSelectWindow::choose);
    // The row indexes roster_.table() directly. A row of -1, or one past the table's end, leaves
    // the picture unchanged.
    connect(lstPlayer_, &QListWidget::currentRowChanged, this, [this](int row) {
        const auto& table = roster_.table();
        if (row >= 0 && row < static_cast<int>(table.size()))
            ShowFace(imgFace_, table[static_cast<std::size_t>(row)].record.faceFile);
    });

    model_.open();
    for (const std::string& name : model_.listItems())
        lstPlayer_->addItem(QString::fromStdString(name));
}

void PlayerSelectWindow::choose() {
    // A current row alone is not enough: its item must also be selected. Otherwise std::nullopt
    // tells the model that nothing was chosen.
    std::optional<int> position;
    if (lstPlayer_->currentRow() >= 0 && lstPlayer_->currentItem() != nullptr &&
        lstPlayer_->currentItem()->isSelected())
        position = lstPlayer_->currentRow();
    const PlayerSelectOutcome outcome = model_.choose(position);
    // The callback runs only when the model reports a changed current player. Closing is decided
    // separately, so a choice can leave the dialog open.
    if (chosen_ && outcome.currentChanged)
        chosen_(outcome);
    if (outcome.closed)
        accept();
}

}  // namespace zephron::players
