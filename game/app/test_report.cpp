#include "app/test_report.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zephron::app {
namespace {

// Object names Qt gives its own parts, and controls without a name, are left out.
bool named(const QObject* o) {
    return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

// The name of a menu entry: its action's, or for an entry that opens a menu that menu's.
QString entryName(const QAction* a) {
    return a->menu() ? a->menu()->objectName() : a->objectName();
}

}  // namespace

TestReport::TestReport(const QString& file) {
    out_ = std::fopen(file.toLocal8Bit().constData(), "w");
    if (out_)
        qApp->installEventFilter(this);
}

TestReport::~TestReport() {
    if (out_) {
        qApp->removeEventFilter(this);
        std::fclose(out_);
    }
}

bool TestReport::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A window counts as shown once the display has mapped it (its first expose), so that a
    // script never clicks into a window that is not on the screen yet.
    if (type == QEvent::Expose && watched->isWindowType()) {
        const auto* handle = static_cast<const QWindow*>(watched);
        if (!handle->isExposed())
            return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == handle && w->isVisible() && !exposed_.contains(w)) {
                exposed_.insert(w);
                connect(w, &QObject::destroyed, this, [this, w] { exposed_.remove(w); });
                // Told once this expose has been handled: the window has been painted then.
                QTimer::singleShot(0, w, [this, w] {
                    if (exposed_.contains(w)) {
                        window("shown", w);
                        controls(w);
                    }
                });
            }
        }
        return false;
    }
    if (type == QEvent::Paint) {
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (watched == texts_[i].label)
                text(i);
        }
    }
    // A named list's rows, as "LIST:ROW", when it is painted with another number of rows.
    if (type == QEvent::Paint && watched->isWidgetType()) {
        if (const auto* list = qobject_cast<const QListWidget*>(watched->parent());
            list && named(list) && list->viewport() == watched && exposed_.contains(list->window()))
            rows(list);
        return false;
    }
    if (!watched->isWidgetType() || (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move &&
                                     type != QEvent::Resize && type != QEvent::EnabledChange))
        return false;
    const auto* w = static_cast<const QWidget*>(watched);
    if (w->isWindow()) {
        if (type == QEvent::Hide && exposed_.remove(w)) {
            rowCounts_.clear();  // its lists may go with it; the others are given again
            window("hidden", w);
        } else if ((type == QEvent::Move || type == QEvent::Resize) && exposed_.contains(w)) {
            controls(w);
        }
    } else if (named(w) && exposed_.contains(w->window()) && type != QEvent::Move && type != QEvent::Resize) {
        // A control shown, hidden, woken or greyed inside a window that is up already.
        control(w);
    }
    return false;
}

void TestReport::watchText(const QLabel* label, const QString& tag) {
    if (label)
        texts_.push_back({label, tag, QString()});
}

void TestReport::text(std::size_t index) {
    WatchedText& watched = texts_[index];
    if (watched.label->text() == watched.text)
        return;
    watched.text = watched.label->text();
    line(watched.tag + QLatin1Char('\t') + watched.text);
}

void TestReport::window(const char* what, const QWidget* w) {
    line(QStringLiteral("%1\t%2\t%3").arg(QLatin1String(what), w->objectName(), w->windowTitle()));
}

void TestReport::controls(const QWidget* w) {
    if (const auto* menu = qobject_cast<const QMenu*>(w)) {
        menuEntries(menu);
        return;
    }
    for (const QWidget* child : w->findChildren<QWidget*>()) {
        if (named(child) && child->isVisible() && child->window() == w)
            control(child);
        if (const auto* bar = qobject_cast<const QMenuBar*>(child); bar && bar->isVisible())
            menuEntries(w, bar);
    }
}

void TestReport::control(const QWidget* w) {
    control(w->window(), w->objectName(), w->metaObject()->className(), w->mapToGlobal(w->rect().center()),
            w->isVisible() && w->isEnabled());
}

void TestReport::control(const QWidget* window, const QString& name, const char* kind, const QPoint& centre,
                         bool ready) {
    line(QStringLiteral("widget\t%1\t%2\t%3\t%4\t%5\t%6\t%7")
             .arg(window->objectName(), window->windowTitle(), name, QLatin1String(kind))
             .arg(centre.x())
             .arg(centre.y())
             .arg(ready ? 1 : 0));
}

void TestReport::rows(const QListWidget* list) {
    if (rowCounts_.value(list, -1) == list->count())
        return;
    rowCounts_.insert(list, list->count());
    for (int i = 0; i < list->count(); ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        control(list->window(), QStringLiteral("%1:%2").arg(list->objectName()).arg(i), "QListWidgetItem",
                list->viewport()->mapToGlobal(r.center()), !r.isEmpty());
    }
}

void TestReport::menuEntries(const QWidget* window, const QMenuBar* bar) {
    for (QAction* a : bar->actions()) {
        const QRect r = bar->actionGeometry(a);
        if (!r.isEmpty() && !entryName(a).isEmpty())
            control(window, entryName(a), "QMenuBar", bar->mapToGlobal(r.center()), a->isEnabled());
    }
}

void TestReport::menuEntries(const QMenu* menu) {
    for (QAction* a : menu->actions()) {
        const QRect r = menu->actionGeometry(a);
        if (a->isVisible() && !a->isSeparator() && !r.isEmpty() && !entryName(a).isEmpty())
            control(menu, entryName(a), "QMenu", menu->mapToGlobal(r.center()), a->isEnabled());
    }
}

void TestReport::line(const QString& text) {
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(out_, "%s\n", oneLine.toUtf8().constData());
    std::fflush(out_);
}

}  // namespace zephron::app
