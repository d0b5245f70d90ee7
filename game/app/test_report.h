// What the scripts that drive the real program read to find their way (--test-report FILE):
// each window as it shows, moves or hides, with the screen position of every named control in
// it and of every menu entry, and each status bar panel as its text changes. A script waits for
// a line here instead of for a fixed time, and clicks a control at the position given for its
// object name instead of at a position of its own.
//
// One line per event, fields separated by tabs:
//   shown  WINDOW TITLE            a window is on the screen (WINDOW is its object name)
//   hidden WINDOW TITLE
//   widget WINDOW TITLE NAME CLASS X Y READY
//                                  a named control (or menu entry) centred at X,Y on the screen,
//                                  READY 1 when it takes clicks (shown and enabled), else 0;
//                                  given again when its window moves or the control is shown,
//                                  hidden, enabled or disabled
//                                  (a row of a named list is the control LIST:ROW, ROW from 0,
//                                  given when the list is painted with another number of rows)
//   panel  N TEXT                  status bar panel N now reads TEXT
//   text   NAME TEXT               the watched label NAME (the main window's score line
//                                  lblTokuten, written when a ball has been counted) reads TEXT
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdio>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

namespace zephron::app {

class TestReport final : public QObject {
  public:
    // Opens FILE (replacing it) and watches every window of the application.
    explicit TestReport(const QString& file);
    ~TestReport() override;
    bool opened() const { return out_ != nullptr; }

    // A label whose text is told each time it is painted with a new one, on a line that starts
    // with `tag` (a status bar panel: "panel\tN"; another label: "text\tNAME").
    void watchText(const QLabel* label, const QString& tag);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void text(std::size_t index);
    void window(const char* what, const QWidget* w);
    void controls(const QWidget* w);
    void control(const QWidget* w);
    void control(const QWidget* window, const QString& name, const char* kind, const QPoint& centre,
                 bool ready);
    void menuEntries(const QWidget* window, const QMenuBar* bar);
    void menuEntries(const QMenu* menu);
    void rows(const QListWidget* list);
    void line(const QString& text);

    std::FILE* out_ = nullptr;
    struct WatchedText {
        const QLabel* label;
        QString tag;
        QString text;
    };
    std::vector<WatchedText> texts_;
    QHash<const QWidget*, int> rowCounts_;  // the rows last reported of each list
    QSet<const QWidget*> exposed_;          // windows reported shown and not hidden since
};

}  // namespace zephron::app
