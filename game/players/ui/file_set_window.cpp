/*
 * Builds the file settings dialog with one row per data file: ranking, all-time ranking and
 * player. Each row is a path label and a selection button driven by FileSetModel. The model
 * decides which rows are enabled, whether Cancel is allowed, and whether ＯＫ may close the dialog.
 * QtFileSetOpener runs the dialog modally over a fresh model for a given mode.
 */
#include "players/ui/file_set_window.h"

#include "kit/help_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "players/ui/file_dialog_window.h"

namespace zephron::players {

FileSetWindow::FileSetWindow(FileSetModel& model, const QString& helpPage, QWidget* parent)
    : QDialog(parent, kNoCloseBox), model_(model) {
    setObjectName(QStringLiteral("frmFileSet"));
    setWindowTitle(QStringLiteral("ファイルの設定"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    struct Row {
        DataFile file;
        const char* caption;
        const char* label;
        const char* button;
    };
    const Row rows[] = {{DataFile::Ranking, "ランキングファイル", "lblRankFile", "cmdRankSel"},
                        {DataFile::AllTime, "歴代ランキングファイル", "lblRekidai", "cmdRekidaiSel"},
                        {DataFile::Player, "プレーヤーファイル", "lblPlayerFile", "cmdPlayerSel"}};
    int r = 0;
    for (const Row& row : rows) {
        // The DataFile value indexes labels_ and buttons_, so those arrays follow the enum's
        // order, not the order of these rows.
        const auto i = static_cast<std::size_t>(row.file);
        auto* label = new QLabel(QString::fromStdString(model_.path(row.file)), this);
        label->setObjectName(QString::fromLatin1(row.label));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(360);
        auto* button = new QPushButton(QStringLiteral("選択"), this);
        button->setObjectName(QString::fromLatin1(row.button));
        const bool on = model_.enabled(row.file);
        label->setEnabled(on);
        button->setEnabled(on);
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
        grid->addWidget(label, r, 1);
        grid->addWidget(button, r, 2);
        // rows is local to the constructor, so the handler captures the file by value rather than
        // a reference to the row.
        const DataFile file = row.file;
        connect(button, &QPushButton::clicked, this, [this, file, label] {
            if (const auto path = AskOpenFile(this, model_.dialogFor(file))) {
                model_.choose(file, *path);
                // The path is re-read from the model so the label shows what the model kept for
                // the file.
                label->setText(QString::fromStdString(model_.path(file)));
            }
        });
        labels_[i] = label;
        buttons_[i] = button;
        ++r;
    }
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setEnabled(model_.cancelEnabled());
    buttons->addWidget(ok);
    buttons->addWidget(cancel_);
    buttons->addWidget(kit::NewHelpButton(this, helpPage));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (model_.ok())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &FileSetWindow::reject);
}

void FileSetWindow::reject() {
    // Escape also reaches reject, so checking the Cancel button keeps a dialog whose Cancel is
    // disabled open until ＯＫ succeeds.
    if (cancel_->isEnabled())
        QDialog::reject();
}

bool QtFileSetOpener::openForced(FileSetMode mode) {
    // The model and window live only for this call; the result tells whether ＯＫ closed the dialog.
    FileSetModel model(mode, settings_, prompter_);
    FileSetWindow window(model, helpPage_, parent_);
    return window.exec() == QDialog::Accepted;
}

}  // namespace zephron::players
