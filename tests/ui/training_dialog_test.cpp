// Training from the main window: the key T opens 球種選択, the dialog's controls and keys, and
// what OK, Cancel and Esc leave in the game.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include "ui/training_dialog.h"
#include "window_fixture.h"

using namespace zephron::core;
using namespace zephron::ui;

namespace zephron::ui {
namespace {

// Runs `steps` on the training dialog once it is open; the dialog is closed afterwards.
void whenDialogOpens(std::function<void(TrainingDialog&)> steps) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, steps = std::move(steps)] {
        auto* dialog = qobject_cast<TrainingDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        steps(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start(5);
}

// The key T opens the dialog once the key has been handled.
void openWithKeyT(QWidget* form, const std::function<bool()>& closed) {
    QTest::keyClick(form, Qt::Key_T);
    QElapsedTimer clock;
    clock.start();
    while (!closed() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(WindowTest, TrainingOkThrowsTheChosenSeriousPitch) {
    whenDialogOpens([](TrainingDialog& d) {
        EXPECT_EQ(d.kyushuLabel()->text(), "ただの棒球");
        EXPECT_FALSE(d.honki()->isChecked());
        d.speedList()->setCurrentRow(1);
        d.honki()->setChecked(true);
        EXPECT_EQ(d.kyushuLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        d.okButton()->click();
    });
    openWithKeyT(form(), [&] {
        return state().gameMode == ModeTraining && QApplication::activeModalWidget() == nullptr;
    });
    EXPECT_EQ(state().gameMode, ModeTraining);
    EXPECT_EQ(state().pitch.speedType, 11);
    EXPECT_EQ(state().seriousFlag, 1);
    EXPECT_EQ(state().level, 0);
    EXPECT_EQ(window().panel(3)->text(), "");
    EXPECT_EQ(window().label("lblLevel")->text(), "");
    EXPECT_EQ(window().windowTitle(), "ザルバト Ver1.00 ＜特訓モード＞");
    EXPECT_GE(form()->width(), window().slider()->geometry().right()) << "training uncovers the slider";

    // The training ball flies with the chosen pitch and shows the zoom bar.
    tap(Qt::Key_Space);
    tap(Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return state().tickPhase == TickPhase::Flying; }));
    EXPECT_EQ(state().pitch.speedType, 11);
    EXPECT_TRUE(engine().view().zoomPanelVisible);
}

TEST_F(WindowTest, TrainingLevelThenCancelKeepsTheLevelAndTheStatusText) {
    const QString levelText = window().panel(3)->text();
    whenDialogOpens([](TrainingDialog& d) {
        d.levelOption(3)->click();
        EXPECT_EQ(d.kyushuLabel()->text(), "レベル３");
        EXPECT_FALSE(d.speedList()->isEnabled());
        // Greyed like the other lists, not kept black.
        const QColor grey = d.speedList()->palette().color(QPalette::Disabled, QPalette::Text);
        EXPECT_NE(grey, QColor(Qt::black));
        EXPECT_EQ(grey, d.findChild<QListWidget*>(QStringLiteral("lstStop"))
                            ->palette()
                            .color(QPalette::Disabled, QPalette::Text));
        d.cancelButton()->click();
    });
    window().menu().training->trigger();
    EXPECT_EQ(state().level, 3);
    EXPECT_EQ(state().pitch, (PitchRecord{0, 0, 0}));
    EXPECT_EQ(window().panel(3)->text(), levelText);
}

TEST_F(WindowTest, TrainingDialogKeys) {
    whenDialogOpens([](TrainingDialog& d) {
        d.speedList()->setFocus();
        QTest::keyClick(d.speedList(), '7');  // level 7 is not playable
        EXPECT_TRUE(d.levelOption(0)->isChecked());
        EXPECT_EQ(d.focusWidget(), d.okButton());
        QTest::keyClick(d.okButton(), '4');
        EXPECT_TRUE(d.levelOption(4)->isChecked());
        QTest::keyClick(d.okButton(), '*');
        EXPECT_TRUE(d.levelOption(0)->isChecked());
        QTest::keyClick(d.okButton(), '2');
        QTest::keyClick(d.okButton(), Qt::Key_Escape);  // closes at once, nothing restored
        EXPECT_FALSE(d.isVisible());
    });
    openWithKeyT(form(), [&] {
        return state().gameMode == ModeTraining && QApplication::activeModalWidget() == nullptr;
    });
    EXPECT_EQ(state().level, 2);
    EXPECT_EQ(state().gameMode, ModeTraining);
}

}  // namespace
}  // namespace zephron::ui
