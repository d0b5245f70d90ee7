/*
 * Paints the teal background window and keeps two text blocks on it: a large italic bold title at
 * the top left and the script's two lines at the bottom right. Each block is a white label over a
 * blue copy of itself, set one or two pixels down and right to look like a shadow. The setters
 * change the text of both copies and then re-place them, and every resize places them again, so
 * the bottom-right block follows the window edge.
 */
#include "setup/ui/back_window.h"

#include "setup/model/setup_session.h"
#include "setup/ui/message_boxes.h"

namespace zephron::setup {
namespace {

// The italic flag also turns on bold, so the two large title labels are bold italic and the small
// line labels are plain.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& colour, int pointSize, bool italic) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet("color: " + colour + "; background: transparent;");
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setItalic(italic);
    font.setBold(italic);
    label->setFont(font);
    return label;
}

}  // namespace

BackWindow::BackWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("frmBack");
    setWindowTitle("Ventrel Professional Version" + ToQString(InstallerVersionText()));
    setAutoFillBackground(true);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(teal);
    // The shadow labels first, so that the white ones are drawn over them.
    lblBackTitle2_ = MakeLabel(this, "lblBackTitle2", "#0000ff", 36, true);
    lblBackTitle1_ = MakeLabel(this, "lblBackTitle1", "#ffffff", 36, true);
    lblPrgTitle2_ = MakeLabel(this, "lblPrgTitle2", "#0000ff", 11, false);
    lblPrgTitle1_ = MakeLabel(this, "lblPrgTitle1", "#ffffff", 11, false);
    resize(800, 600);
}

// Both copies get the same text so the shadow always matches, and adjustSize in PlaceLabels then
// fits them to the new text.
void BackWindow::SetTitle(const QString& title) {
    lblBackTitle1_->setText(title);
    lblBackTitle2_->setText(title);
    PlaceLabels();
}

void BackWindow::SetTitleLines(const QString& line1, const QString& line2) {
    const QString text = line1 + "\n" + line2;
    lblPrgTitle1_->setText(text);
    lblPrgTitle2_->setText(text);
    lblPrgTitle1_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblPrgTitle2_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    PlaceLabels();
}

void BackWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLabels();
}

// The title sits at 24,16 with its shadow 2 px further down and right. The lines are anchored 24
// px from the right and 48 px from the bottom; in an 800x600 window with a 200x40 label, x =
// 800-24-200 = 576 and y = 600-48-40 = 512, and the shadow goes to 577,513.
void BackWindow::PlaceLabels() {
    lblBackTitle1_->adjustSize();
    lblBackTitle2_->adjustSize();
    lblBackTitle1_->move(24, 16);
    lblBackTitle2_->move(26, 18);
    lblPrgTitle1_->adjustSize();
    lblPrgTitle2_->adjustSize();
    const int x = width() - 24 - lblPrgTitle1_->width();
    const int y = height() - 48 - lblPrgTitle1_->height();
    lblPrgTitle1_->move(x, y);
    lblPrgTitle2_->move(x + 1, y + 1);
}

}  // namespace zephron::setup
