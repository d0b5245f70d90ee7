// Start-up's files: the lock of the running game, the read-only data folder, face pictures
// that are no pictures, and the sibling tools a data file on the command line is handed to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/instance_guard.h"
#include "core/startup_rules.h"
#include "kit/picture_file.h"
#include "kit/sibling_tool.h"
#include "players/model/player_select_model.h"

using namespace zephron;

namespace {

class RecordingPrompter final : public core::Prompter {
  public:
    core::MessageAnswer ask(const core::Message& message) override {
        shown.push_back(message);
        return core::MessageAnswer::Ok;
    }
    std::vector<core::Message> shown;
};

void makeExecutable(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

// Only a lock that another running game holds is "already running"; a data folder that is a
// file says so, and the game does not start.
TEST(GameLock, AlreadyRunningOnlyWhenAnotherGameHoldsTheLock) {
    QTemporaryDir dir;
    RecordingPrompter prompter;
    app::LockFileInstanceGuard first(dir.path());
    ASSERT_TRUE(first.acquire());
    app::LockFileInstanceGuard second(dir.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.failureReason(), "");

    const QString file = dir.filePath("not-a-folder");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    app::LockFileInstanceGuard onFile(file);
    EXPECT_FALSE(onFile.acquire());
    EXPECT_NE(onFile.failureReason().find("フォルダではない"), std::string::npos) << onFile.failureReason();

    core::Settings settings(dir.filePath("home").toStdString(), "test");
    const core::StartUpResult refused = core::StartUp({}, settings, onFile, prompter);
    EXPECT_EQ(refused.outcome, core::StartUpOutcome::LockFailed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text, core::kAlreadyRunningText);
    EXPECT_NE(prompter.shown[0].text.find(file.toStdString()), std::string::npos);

    prompter.shown.clear();
    EXPECT_EQ(core::StartUp({}, settings, second, prompter).outcome, core::StartUpOutcome::AlreadyRunning);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, core::kAlreadyRunningText);
}

TEST(GameLock, AReadOnlyDataFolderIsSaidOnce) {
    QTemporaryDir dir;
    EXPECT_FALSE(app::ReadOnlyFolderNotice(dir.path()));
    const auto missing = app::ReadOnlyFolderNotice(dir.filePath("gone"));
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->text.find("保存されません"), std::string::npos);
    if (::geteuid() != 0) {  // the superuser writes anywhere
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_TRUE(app::ReadOnlyFolderNotice(dir.path()));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A face picture path naming a FIFO (which would block the picture loader forever), a huge
// sparse file or a folder is not loaded; a real picture is.
TEST(FacePictures, OnlyRegularFilesOfSaneSizeAreLoaded) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("face.jpg");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = dir.filePath("huge.bmp");
    const int fd = ::open(huge.toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
    ::close(fd);
    const QString good = dir.filePath("good.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));

    QPixmap pixmap;
    for (const QString& bad : {fifo, huge, dir.path()}) {
        EXPECT_FALSE(kit::IsLoadablePicture(bad)) << bad.toStdString();
        EXPECT_FALSE(kit::LoadPicture(bad, pixmap)) << bad.toStdString();
        EXPECT_FALSE(players::FaceFileExists(bad.toStdString())) << bad.toStdString();
    }
    EXPECT_TRUE(pixmap.isNull());
    EXPECT_TRUE(kit::LoadPicture(good, pixmap));
    EXPECT_EQ(pixmap.width(), 8);
    EXPECT_TRUE(players::FaceFileExists(good.toStdString()));
}

// The tools are looked for beside the program (installed) or in the build tree, never in the
// data folder; a missing one is named with the places looked at.
TEST(SiblingTools, FoundBesideTheProgramNeverInTheDataFolder) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath("build/game/app");
    root.mkpath("build/tools/zpcheck");
    root.mkpath("home");
    const QString programDir = root.filePath("build/game/app");
    makeExecutable(root.filePath("home/zpcheck"));  // planted in the data folder

    EXPECT_EQ(kit::FindSiblingTool("zpcheck", programDir), "");
    const QStringList looked = kit::SiblingToolCandidates("zpcheck", programDir);
    for (const QString& place : looked)
        EXPECT_FALSE(place.startsWith(root.filePath("home"))) << place.toStdString();
    const QString text = kit::MissingToolText("zpcheck", looked);
    EXPECT_TRUE(text.contains("見つかりません"));
    EXPECT_TRUE(text.contains(root.filePath("build/tools/zpcheck/zpcheck")));

    const QString inBuildTree = root.filePath("build/tools/zpcheck/zpcheck");
    makeExecutable(inBuildTree);
    EXPECT_EQ(kit::FindSiblingTool("zpcheck", programDir), inBuildTree);
    const QString installed = root.filePath("build/game/app/zpcheck");
    QFile(installed).open(QIODevice::WriteOnly);  // there, but not executable
    EXPECT_EQ(kit::FindSiblingTool("zpcheck", programDir), inBuildTree);
    makeExecutable(installed);
    EXPECT_EQ(kit::FindSiblingTool("zpcheck", programDir), installed);

    // Start-up hands over by the tool's name alone; where it lives is decided above.
    const auto handOver = core::DecideHandOver({"GAME.RPY"}, root.filePath("home").toStdString());
    ASSERT_TRUE(handOver);
    EXPECT_EQ(handOver->tool, core::kReplayToolName);
}

// The real program, copied into a program folder with a stand-in zpcheck beside it, and a
// zpcheck planted in its data folder: `zephron FILE.rpy` while a game runs starts the one
// beside it, with the file after "--", and never the planted one.
TEST(SiblingTools, TheRealProgramHandsAReplayToTheToolBesideIt) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath("program");
    root.mkpath("home");
    const QString program = root.filePath("program/zephron");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZEPHRON_PROGRAM), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString beside = root.filePath("program/zpcheck");
    const QString planted = root.filePath("home/zpcheck");
    for (const auto& [tool, marker] :
         {std::pair{beside, root.filePath("beside-ran")}, std::pair{planted, root.filePath("planted-ran")}}) {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marker).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A game already runs on this data folder, so the replay goes to the checking tool (with
    // none running, the game would open it itself).
    app::LockFileInstanceGuard running(root.filePath("home"));
    ASSERT_TRUE(running.acquire());
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEPHRON_HOME", root.filePath("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    game.setProcessEnvironment(env);
    game.start(program, {root.filePath("GAME.RPY")});
    ASSERT_TRUE(game.waitForFinished(30000));
    EXPECT_EQ(game.exitCode(), 0);
    // The tool runs detached: wait for its mark in short timed steps.
    QFile mark(root.filePath("beside-ran"));
    for (int step = 0; step < 100 && !mark.exists(); ++step)
        QThread::msleep(50);
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    EXPECT_EQ(mark.readAll().trimmed(), ("-- " + root.filePath("GAME.RPY")).toUtf8());
    EXPECT_FALSE(QFile::exists(root.filePath("planted-ran")));
}
