// Answers the modal dialogs and message boxes that code under test opens with exec(): each
// step gets the next modal window as it appears and closes it.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

namespace zephron::testing {

class ModalScript {
  public:
    ModalScript() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    void then(std::function<void(QWidget*)> step) { steps_.push_back(std::move(step)); }
    bool done() const { return steps_.empty(); }

    // A step that notes a message box's title and text and presses `button`.
    static std::function<void(QWidget*)> answer(std::string* seen, QMessageBox::StandardButton button) {
        return [seen, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box == nullptr) {
                *seen = std::string("not a message box: ") + w->metaObject()->className();
                w->close();
                return;
            }
            *seen = (box->windowTitle() + QLatin1Char('|') + box->text()).toStdString();
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        };
    }

  private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        // A box may reuse the address of the one before, so handled windows are marked.
        if (w == nullptr || steps_.empty() || w->property("scripted").toBool() || !w->isVisible())
            return;
        w->setProperty("scripted", true);
        auto step = std::move(steps_.front());
        steps_.pop_front();
        // Run outside this timer's slot: a step may open the next modal window, and a timer
        // does not fire again while its own slot is still running.
        QTimer::singleShot(0, w, [w, step = std::move(step)] { step(w); });
    }

    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> steps_;
};

}  // namespace zephron::testing
