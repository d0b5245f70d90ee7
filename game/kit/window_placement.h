// Dialogs that open in the middle of the screen rather than over their parent, and the side
// windows that open beside the main window so that the play field stays in sight.
#pragma once

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zephron::kit {

inline void CentreOnScreen(QWidget* window) {
    window->adjustSize();
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// Moves `window` beside `anchor` (right, left, below, above: the first side with room on the
// anchor's screen, within its available area); when no side has room, as near to the right as
// the area allows, never off it where it fits at all.
inline void PlaceBeside(QWidget* window, const QWidget* anchor) {
    const QScreen* screen = anchor != nullptr ? anchor->screen() : nullptr;
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = anchor->frameGeometry();
    const QSize size = window->frameGeometry().size();
    const QPoint sides[] = {{main.right() + 1, main.top()},
                            {main.left() - size.width(), main.top()},
                            {main.left(), main.bottom() + 1},
                            {main.left(), main.top() - size.height()}};
    for (const QPoint& at : sides) {
        if (area.contains(QRect(at, size))) {
            window->move(at);
            return;
        }
    }
    const int x =
        std::clamp(sides[0].x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y =
        std::clamp(sides[0].y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    window->move(x, y);
}

// Keeps `window` beside its parent's window: placed there when it shows, and again when it grows
// (the ranking window widens with its detail panel). Owned by the window.
class BesideParent final : public QObject {
  public:
    explicit BesideParent(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const bool shown = event->type() == QEvent::Show;
        const bool grown = event->type() == QEvent::Resize && window->isVisible();
        if ((shown || grown) && window->parentWidget() != nullptr)
            PlaceBeside(window, window->parentWidget()->window());
        return false;
    }
};

}  // namespace zephron::kit
