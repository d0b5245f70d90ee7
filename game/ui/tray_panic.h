// Panic mode: the main window hides and an icon in the notification area brings it back.
// Where the desktop has no notification area the window is only minimised.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

namespace zephron::ui {

class TrayPanic final : public QObject {
    Q_OBJECT
  public:
    // `popup` (ポップアップ１) opens on a right click of the icon.
    TrayPanic(QWidget* window, QIcon icon, QMenu* popup);

    static bool trayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }
    bool iconShown() const { return icon_ && icon_->isVisible(); }

    void hideWindow();
    void restoreWindow();
    void removeIcon();

  private:
    QPointer<QWidget> window_;
    QIcon picture_;
    QPointer<QMenu> popup_;
    QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace zephron::ui
