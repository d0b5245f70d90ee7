// The installer's windows on Qt's offscreen platform: the pages, the run with its message
// boxes, the failure view and the end, as a person goes through them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

#include "setup/ui/setup_controller.h"
#include "setup_fixture.h"

namespace zephron::setup::testing {
namespace {

// Polls `condition` until it holds or more than `milliseconds` have passed (10 s by default),
// returning whether it held. Qt only delivers queued signals, timers and newly shown windows while
// the event loop runs, so each turn hands up to 20 ms to the event loop. The 1 ms sleep keeps the
// loop from spinning flat out.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        // Without this call nothing the controller queued would ever be handled, and the condition
        // could not change while the test thread waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Returns the first visible message box among the top-level windows, or null. A box that has been
// closed but not yet deleted is still a top-level widget, so the visibility check keeps it from
// counting as open.
QMessageBox* OpenBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Waits for the next message box, checks its title and presses `button`; returns its text.
QString AnswerBox(const QString& title, QMessageBox::StandardButton button) {
    QMessageBox* box = nullptr;
    // The assignment inside the lambda keeps the box that was found for use after the wait. EXPECT
    // is used rather than ASSERT because googletest's ASSERT macros only work in functions
    // returning void, and this one returns a QString.
    EXPECT_TRUE(WaitFor([&] { return (box = OpenBox()) != nullptr; })) << title.toStdString();
    // On a timeout the failure is already recorded with the expected title; the empty text makes
    // the caller's comparison fail as well.
    if (box == nullptr) {
        return {};
    }
    EXPECT_EQ(box->windowTitle(), title);
    // Read before the click, since clicking closes the box.
    const QString text = box->text();
    box->button(button)->click();
    // Waits up to 2 s for this box to disappear, so the next OpenBox call does not find the same
    // box again; the result is ignored.
    WaitFor([&] { return OpenBox() == nullptr; }, 2000);
    return text;
}

// Each test gets its own sandbox, a host pointed at it, and a controller with the sandbox's
// distribution folder and no arguments. sandbox_ is declared first, so it is built before host_
// and controller_ and removed after them.
class SetupWindowTest : public ::testing::Test {
  protected:
    SetupWindowTest() {
        // The constructor body runs after the members are built, so these files exist by the time
        // a test calls Show but not while the controller is constructed. Only GAME.EXE is written,
        // so copying LOST.DAT fails and the install reaches the failure view.
        WriteFile(sandbox_.Dist() / "SETUP.INI",
                  "[Title]\nSetup=ザルバト セットアップ\nProgram=ザルバト\n[Extend]\nSetupSpeed=1\n"
                  "[DefaultFolder]\nFolder=(Prg)\\Zephron\n[EULA]\nFile=LICENSE.TXT\n"
                  "[CopyFile]\nFile1=(App)\\GAME.EXE\nFile2=(App)\\LOST.DAT\n");
        WriteFile(sandbox_.Dist() / "LICENSE.TXT", "使用許諾の本文");
        WriteFile(sandbox_.Dist() / "GAME.EXE", "game");
    }
    // Records a non-fatal failure naming the widget when the lookup finds nothing, and returns the
    // pointer either way.
    template <class T>
    T* Find(QWidget& window, const char* name) {
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // btnEvent is the forward button of the main window; its caption changes from page to page.
    QPushButton* EventButton() { return Find<QPushButton>(controller_.Main(), "btnEvent"); }
    // A script of one file into an existing folder, started past its welcome page.
    void StartSingleFileInstall(const std::string& extend, const std::string& more = {}) {
        // Replaces the fixture's script. `extend` fills [Extend] and `more` is appended after
        // [CopyFile] to add whole sections. With no [EULA] section, the first click leaves the
        // welcome page and the second starts the run from the folder page.
        WriteFile(sandbox_.Dist() / "SETUP.INI", "[Extend]\n" + extend +
                                                     "\n[DefaultFolder]\nFolder=(Prg)\\Zephron\n"
                                                     "[CopyFile]\nFile1=(App)\\GAME.EXE\n" +
                                                     more);
        // The folder exists beforehand, so the run does not stop at the folder-creation question
        // that the first test answers.
        fs::create_directories(sandbox_.ProgramFiles() + "Zephron");
        controller_.Show();
        // An ASSERT failing inside this void helper returns only from the helper; the calling test
        // carries on.
        ASSERT_TRUE(WaitFor([&] { return EventButton()->isEnabled(); }));
        EventButton()->click();
        EventButton()->click();
    }

    Sandbox sandbox_;
    SandboxHost host_{sandbox_};
    // An empty argument list starts an install. The uninstall test passes the path of an
    // UNSETUP.INI instead.
    SetupController controller_{host_, sandbox_.Dist().string(), {}};
};

TEST_F(SetupWindowTest, APersonInstallsThroughThePages) {
    QSignalSpy finished(&controller_, &SetupController::Finished);
    controller_.Show();
    ASSERT_TRUE(WaitFor([&] { return EventButton()->isEnabled(); }));
    EXPECT_EQ(controller_.Main().windowTitle(), "ザルバト セットアップ");
    EXPECT_EQ(controller_.Back().windowTitle(), "Ventrel Professional Version1.00(Build:0001)");
    EXPECT_EQ(Find<QLabel>(controller_.Back(), "lblBackTitle1")->text(), "ザルバト セットアップ");
    EXPECT_TRUE(Find<QLabel>(controller_.Main(), "lblTitleMessage")
                    ->text()
                    .contains("ザルバト セットアッププログラムへようこそ"));
    EXPECT_EQ(EventButton()->text(), "セットアップ続行(&C)");

    EventButton()->click();
    EXPECT_EQ(Find<QGroupBox>(controller_.Main(), "fraReadme")->title(), "使用許諾契約書");
    EXPECT_EQ(Find<QPlainTextEdit>(controller_.Main(), "txtReadme")->toPlainText(), "使用許諾の本文");
    EXPECT_EQ(EventButton()->text(), "同意する(&A)");
    EXPECT_EQ(Find<QPushButton>(controller_.Main(), "btnEnd")->text(), "同意しない(&N)");

    EventButton()->click();
    auto* folder = Find<QLineEdit>(controller_.Main(), "txtFolder");
    // The script's (Prg)\Zephron becomes the sandbox's ~/.local/opt/ plus "Zephron/", with the
    // backslash turned into a trailing slash.
    EXPECT_EQ(folder->text().toStdString(), sandbox_.ProgramFiles() + "Zephron/");
    EXPECT_TRUE(folder->isEnabled());
    EXPECT_EQ(EventButton()->text(), "セットアップ開始(&S)");
    const std::string app = sandbox_.HomeText() + "Games/Zephron/";
    // A folder that does not exist yet, so the run asks whether to create it.
    folder->setText(QString::fromStdString(app));

    EventButton()->click();
    EXPECT_TRUE(WaitFor([&] { return controller_.Status().isVisible(); }));
    EXPECT_FALSE(controller_.Main().isVisible());
    EXPECT_EQ(AnswerBox("フォルダ作成", QMessageBox::Yes).toStdString(),
              app + "\n\nこのフォルダは存在しません．作成してもよろしいですか？");
    // This warning follows the failed copy of LOST.DAT; answering Yes leads on to the failure
    // view.
    AnswerBox("警告", QMessageBox::Yes);

    // The failure view waits for 続行(&C).
    ASSERT_TRUE(WaitFor([&] { return controller_.Main().isVisible(); }));
    EXPECT_FALSE(controller_.Status().isVisible());
    EXPECT_EQ(Find<QGroupBox>(controller_.Main(), "fraReadme")->title(), "作成・コピー処理失敗　詳細表示");
    EXPECT_TRUE(Find<QPlainTextEdit>(controller_.Main(), "txtReadme")->toPlainText().contains("LOST.DAT"));
    EXPECT_EQ(EventButton()->text(), "続行(&C)");
    EventButton()->click();

    // The completion box only appears after 続行 is pressed on the failure view.
    EXPECT_TRUE(AnswerBox("完了", QMessageBox::Ok).startsWith("セットアップが完了しました．"));
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_FALSE(controller_.Main().isVisible());
    EXPECT_FALSE(controller_.Status().isVisible());
    // GAME.EXE is still copied even though LOST.DAT failed, and the uninstall script is written
    // into the chosen folder.
    EXPECT_EQ(ReadFile(app + "GAME.EXE"), "game");
    EXPECT_TRUE(fs::exists(app + "UNSETUP.INI"));
    EXPECT_TRUE(fs::is_empty(sandbox_.Temporary()));  // the work folder is gone
}

TEST_F(SetupWindowTest, APersonUninstallsWithTheOptionsAndTheSharedFileQuestion) {
    const std::string app = sandbox_.ProgramFiles() + "Zephron/";
    WriteFile(app + "SHARED.DAT", "shared");
    WriteFile(app + "GAME.INI", "settings");
    // SHARED.DAT carries the /S flag. CheckBox=1,0,0,0 shows up below as the INI box checked and
    // the GID box unchecked.
    WriteFile(app + "UNSETUP.INI",
              "[Title]\r\nUnSetup=ザルバト アンセットアップ\r\n[SetupFolder]\r\nFolder=" + app +
                  "\r\n[DeleteFile]\r\nFile1=" + app + "SHARED.DAT,/S\r\nFile2=" + app +
                  "UNSETUP.INI\r\n[UnSetupOption]\r\nCheckBox=1,0,0,0\r\n");
    // Gives SHARED.DAT a SharedDLLs count of 1 in the host's registry, so deleting it brings up
    // the shared-file question.
    host_.SystemRegistry().WriteDword(RegistryRoot::LocalMachine,
                                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                                      app + "SHARED.DAT", 1);
    // Started from the state folder with the UNSETUP.INI path as its argument, so the controller
    // runs the uninstall.
    SetupController uninstaller(host_, sandbox_.StateFolder(), {app + "UNSETUP.INI"});
    QSignalSpy finished(&uninstaller, &SetupController::Finished);
    uninstaller.Show();
    auto* start = Find<QPushButton>(uninstaller.Main(), "btnEvent");
    ASSERT_TRUE(WaitFor([&] { return start->isEnabled(); }));
    EXPECT_EQ(start->text(), "アンセットアップ開始(&S)");
    EXPECT_EQ(uninstaller.Main().windowTitle(), "ザルバト アンセットアップ");
    EXPECT_EQ(Find<QGroupBox>(uninstaller.Main(), "grpOption")->title(),
              "アンセットアップ(アンインストール)オプション");
    EXPECT_EQ(Find<QGroupBox>(uninstaller.Main(), "fraShortCut")->title(), "ファイルの追加削除");
    EXPECT_TRUE(Find<QLineEdit>(uninstaller.Main(), "txtFolder")->isReadOnly());
    EXPECT_FALSE(Find<QCheckBox>(uninstaller.Main(), "chkOverWrite")->isVisible());
    EXPECT_TRUE(Find<QLabel>(uninstaller.Main(), "lblUnSetupInfo")->isVisible());
    auto* iniBox = Find<QCheckBox>(uninstaller.Main(), "chkSCutDesktop");
    auto* gidBox = Find<QCheckBox>(uninstaller.Main(), "chkSCutStartMenu");
    EXPECT_EQ(iniBox->text(), "*.INIファイル");
    EXPECT_TRUE(iniBox->isChecked());
    EXPECT_EQ(gidBox->text(), "*.GIDファイル");
    EXPECT_FALSE(gidBox->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(uninstaller.Main(), "chkSCutStartUp")->isEnabled());

    start->click();
    QMessageBox* custom = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (custom = OpenBox()) != nullptr; }));
    EXPECT_EQ(custom->objectName(), "frmCustomDlg");
    EXPECT_EQ(custom->windowTitle(), "ファイル削除の確認");
    QStringList captions;
    QAbstractButton* keepAll = nullptr;
    for (QAbstractButton* button : custom->buttons()) {
        captions << button->text();
        if (button->text() == "すべて保存(&A)") {
            keepAll = button;
        }
    }
    // Sorted so the comparison does not depend on the order of the buttons in the box.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"いいえ(&N)", "すべて保存(&A)", "すべて削除(&D)", "はい(&Y)"}));
    ASSERT_NE(keepAll, nullptr);
    // Keeping SHARED.DAT leaves the folder non-empty, so removing the setup folder fails and a
    // warning follows.
    keepAll->click();
    WaitFor([&] { return OpenBox() == nullptr; }, 2000);

    // The kept file leaves the folder in place: reported in the failure view, whose end button
    // is hidden (the uninstall cannot be left), then the end.
    EXPECT_TRUE(AnswerBox("警告", QMessageBox::Yes).contains("一部の処理が失敗しました"));
    auto* readme = Find<QPlainTextEdit>(uninstaller.Main(), "txtReadme");
    ASSERT_TRUE(WaitFor([&] { return readme->isVisible(); }));
    EXPECT_TRUE(readme->toPlainText().startsWith("<SetupFolder> "));
    EXPECT_TRUE(Find<QPushButton>(uninstaller.Main(), "btnEnd")->isHidden());
    EXPECT_EQ(start->text(), "続行(&C)");
    start->click();
    EXPECT_EQ(AnswerBox("完了", QMessageBox::Ok), "アンセットアップを完了しました．");
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(ReadFile(app + "SHARED.DAT"), "shared");
    // GAME.INI is not in [DeleteFile]; it goes because the INI option is checked.
    EXPECT_FALSE(fs::exists(app + "GAME.INI"));
    EXPECT_FALSE(fs::exists(app + "UNSETUP.INI"));
}

TEST_F(SetupWindowTest, EndingBeforeTheInstallIsConfirmed) {
    QSignalSpy finished(&controller_, &SetupController::Finished);
    controller_.Show();
    ASSERT_TRUE(WaitFor([&] { return EventButton()->isEnabled(); }));
    auto* end = Find<QPushButton>(controller_.Main(), "btnEnd");
    end->click();
    // Answering No keeps the main window open and does not emit Finished.
    EXPECT_EQ(AnswerBox("終了確認", QMessageBox::No),
              "セットアップ・アンセットアップは終了していません．\n終了してもよろしいですか？");
    EXPECT_TRUE(controller_.Main().isVisible());
    EXPECT_EQ(finished.count(), 0);
    end->click();
    AnswerBox("終了確認", QMessageBox::Yes);
    EXPECT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_FALSE(controller_.Main().isVisible());

    // On the licence page "同意しない(&N)" ends at once.
    SetupController second(host_, sandbox_.Dist().string(), {});
    QSignalSpy secondFinished(&second, &SetupController::Finished);
    second.Show();
    auto* secondEvent = second.Main().findChild<QPushButton*>("btnEvent");
    ASSERT_TRUE(WaitFor([&] { return secondEvent->isEnabled(); }));
    secondEvent->click();
    second.Main().findChild<QPushButton*>("btnEnd")->click();
    EXPECT_TRUE(WaitFor([&] { return secondFinished.count() == 1; }, 2000));
    // No confirmation box is shown on this path.
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(SetupWindowTest, TheAbortButtonStopsTheRun) {
    QSignalSpy finished(&controller_, &SetupController::Finished);
    // SetupSpeed=400 rather than the fixture's 1, so the run is still going when the abort button
    // becomes usable.
    StartSingleFileInstall("SetupSpeed=400");
    auto* abort = Find<QPushButton>(controller_.Status(), "btnAbort");
    ASSERT_TRUE(WaitFor([&] { return abort->isEnabled(); }));
    abort->click();
    AnswerBox("中断の確認", QMessageBox::Yes);
    EXPECT_EQ(AnswerBox("中断", QMessageBox::Ok), "セットアップを中断しました．");
    EXPECT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    // After the abort, no uninstall script is left in the folder.
    EXPECT_FALSE(fs::exists(sandbox_.ProgramFiles() + "Zephron/UNSETUP.INI"));
}

TEST_F(SetupWindowTest, ARestartAskedByTheScriptIsOfferedAtTheEnd) {
    QSignalSpy finished(&controller_, &SetupController::Finished);
    // Asks for a restart at the end. host_.acceptRestart is false by default, so the offer is
    // declined.
    StartSingleFileInstall("SetupSpeed=1", "[ExecuteFile]\nFile=WINDOWS_REBOOT\n");
    // No completion box: the restart takes its place, and declining it leaves a warning.
    EXPECT_EQ(AnswerBox("警告", QMessageBox::Ok), "Windowsを再起動すると，セットアップは完了します．");
    EXPECT_EQ(host_.restartOffers, 1);
    EXPECT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(fs::exists(sandbox_.ProgramFiles() + "Zephron/GAME.EXE"));
}

}  // namespace
}  // namespace zephron::setup::testing

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the environment already names one, so the tests run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The QApplication must exist before any test builds a widget. It takes its own options out of
    // argv before googletest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
