// The open dialogs of the file locations and the merge: a name that does not exist yet is a
// file to be created there, and the filter shows each pattern once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include "players/model/file_merge_model.h"
#include "players/model/file_set_model.h"
#include "players/ui/file_dialog_window.h"
#include "players_fixture.h"

using namespace zephron::players;

namespace zephron::testing {
namespace {

// Types `name` into the next file dialog and presses its accept button; a dialog that refuses
// the name is still open afterwards and is cancelled.
struct TypeNameAndAccept {
    explicit TypeNameAndAccept(QString name) : name_(std::move(name)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            timer_.stop();
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            dialog->selectFile(name_);
            // Qt answers a name it refuses with a message box of its own: note it, close it.
            QObject::connect(&boxes_, &QTimer::timeout, [this] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    refused = true;
                    box->reject();
                }
            });
            boxes_.start(10);
            static_cast<QDialog*>(dialog)->accept();  // the accept button's path
            boxes_.stop();
            if (dialog->isVisible()) {
                refused = true;
                dialog->reject();
            }
        });
        timer_.start();
    }
    QString title;
    QStringList filters;
    bool refused = false;

  private:
    QString name_;
    QTimer timer_;
    QTimer boxes_;
};

TEST_F(PlayersTest, ANewFileNameIsTakenInTheFileSettingsAndAsTheMergeBase) {
    FileSetModel fileSettings(FileSetMode::All, settings, prompter);
    FileMergeModel merge(MergeKind::Ranking, settings, prompter);
    const struct {
        const char* name;
        FileDialogRequest request;
        const char* newName;
        bool taken;
    } cases[] = {
        {"ranking file", fileSettings.dialogFor(DataFile::Ranking), "NEW.RNK", true},
        {"all-time file", fileSettings.dialogFor(DataFile::AllTime), "NEW.RK2", true},
        {"player file", fileSettings.dialogFor(DataFile::Player), "NEWPLAYER.DAT", true},
        {"merge base", merge.baseDialog(), "MERGED.RNK", true},
        {"file to merge: must exist", merge.addDialog(), "NOTTHERE.RNK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wanted =
            QDir(QString::fromStdString(folder.path())).filePath(QString::fromUtf8(c.newName));
        ASSERT_FALSE(QFileInfo::exists(wanted));
        TypeNameAndAccept typing(wanted);
        const auto chosen = AskOpenFile(nullptr, c.request);
        EXPECT_EQ(typing.title.toStdString(), c.request.title);
        EXPECT_EQ(typing.refused, !c.taken);
        if (c.taken) {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)), QFileInfo(wanted));
        } else {
            EXPECT_FALSE(chosen.has_value());
        }
    }
}

TEST(QtFilterTest, EachPatternShowsOnce) {
    const struct {
        const char* game;
        const char* qt;
    } cases[] = {
        {"リプレイデータファイル(*.rpy)|*.rpy", "リプレイデータファイル(*.rpy)"},
        {"ランキングファイル(*.rnk;*.rk2)|*.rnk;*.rk2", "ランキングファイル(*.rnk *.rk2)"},
        {"画像ファイル|*.jpg;*.bmp", "画像ファイル (*.jpg *.bmp)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFilter(c.game).toStdString(), c.qt) << c.game;
    EXPECT_EQ(DefaultSuffix("ランキングファイル(*.rnk;*.rk2)|*.rnk;*.rk2").toStdString(), "rnk");
}

}  // namespace
}  // namespace zephron::testing
