/*
 * A small note-pad window for the memo file: a text editor over two buttons, one reading the file
 * into the editor and one writing the editor's text back. Both buttons go through the free
 * MemoFile_Read and MemoFile_Write, which handle the encoding and line ends. A write that fails
 * shows a warning. Closing the window emits closed() for its owner.
 */
#include "ui/memo_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include "ui/memo_file.h"

namespace zephron::ui {

// A top-level window with only a title and a close button, held at 420 by 300 pixels.
MemoWindow::MemoWindow(QString memoFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      file_(std::move(memoFile)) {
    setObjectName("frmMemo");
    setWindowTitle(QStringLiteral("メモの表示"));
    txtMemo_ = new QPlainTextEdit(this);
    txtMemo_->setObjectName("txtMemo");
    txtMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* read = new QPushButton(QStringLiteral("メモを読み込む"), this);
    read->setObjectName("cmdRead");
    auto* write = new QPushButton(QStringLiteral("メモを書き込む"), this);
    write->setObjectName("cmdWrite");
    // The members share their names with the free functions. Inside them the free functions must
    // therefore be named with zephron::ui::, or the member itself would be found.
    connect(read, &QPushButton::clicked, this, &MemoWindow::MemoFile_Read);
    connect(write, &QPushButton::clicked, this, &MemoWindow::MemoFile_Write);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMemo_);
    layout->addLayout(buttons);
    setFixedSize(420, 300);
}

// The file is read before showing, so text in the editor that was not saved is replaced by what is
// on disk.
void MemoWindow::open() {
    MemoFile_Read();
    show();
    raise();
    activateWindow();
}

void MemoWindow::MemoFile_Read() {
    txtMemo_->setPlainText(QString::fromStdString(zephron::ui::MemoFile_Read(file_.toStdString())));
}

// On failure the editor keeps its text, so the user can try again.
void MemoWindow::MemoFile_Write() {
    if (!zephron::ui::MemoFile_Write(file_.toStdString(), txtMemo_->toPlainText().toStdString())) {
        QMessageBox::warning(this, QStringLiteral("メモの表示"),
                             QStringLiteral("メモを書き込めませんでした"));
    }
}

void MemoWindow::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

}  // namespace zephron::ui
