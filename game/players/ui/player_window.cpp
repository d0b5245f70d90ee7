/*
 * Implements the player registration dialog over PlayerDialogModel. Each button first copies the
 * three edit boxes into the model's boxes (takeBoxes) and then calls the model. after() rebuilds
 * the list only when the model reports the file written, and calls currentChanged when the current
 * player changed. Selecting a row makes the model select that player, and showSelection copies the
 * model's boxes back into the widgets. Any model action must therefore come after takeBoxes, or
 * edits typed into the boxes are not seen by the model.
 */
#include "players/ui/player_window.h"

#include "kit/help_button.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/picture_file.h"
#include "players/ui/file_dialog_window.h"

namespace zephron::players {
namespace {

QPushButton* addButton(QWidget* parent, QLayout* layout, const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Auto-default is off, so Enter in a box never presses a button; eventFilter turns Enter into
    // a focus move instead.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

}  // namespace

bool ShowFace(QLabel* label, const std::string& path) {
    QPixmap face;
    if (path.empty() || !kit::LoadPicture(QString::fromStdString(path), face)) {
        label->clear();
        // An empty path clears the label and counts as success. A path that fails to load also
        // clears the label but returns false. For example, "" gives true and a missing file gives
        // false.
        return path.empty();
    }
    label->setPixmap(face.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

PlayerWindow::PlayerWindow(PlayerDialogModel& model, QString programFolder,
                           std::function<void()> currentChanged, QWidget* parent, const QString& helpPage)
    : QDialog(parent),
      model_(model),
      programFolder_(std::move(programFolder)),
      currentChanged_(std::move(currentChanged)) {
    setObjectName(QStringLiteral("frmPlayer"));
    setWindowTitle(QStringLiteral("プレイヤー登録"));
    auto* outer = new QHBoxLayout(this);
    lstPlayer_ = new QListWidget(this);
    lstPlayer_->setObjectName(QStringLiteral("lstPlayer"));
    outer->addWidget(lstPlayer_);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    auto* form = new QFormLayout;
    right->addLayout(form);
    lblPlayerCode_ = new QLabel(this);
    lblPlayerCode_->setObjectName(QStringLiteral("lblPlayerCode"));
    form->addRow(QStringLiteral("コード"), lblPlayerCode_);

    auto* nameRow = new QHBoxLayout;
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMaxLength(kPlayerNameMaxChars);
    nameRow->addWidget(txtName_);
    nameRow->addWidget(new QLabel(QStringLiteral("（５文字まで）"), this));
    form->addRow(QStringLiteral("名前"), nameRow);

    auto* faceRow = new QHBoxLayout;
    txtFace_ = new QLineEdit(this);
    txtFace_->setObjectName(QStringLiteral("txtFace"));
    faceRow->addWidget(txtFace_);
    QPushButton* faceFile = addButton(this, faceRow, "選択", "cmdFaceFile");
    form->addRow(QStringLiteral("顔ファイル"), faceRow);

    auto* handyRow = new QHBoxLayout;
    txtHandy_ = new QLineEdit(QStringLiteral("0"), this);
    txtHandy_->setObjectName(QStringLiteral("txtHandy"));
    txtHandy_->setMaxLength(4);
    // Only digits pass, at most four of them, so 0 to 9999 can be typed. The label's 0～1000 range
    // is not enforced here.
    txtHandy_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    handyRow->addWidget(txtHandy_);
    handyRow->addWidget(new QLabel(QStringLiteral("（0～1000)"), this));
    form->addRow(QStringLiteral("ハンデ"), handyRow);

    imgFace_ = new QLabel(this);
    imgFace_->setObjectName(QStringLiteral("imgFace"));
    imgFace_->setFixedSize(96, 96);
    right->addWidget(imgFace_);

    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    QPushButton* touroku = addButton(this, buttons, "登録", "cmdTouroku");
    QPushButton* henkou = addButton(this, buttons, "変更", "cmdHenkou");
    QPushButton* sakujo = addButton(this, buttons, "削除", "cmdSakujo");
    QPushButton* close = addButton(this, buttons, "閉じる", "cmdClose");
    buttons->addWidget(kit::NewHelpButton(this, helpPage));

    for (QLineEdit* box : {txtName_, txtHandy_})
        box->installEventFilter(this);
    connect(lstPlayer_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 arrives when the list has no current row. The guard keeps model_.select from ever
        // receiving a negative row.
        if (row < 0)
            return;
        model_.select(row);
        showSelection();
    });
    connect(touroku, &QPushButton::clicked, this, [this] {
        takeBoxes();
        // 登録 and 削除 pass no row, so after a rewrite the list is refilled with nothing selected. 変更
        // reselects the model's selection.
        after(model_.registerPlayer(), std::nullopt);
    });
    connect(henkou, &QPushButton::clicked, this, [this] {
        takeBoxes();
        after(model_.change(), model_.selection());
    });
    connect(sakujo, &QPushButton::clicked, this, [this] {
        takeBoxes();
        after(model_.remove(), std::nullopt);
    });
    connect(faceFile, &QPushButton::clicked, this, [this] {
        // The boxes are taken first so typed edits are in the model while the file dialog is open.
        // A cancelled dialog changes neither the model nor the box.
        takeBoxes();
        if (const auto path =
                AskOpenFile(this, PlayerDialogModel::faceFileDialog(programFolder_.toStdString()))) {
            model_.faceChosen(*path);
            txtFace_->setText(QString::fromStdString(*path));
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    model_.open();
    refill(std::nullopt);
}

QPushButton* PlayerWindow::button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void PlayerWindow::takeBoxes() {
    PlayerBoxes& boxes = model_.boxes();
    boxes.name = txtName_->text().toStdString();
    boxes.face = txtFace_->text().toStdString();
    boxes.handicap = txtHandy_->text().toStdString();
}

void PlayerWindow::refill(std::optional<int> select) {
    // Signals are blocked so that clearing and refilling do not fire currentRowChanged, which
    // would call model_.select on every row change.
    const QSignalBlocker block(lstPlayer_);
    lstPlayer_->clear();
    for (const std::string& name : model_.listItems())
        lstPlayer_->addItem(QString::fromStdString(name));
    // A row at or past the new count, for example a removed last entry, is not selected, and the
    // boxes keep what they showed.
    if (select && *select < lstPlayer_->count()) {
        lstPlayer_->setCurrentRow(*select);
        model_.select(*select);
        showSelection();
    }
    // Here row 0 never enables 変更 or 削除. With no selection currentRow is -1, so both buttons stay
    // off. showSelection enables them by the model's rule alone.
    button("cmdHenkou")->setEnabled(model_.changeAndDeleteEnabled() && lstPlayer_->currentRow() > 0);
    button("cmdSakujo")->setEnabled(model_.changeAndDeleteEnabled() && lstPlayer_->currentRow() > 0);
}

void PlayerWindow::showSelection() {
    const PlayerBoxes& boxes = model_.boxes();
    lblPlayerCode_->setText(QString::fromStdString(model_.codeLabel()));
    txtName_->setText(QString::fromStdString(boxes.name));
    txtFace_->setText(QString::fromStdString(boxes.face));
    txtHandy_->setText(QString::fromStdString(boxes.handicap));
    ShowFace(imgFace_, boxes.face);  // a picture that does not load is simply not shown
    button("cmdHenkou")->setEnabled(model_.changeAndDeleteEnabled());
    button("cmdSakujo")->setEnabled(model_.changeAndDeleteEnabled());
}

void PlayerWindow::after(const PlayerDialogOutcome& outcome, std::optional<int> select) {
    // Without a written file, the list keeps its rows and its selection.
    if (outcome.fileWritten)
        refill(select);
    if (outcome.currentChanged && currentChanged_)
        currentChanged_();
}

// Focus selects the whole text; Enter moves on to the next control.
bool PlayerWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != nullptr && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    if (box != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true consumes the key, so Enter reaches neither the box nor any button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zephron::players
