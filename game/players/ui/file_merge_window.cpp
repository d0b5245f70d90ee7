/*
 * Lays out the merge dialog and forwards each button to FileMergeModel, which holds the base file,
 * the file list, the selection and the merge itself. After any change to the list, refill rebuilds
 * the list widget and the delete button's state from the model. The dialog is accepted only when
 * the model's ok returns true, and Cancel rejects without asking the model.
 */
#include "players/ui/file_merge_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/help_button.h"
#include "kit/program_paths.h"
#include "players/ui/file_dialog_window.h"

namespace zephron::players {

FileMergeWindow::FileMergeWindow(FileMergeModel& model, const QString& helpFolder, QWidget* parent)
    : QDialog(parent, kNoCloseBox), model_(model) {
    setObjectName(QStringLiteral("frmFileMarge"));
    setWindowTitle(QString::fromStdString(model_.windowTitle()));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QString::fromStdString(model_.baseLabel()), this));
    auto* baseRow = new QHBoxLayout;
    lblMotoFile_ = new QLabel(this);
    lblMotoFile_->setObjectName(QStringLiteral("lblMotoFile"));
    lblMotoFile_->setFrameShape(QFrame::Panel);
    lblMotoFile_->setFrameShadow(QFrame::Sunken);
    lblMotoFile_->setMinimumWidth(360);
    auto* motoSel = new QPushButton(QStringLiteral("選択"), this);
    motoSel->setObjectName(QStringLiteral("cmdMotoSel"));
    baseRow->addWidget(lblMotoFile_);
    baseRow->addWidget(motoSel);
    outer->addLayout(baseRow);

    outer->addWidget(new QLabel(QString::fromStdString(model_.listLabel()), this));
    auto* listRow = new QHBoxLayout;
    lstMargeFile_ = new QListWidget(this);
    lstMargeFile_->setObjectName(QStringLiteral("lstMargeFile"));
    listRow->addWidget(lstMargeFile_);
    auto* listButtons = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("追加"), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    delete_ = new QPushButton(QStringLiteral("削除"), this);
    delete_->setObjectName(QStringLiteral("cmdDelete"));
    listButtons->addWidget(add);
    listButtons->addWidget(delete_);
    listButtons->addStretch();
    listRow->addLayout(listButtons);
    outer->addLayout(listRow);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(kit::NewHelpButton(
        this, helpFolder.isEmpty() ? QString() : kit::HelpPage(helpFolder, model_.helpTopic())));
    outer->addLayout(buttons);

    connect(motoSel, &QPushButton::clicked, this, [this] {
        // A cancelled dialog leaves the base and its label unchanged; the label shows the path as
        // the dialog returned it.
        if (const auto path = AskOpenFile(this, model_.baseDialog())) {
            model_.setBase(*path);
            lblMotoFile_->setText(QString::fromStdString(*path));
        }
    });
    connect(add, &QPushButton::clicked, this, [this] {
        if (const auto path = AskOpenFile(this, model_.addDialog())) {
            model_.add(*path);
            refill();
        }
    });
    connect(lstMargeFile_, &QListWidget::currentRowChanged, this, [this](int row) {
        // row is -1 when the list has no current row; the model's selection is then left alone,
        // but the delete button is still re-read from the model.
        if (row >= 0)
            model_.select(row);
        delete_->setEnabled(model_.deleteEnabled());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        model_.removeSelected();
        refill();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // When ok returns false the dialog stays open with the chosen files as they were.
        if (model_.ok())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    refill();
}

void FileMergeWindow::refill() {
    // Blocking signals keeps clear and setCurrentRow from emitting currentRowChanged, which would
    // feed the rebuild's rows back into model_.select.
    const QSignalBlocker block(lstMargeFile_);
    lstMargeFile_->clear();
    for (const std::string& path : model_.files())
        lstMargeFile_->addItem(QString::fromStdString(path));
    // The model's selection is restored after the rebuild; with no selection no row is current.
    if (model_.selection())
        lstMargeFile_->setCurrentRow(*model_.selection());
    delete_->setEnabled(model_.deleteEnabled());
}

}  // namespace zephron::players
