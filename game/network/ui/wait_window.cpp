/*
 * Builds the message window: two centred labels with WaitText's first and second lines, stacked
 * vertically, at least 300 pixels wide and centred on screen.
 */
#include "network/ui/wait_window.h"

#include <QVBoxLayout>

#include "kit/window_placement.h"

namespace zephron::network {

WaitWindow::WaitWindow(const WaitText& text, QWidget* parent) : FixedDialog(parent) {
    setObjectName("frmMsg");
    setWindowTitle(QStringLiteral("メッセージ"));
    auto* layout = new QVBoxLayout(this);
    const std::string lines[] = {text.first, text.second};
    for (int i = 0; i < 2; ++i) {
        label_[i] = new QLabel(QString::fromStdString(lines[i]), this);
        // The names Label1_0 and Label1_1 let each label be found by name.
        label_[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label_[i]->setAlignment(Qt::AlignCenter);
        layout->addWidget(label_[i]);
    }
    setMinimumWidth(300);
    kit::CentreOnScreen(this);
}

}  // namespace zephron::network
