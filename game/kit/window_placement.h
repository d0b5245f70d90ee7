// Dialogs that open in the middle of the screen rather than over their parent.
#pragma once

#include <QScreen>
#include <QWidget>

namespace zephron::kit {

inline void CentreOnScreen(QWidget* window) {
    window->adjustSize();
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace zephron::kit
