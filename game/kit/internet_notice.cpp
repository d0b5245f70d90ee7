/*
 * A fixed-size dialog window with two centred labels; its title bar keeps only the title hint, so
 * it offers no close button.
 */
#include "kit/internet_notice.h"

#include <QLabel>

#include "kit/twips.h"

namespace zephron::kit {

InternetNotice::InternetNotice(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmInetMsg"));
    setWindowTitle(QStringLiteral("ザルバト"));
    setFixedSize(px(4800), px(1500));
    auto* first = new QLabel(QStringLiteral("インターネット接続を確認中です"), this);
    first->setGeometry(twipRect(240, 300, 4320, 360));
    first->setAlignment(Qt::AlignCenter);
    auto* second = new QLabel(QStringLiteral("しばらくおまちください"), this);
    second->setGeometry(twipRect(240, 780, 4320, 360));
    second->setAlignment(Qt::AlignCenter);
}

void InternetNotice::showNow() {
    // repaint paints at once, so the notice shows even if the caller then blocks the event loop.
    show();
    raise();
    repaint();
}

}  // namespace zephron::kit
