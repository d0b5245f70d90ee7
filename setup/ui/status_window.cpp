/*
 * Builds the modal progress window. It holds a message label, a progress box that stays hidden
 * until SetProgressVisible shows it, and an abort button that stays disabled until SetAbortEnabled
 * turns it on and whose click is re-emitted as AbortPressed. The window closes only through
 * CloseNow.
 */
#include "setup/ui/status_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zephron::setup {

// A dialog with a title bar but none of the title bar's buttons.
StatusWindow::StatusWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmStatus");
    setWindowTitle("進行状況");
    // Application-modal, so the other windows take no input while it is shown.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* grpMessage = new QGroupBox("メッセージ", this);
    grpMessage->setObjectName("grpMessage");
    auto* messageLayout = new QVBoxLayout(grpMessage);
    lblMessage_ = new QLabel(grpMessage);
    lblMessage_->setObjectName("lblMessage");
    lblMessage_->setWordWrap(true);
    lblMessage_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblMessage_->setMinimumHeight(60);
    messageLayout->addWidget(lblMessage_);
    layout->addWidget(grpMessage);

    fraStatus_ = new QGroupBox("進行状況", this);
    fraStatus_->setObjectName("fraStatus");
    auto* statusLayout = new QVBoxLayout(fraStatus_);
    prgStatus_ = new QProgressBar(fraStatus_);
    prgStatus_->setObjectName("prgStatus");
    // The bar takes whole percents from 0 to 100; the counts go in the label beneath it, since the
    // bar's own text is hidden.
    prgStatus_->setRange(0, 100);
    prgStatus_->setTextVisible(false);
    lblStatus_ = new QLabel("0%(0/0)", fraStatus_);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setAlignment(Qt::AlignCenter);
    statusLayout->addWidget(prgStatus_);
    statusLayout->addWidget(lblStatus_);
    layout->addWidget(fraStatus_);
    fraStatus_->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAbort_ = new QPushButton("中断(&A)", this);
    btnAbort_->setObjectName("btnAbort");
    btnAbort_->setEnabled(false);
    buttons->addWidget(btnAbort_);
    layout->addLayout(buttons);
    connect(btnAbort_, &QPushButton::clicked, this, &StatusWindow::AbortPressed);
    setFixedSize(460, 260);
}

void StatusWindow::SetMessage(const QString& text) {
    lblMessage_->setText(text);
}

void StatusWindow::SetProgressVisible(bool visible) {
    fraStatus_->setVisible(visible);
}

void StatusWindow::SetProgress(int percent, const QString& text) {
    prgStatus_->setValue(percent);
    lblStatus_->setText(text);
}

void StatusWindow::SetAbortEnabled(bool enabled) {
    btnAbort_->setEnabled(enabled);
}

void StatusWindow::CloseNow() {
    // closing_ is never reset, so after CloseNow every later close is accepted as well.
    closing_ = true;
    close();
}

void StatusWindow::closeEvent(QCloseEvent* event) {
    // The window's own close button does nothing: the run decides when it goes.
    if (closing_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace zephron::setup
