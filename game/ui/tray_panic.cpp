/*
 * Hides the main window behind a notification-area icon that is created on first use and then
 * reused, or only minimises the window where there is no notification area. A click or double
 * click on the icon restores the window and hides the icon again.
 */
#include "ui/tray_panic.h"

namespace zephron::ui {

TrayPanic::TrayPanic(QWidget* window, QIcon icon, QMenu* popup)
    : window_(window), picture_(std::move(icon)), popup_(popup) {}

void TrayPanic::hideWindow() {
    // window_ is a QPointer, so once the window is deleted these methods do nothing.
    if (!window_)
        return;
    if (!trayAvailable()) {
        window_->showMinimized();
        return;
    }
    if (!icon_) {
        icon_ = new QSystemTrayIcon(picture_, this);
        icon_->setToolTip(QStringLiteral("ザルバト"));
        icon_->setContextMenu(popup_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                restoreWindow();
        });
    }
    icon_->show();
    window_->hide();  // the game goes on: a ball in flight flies on
}

void TrayPanic::restoreWindow() {
    if (!window_)
        return;
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
    removeIcon();
}

void TrayPanic::removeIcon() {
    if (icon_)
        icon_->hide();
}

}  // namespace zephron::ui
