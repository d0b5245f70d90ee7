// The install run on a virtual clock: a distribution folder made by the test is installed
// into a sandbox HOME, and the files, the counts, the questions and the uninstall log are
// checked.
#include <gtest/gtest.h>

#include <memory>

#include "setup/model/install_run.h"
#include "setup/model/profile_file.h"
#include "setup/model/text_util.h"
#include "setup/model/uninstall_log.h"
#include "setup_fixture.h"
#include "szdd_writer.h"

namespace zephron::setup::testing {
namespace {

// Failure text expected for a copy entry whose target resolves outside the setup folder; the File7
// entry below produces it.
constexpr const char* kRefused = "セットアップの対象となるフォルダの外を指しているため，処理しませんでした．";

// Each test owns a sandbox holding a distribution folder and HOME, a host and registry over it,
// and a manual clock that moves only when a test runs it.
class InstallRunTest : public ::testing::Test {
  protected:
    // The default install folder, matching (Prg)\Zephron in the scripts; paths checked here use
    // '/' and folders end in '/'.
    std::string App() const { return sandbox_.ProgramFiles() + "Zephron/"; }
    void Dist(const std::string& name, const std::string& content) {
        WriteFile(sandbox_.Dist() / name, content);
    }
    std::string AppFile(const std::string& name) const { return ReadFile(App() + name); }
    // Parses the uninstall log the run wrote into the install folder.
    ProfileFile Log() const { return ProfileFile::Parse(AppFile("UNSETUP.INI")); }

    // Starts an install of the current SETUP.INI; the clock does not move yet.
    InstallRun& Begin(RunOptions options = {}) {
        // Each call adds a new session and run and keeps the older ones, so a reference returned
        // by an earlier Begin stays valid when a test installs again; unique_ptr keeps each object
        // in place as the vectors grow.
        sessions_.push_back(
            std::make_unique<SetupSession>(host_, sandbox_.Dist().string(), std::vector<std::string>{}));
        sessions_.back()->Start();
        // A fatal session start is reported, but the run is still built.
        EXPECT_FALSE(sessions_.back()->Fatal()) << sessions_.back()->FatalMessage();
        // Only an empty folder text is replaced; a blank one such as "  " is passed on as it is.
        if (options.folderText.empty()) {
            options.folderText = App();
        }
        // Only the questions and the outcome are reset; statuses, progress and percents are not
        // cleared here, so checks on them after a second run also see the first run's entries.
        ui_.asked.clear();
        ui_.ended.reset();
        runs_.push_back(std::make_unique<InstallRun>(host_, clock_, ui_, *sessions_.back(), options));
        // Start only schedules the first step; nothing happens until the clock is run.
        runs_.back()->Start();
        return *runs_.back();
    }
    InstallRun& Install(RunOptions options = {}) {
        InstallRun& run = Begin(options);
        // The whole run is driven to its end on the virtual clock; RunUntilIdle returning false
        // fails the test.
        EXPECT_TRUE(clock_.RunUntilIdle());
        return run;
    }
    // Reads the usage count for a shared file under SharedDLLs in the sandbox registry; it is
    // empty when no count exists.
    std::optional<std::uint32_t> SharedCount(const std::string& path) {
        return host_.SystemRegistry().ReadDword(
            RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", path);
    }

    // Declaration order matters. host_ is built from sandbox_ and ui_ from clock_, and runs_ is
    // destroyed before sessions_ because each run refers to its session and to the members above.
    Sandbox sandbox_;
    SandboxHost host_{sandbox_};
    ManualScheduler clock_;
    RecordingUi ui_{clock_};
    std::vector<std::unique_ptr<SetupSession>> sessions_;
    std::vector<std::unique_ptr<InstallRun>> runs_;
};

TEST_F(InstallRunTest, InstallsADistributionFolderAndWritesItsLog) {
    Dist("SETUP.INI",
         "[Title]\r\nSetup=ザルバト\r\nProgram=ザルバト\r\n"
         "[Extend]\r\nSetupSpeed=100\r\nUnSetupOption=0,1,0,0\r\n"
         "[DefaultFolder]\r\nFolder=(Prg)\\Zephron\r\n"
         "[ProgramID]\r\nID=ZEPHRON\r\n"
         "[MakeFolder]\r\nFolder1=(App)\\wav\r\nFolder2=(App)\\missing\\deeper\r\n"
         "[CopyFile]\r\n"
         "File1=(App)\\GAME.EXE\r\n"
         "File2=(App)\\wav\\HIT.WAV\r\n"
         "File3=(App)\\DATA.DA_\r\n"
         "File4=(App)\\EMPTY.DAT\r\n"
         "File5=(App)\\MISSING.DAT\r\n"
         "File6=(App)\\SHARED.DLL,/S\r\n"
         "File7=(App)\\..\\..\\..\\..\\outside\\EVIL.TXT\r\n"
         "[DeleteRegistry]\r\nKey1=(Cuser)\\Software\\Zephron\r\n"
         "[AddDeleteFile]\r\nFile1=(App)\\*.INI\r\n");
    Dist("GAME.EXE", "game program");
    Dist("HIT.WAV", "RIFF....WAVE");
    Dist("DATA.DA_", CompressSzdd("data data data data data data", 'T'));
    Dist("EMPTY.DAT", "");
    Dist("SHARED.DLL", "shared");
    Dist("EVIL.TXT", "must stay here");
    // Yes on the warning opens the failure details view; other questions get Yes or Ok.
    ui_.answer = [this](const Message& message) {
        if (message.title == "警告") {
            return Answer::Yes;  // show the failure details
        }
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    };

    InstallRun& run = Begin();
    // The run stops at the failure view and waits; continueFailureView is set only while it does.
    clock_.RunUntilIdle();
    ASSERT_TRUE(ui_.continueFailureView) << "the failure view is waiting for 続行(&C)";
    EXPECT_EQ(ui_.failureTitle, "作成・コピー処理失敗　詳細表示");
    // There is one block per failure in run order: "<Kind> path", the reason, then a blank line.
    // The folder reason is the system text in full-width form, and the refused target is shown
    // resolved under the sandbox root, not as written.
    EXPECT_EQ(ui_.failureText,
              "<Folder> " + App() + "missing/deeper/\n" + ToFullWidth("No such file or directory") +
                  "\n\n<File> " + sandbox_.Dist().string() +
                  "/MISSING.DAT\nコピー元のファイルが見つかりません．\n\n<File> " +
                  (sandbox_.Root() / "outside/EVIL.TXT").string() + "\n" + kRefused + "\n\n");
    EXPECT_EQ(run.Failures(), 3);
    // The run is not ended until the view is continued.
    EXPECT_FALSE(ui_.ended);
    ui_.continueFailureView();
    clock_.RunUntilIdle();
    ASSERT_EQ(ui_.ended, RunOutcome::Completed);

    // The files.
    EXPECT_EQ(AppFile("GAME.EXE"), "game program");
    EXPECT_EQ(AppFile("wav/HIT.WAV"), "RIFF....WAVE");
    // DATA.DA_ is expanded, and its name is completed from the 'T' recorded in the SZDD header.
    EXPECT_EQ(AppFile("DATA.DAT"), "data data data data data data");
    EXPECT_TRUE(fs::exists(App() + "EMPTY.DAT"));
    // Neither the escaped target nor any part of the failed folder chain was made.
    EXPECT_FALSE(fs::exists(sandbox_.Root() / "outside"));
    EXPECT_FALSE(fs::exists(App() + "missing"));
    // No EXPAND.VST is left in the session's work folder.
    EXPECT_FALSE(fs::exists(sessions_.back()->WorkFolder() + "EXPAND.VST"));

    // The counts: a missing source makes the total unknown, so entries are counted.
    EXPECT_EQ(ui_.progress, (std::vector<std::string>{"14%(1/7)", "28%(2/7)", "42%(3/7)", "57%(4/7)",
                                                      "71%(5/7)", "85%(6/7)", "100%(7/7)"}));
    // The /S entry is new here, so its count is 1.
    EXPECT_EQ(SharedCount(App() + "SHARED.DLL"), 1u);

    // The log, byte for byte as the profile functions write it.
    const std::string app = App();
    EXPECT_EQ(AppFile("UNSETUP.INI"),
              "[Information]\r\n"
              "Message1=Ventrel UnSetup(UnInstall) Initialize File\r\n"
              "Message2=！！！　警告　！！！\r\n"
              "Message3=このファイルをエディタなどで書き換えたり，削除しないでください．\r\n"
              "Message4=書き換えた場合，アンセットアップ動作の保証はできません．\r\n"
              "\r\n[Title]\r\nUnSetup=ザルバト\r\n"
              "\r\n[SetupFolder]\r\nFolder=" +
                  app +
                  "\r\n"
                  "\r\n[DeleteFolder]\r\nFolder1=" +
                  app +
                  "wav/\r\n"
                  "\r\n[DeleteFile]\r\n"
                  "File1=" +
                  app +
                  "GAME.EXE\r\n"
                  "File2=" +
                  app +
                  "wav/HIT.WAV\r\n"
                  "File3=" +
                  app +
                  "DATA.DAT\r\n"
                  "File4=" +
                  app +
                  "EMPTY.DAT\r\n"
                  "File5=" +
                  app +
                  "SHARED.DLL,/S\r\n"
                  "File6=" +
                  app +
                  "UNSETUP.INI\r\n"
                  "\r\n[DeleteRegistry]\r\nKey1=(Cuser)\\Software\\Zephron\r\n"
                  "\r\n[AddDeleteFile]\r\nFile1=" +
                  app +
                  "*.INI\r\n"
                  "\r\n[UnSetupOption]\r\nCheckBox=0,1,0,0\r\n"
                  "\r\n[UnSetupRegistryKey]\r\nKey="
                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ザルバト\r\n"
                  "\r\n[ProgramID]\r\nID=ZEPHRON\r\n");

    // The uninstall entry, the uninstaller copy and the folder record.
    Registry& registry = host_.SystemRegistry();
    // The uninstall key is named by the setup title. Its UninstallString quotes the log path after
    // the uninstaller copied into the state folder, and VENTREL.INI records the folder under the
    // program ID.
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ザルバト";
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, key, "DisplayName"), "ザルバト");
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, key, "UninstallString"),
              sandbox_.StateFolder() + "UNVNTSTP \"" + app + "UNSETUP.INI\"");
    EXPECT_TRUE(fs::exists(sandbox_.StateFolder() + "UNVNTSTP"));
    EXPECT_EQ(ProfileFile::Parse(ReadFile(sandbox_.StateFolder() + "VENTREL.INI")).Get("ZEPHRON", "Folder"),
              app);

    // The end.
    ASSERT_FALSE(ui_.asked.empty());
    // The last question is the completion notice.
    EXPECT_EQ(ui_.asked.back().title, "完了");
    EXPECT_EQ(ui_.asked.back().text,
              "セットアップが完了しました．\n\nプログラムのアンセットアップ(アンインストール)は，\n"
              "「アプリケーションの追加と削除」から行ってください．");
    EXPECT_FALSE(run.RestartNeeded());
}

// With SetupSpeed=100 the steps land at fixed virtual times. The main window hides at 0, the
// status window and first status appear at 500, and the next two statuses come at 1500 and 1600.
TEST_F(InstallRunTest, StepsAreTimedOnTheClock) {
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=100\n[CopyFile]\nFile1=(App)\\A.TXT\n");
    Dist("A.TXT", "a");
    Install();
    ASSERT_GE(ui_.statuses.size(), 3u);
    EXPECT_EQ(ui_.windowEvents.front(), (std::pair<std::int64_t, std::string>{0, "main hidden"}));
    EXPECT_EQ(ui_.windowEvents[1], (std::pair<std::int64_t, std::string>{500, "status shown"}));
    EXPECT_EQ(ui_.statuses[0], (std::pair<std::int64_t, std::string>{500, "セットアップを開始します．．．"}));
    EXPECT_EQ(ui_.statuses[1],
              (std::pair<std::int64_t, std::string>{1500, "セットアップの情報を作成しています．．．"}));
    EXPECT_EQ(ui_.statuses[2],
              (std::pair<std::int64_t, std::string>{1600, "セットアップに必要な容量を調べています．．．"}));
    // Each copy status names the destination path.
    EXPECT_TRUE(ui_.ShowedStatus("ファイルをコピーしています．．．\nCopying -> " + App() + "A.TXT"));
    EXPECT_EQ(ui_.ended, RunOutcome::Completed);
}

TEST_F(InstallRunTest, AnEmptySourceCountsOneByteOfTheTotal) {
    // TEN.TXT is 10 bytes and the empty EMPTY.TXT counts as 1, so the total is 11 bytes.
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\TEN.TXT\nFile2=(App)\\EMPTY.TXT\n");
    Dist("TEN.TXT", "0123456789");
    Dist("EMPTY.TXT", "");
    // A failed free-space query still reports the 11-byte need; answering No stops the run before
    // the install folder is made.
    host_.freeSpace = std::optional<std::uint64_t>();  // the query fails
    ui_.answer = [](const Message& message) {
        return message.title == "空き容量不足" ? Answer::No : Answer::Ok;
    };
    Install();
    ASSERT_GE(ui_.asked.size(), 2u);
    EXPECT_EQ(ui_.asked[0].text,
              "ディスクの空き容量取得関数が失敗しました．\nセットアップに必要なディスク容量は 11 Byteです．\n"
              "空き容量があるようであれば，セットアップを続行してください．\n\nセットアップを続行しますか？");
    EXPECT_EQ(ui_.asked[1].title, "セットアップ中止");
    EXPECT_EQ(ui_.asked[1].text, "セットアップを続行できませんでした．");
    EXPECT_EQ(ui_.ended, RunOutcome::Stopped);
    EXPECT_FALSE(fs::exists(App()));

    // Exactly the total free is not enough; going on anyway counts bytes up to 100%.
    host_.freeSpace = std::optional<std::uint64_t>(11);
    ui_.answer = [](const Message& message) {
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    };
    Install();
    EXPECT_EQ(ui_.asked[0].text,
              "ディスクの空き容量が不足しているため，エラーになる可能性があります．\n"
              "このままセットアップを続行しますか？");
    EXPECT_EQ(ui_.asked[1].title, "フォルダ作成");
    EXPECT_EQ(ui_.asked[1].text, App() + "\n\nこのフォルダは存在しません．作成してもよろしいですか？");
    // Percents follow bytes: 10 of 11 truncates to 90, and the empty file brings 11 of 11 to 100.
    EXPECT_EQ(ui_.percents, (std::vector<int>{90, 100}));
    EXPECT_EQ(ui_.progress.back(), "100%(2/2)");
    EXPECT_EQ(ui_.ended, RunOutcome::Completed);
}

TEST_F(InstallRunTest, ASecondInstallKeepsOneEntryPerPathAndTheSharedMark) {
    // The first install makes wav and copies GAME.EXE and SHARED.DLL marked /S.
    Dist("SETUP.INI",
         "[Extend]\nSetupSpeed=1\n[MakeFolder]\nFolder1=(App)\\wav\n"
         "[CopyFile]\nFile1=(App)\\GAME.EXE\nFile2=(App)\\SHARED.DLL,/S\n");
    Dist("GAME.EXE", "game");
    Dist("SHARED.DLL", "shared");
    Install();
    ASSERT_EQ(ui_.ended, RunOutcome::Completed);
    EXPECT_EQ(SharedCount(App() + "SHARED.DLL"), 1u);

    // Another product already put OTHER.DLL there: its count starts at 1.
    WriteFile(App() + "OTHER.DLL", "other");
    Dist("OTHER.DLL", "other");
    Dist("NEW.TXT", "new");
    Dist("SETUP.INI",
         "[Extend]\nSetupSpeed=1\n[MakeFolder]\nFolder1=(App)\\wav\n"
         "[CopyFile]\nFile1=(app)\\game.exe\nFile2=(App)\\SHARED.DLL,/W\nFile3=(App)\\NEW.TXT\n"
         "File4=(App)\\OTHER.DLL,/S\n");
    // The source is renamed to match the lower-case entry.
    fs::rename(sandbox_.Dist() / "GAME.EXE", sandbox_.Dist() / "game.exe");
    Install();
    ASSERT_EQ(ui_.ended, RunOutcome::Completed);
    const ProfileFile log = Log();
    // wav is listed once although both scripts make it.
    EXPECT_EQ(log.NumberedList("DeleteFolder", "Folder"), (std::vector<std::string>{App() + "wav/"}));
    // A path already logged is matched without regard to case and replaced in place with the new
    // spelling, its marks merged as the new /W then the kept /S. UNSETUP.INI keeps its place and
    // new paths follow. OTHER.DLL goes from 1 to 2 because the file existed, while SHARED.DLL
    // stays 1.
    EXPECT_EQ(log.NumberedList("DeleteFile", "File"),
              (std::vector<std::string>{App() + "game.exe", App() + "SHARED.DLL,/W/S", App() + "UNSETUP.INI",
                                        App() + "NEW.TXT", App() + "OTHER.DLL,/S"}));
    EXPECT_EQ(SharedCount(App() + "OTHER.DLL"), 2u);
    EXPECT_EQ(SharedCount(App() + "SHARED.DLL"), 1u);
}

// File1 already holds GAME.EXE and is kept. NEW.TXT takes File2, the first free number after
// File1, not a number after File999999999. The hand-edited key stays, which makes three keys.
TEST(WriteLogList, AHugeKeyNumberInTheLogIsKeptWithoutFillingTheGap) {
    // A log edited by hand: a number far past the others (9 digits, the most a key may hold).
    ProfileFile log;
    log.Set("DeleteFile", "File1", "/opt/app/GAME.EXE");
    log.Set("DeleteFile", "File999999999", "/opt/app/OLD.TXT");
    WriteLogList(log, "DeleteFile", "File", {"/opt/app/GAME.EXE", "/opt/app/NEW.TXT"});
    EXPECT_EQ(log.Get("DeleteFile", "File1"), "/opt/app/GAME.EXE");
    EXPECT_EQ(log.Get("DeleteFile", "File2"), "/opt/app/NEW.TXT");
    EXPECT_EQ(log.Get("DeleteFile", "File999999999"), "/opt/app/OLD.TXT");
    EXPECT_EQ(log.KeyNames("DeleteFile").size(), 3u);
}

TEST_F(InstallRunTest, ADiskChangeIsAskedUntilTheFileAppears) {
    // (Dch) makes the run ask for a disk change each time the source is missing. The answer
    // creates DISK2.DAT on the third question, so exactly three questions are asked.
    Dist("SETUP.INI",
         "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\A.TXT\nFile2=(Dch)(App)\\DISK2.DAT\n");
    Dist("A.TXT", "a");
    int diskQuestions = 0;
    ui_.answer = [&](const Message& message) {
        if (message.title == "ディスク交換") {
            EXPECT_EQ(message.text, "2枚目のディスクに交換してください．");
            EXPECT_EQ(message.buttons, Buttons::OkCancel);
            if (++diskQuestions == 3) {
                Dist("DISK2.DAT", "from the second disk");
            }
            return Answer::Ok;
        }
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    };
    Install();
    EXPECT_EQ(diskQuestions, 3);
    EXPECT_EQ(AppFile("DISK2.DAT"), "from the second disk");
    EXPECT_EQ(ui_.ended, RunOutcome::Completed);

    // Cancel ends the run; what was copied before is logged, so that it can be uninstalled.
    fs::remove_all(App());
    fs::remove(sandbox_.Dist() / "DISK2.DAT");
    ui_.answer = [](const Message& message) {
        return message.title == "ディスク交換"
                   ? Answer::Cancel
                   : (message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok);
    };
    Install();
    // Cancel on the disk question ends with a fatal error; A.TXT, already copied, stays and is
    // logged along with the log itself.
    EXPECT_TRUE(ui_.AskedWithTitle("致命的エラー"));
    EXPECT_EQ(ui_.ended, RunOutcome::Stopped);
    EXPECT_TRUE(fs::exists(App() + "A.TXT"));
    EXPECT_EQ(Log().NumberedList("DeleteFile", "File"),
              (std::vector<std::string>{App() + "A.TXT", App() + "UNSETUP.INI"}));
}

// Only the order of the times matters. OLDER.TXT's source (1.0e18) is older than its installed
// copy (1.1e18), and NEWER.TXT's source (1.2e18) is newer. With the default auto-overwrite only
// the newer source replaces its file, and no overwrite question is shown.
TEST_F(InstallRunTest, ExistingFilesFollowTheOverwriteRules) {
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\OLDER.TXT\nFile2=(App)\\NEWER.TXT\n");
    Dist("OLDER.TXT", "source older");
    Dist("NEWER.TXT", "source newer");
    WriteFile(App() + "OLDER.TXT", "installed newer");
    WriteFile(App() + "NEWER.TXT", "installed older");
    host_.SetModificationTime((sandbox_.Dist() / "OLDER.TXT").string(), 1'000'000'000'000'000'000);
    host_.SetModificationTime(App() + "OLDER.TXT", 1'100'000'000'000'000'000);
    host_.SetModificationTime((sandbox_.Dist() / "NEWER.TXT").string(), 1'200'000'000'000'000'000);
    host_.SetModificationTime(App() + "NEWER.TXT", 1'100'000'000'000'000'000);

    Install();
    EXPECT_EQ(AppFile("OLDER.TXT"), "installed newer");
    EXPECT_EQ(AppFile("NEWER.TXT"), "source newer");
    // A file kept because the installed copy is newer is still logged.
    EXPECT_EQ(Log().Get("DeleteFile", "File1"), App() + "OLDER.TXT");
    EXPECT_FALSE(ui_.AskedWithTitle("上書き確認"));

    // Without auto-overwrite every existing file is asked about; No keeps it (and logs it).
    WriteFile(App() + "NEWER.TXT", "kept");
    ui_.answer = [](const Message& message) {
        return message.title == "上書き確認" ? Answer::No
                                             : (message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok);
    };
    RunOptions manual;
    manual.autoOverwrite = false;
    Install(manual);
    // The first question is about OLDER.TXT, the first entry.
    EXPECT_EQ(ui_.asked.front().text,
              App() + "OLDER.TXT\n\nこのファイルは既に存在します．\n上書きしてもよろしいですか？");
    // No keeps the existing NEWER.TXT, which is still logged in its place as File2.
    EXPECT_EQ(AppFile("NEWER.TXT"), "kept");
    EXPECT_EQ(Log().Get("DeleteFile", "File2"), App() + "NEWER.TXT");
}

TEST_F(InstallRunTest, CompressedSourcesTakeTheirRecordedOrGivenName) {
    // File1's name is completed from the 't' in the header and upper-cased to README.TXT. In
    // File2, "sub\.." is collapsed, the text after '|' gives the target name, and the /F mark is
    // kept in the log.
    Dist("SETUP.INI",
         "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\readme.tx_\n"
         "File2=(App)\\sub\\..\\readme.tx_|Renamed.txt,/F\n");
    Dist("readme.tx_", CompressSzdd("read me, read me, read me", 't'));
    Install();
    EXPECT_EQ(AppFile("README.TXT"), "read me, read me, read me");
    EXPECT_EQ(AppFile("Renamed.txt"), "read me, read me, read me");
    EXPECT_EQ(
        Log().NumberedList("DeleteFile", "File"),
        (std::vector<std::string>{App() + "README.TXT", App() + "Renamed.txt,/F", App() + "UNSETUP.INI"}));
}

TEST_F(InstallRunTest, ABrokenCompressedSourceIsReportedAndNothingIsInstalledForIt) {
    // short.tx_ loses its last 4 bytes; whole.tx_ is intact.
    const std::string packed = CompressSzdd("the whole text of the file", 't');
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\short.tx_\nFile2=(App)\\whole.tx_\n");
    Dist("short.tx_", packed.substr(0, packed.size() - 4));
    Dist("whole.tx_", packed);
    Install();
    EXPECT_FALSE(fs::exists(App() + "SHORT.TXT"));
    EXPECT_EQ(AppFile("WHOLE.TXT"), "the whole text of the file");
    EXPECT_EQ(Log().NumberedList("DeleteFile", "File"),
              (std::vector<std::string>{App() + "WHOLE.TXT", App() + "UNSETUP.INI"}));
    EXPECT_EQ(runs_.back()->Failures(), 1);
    // rfind(..., 0) == 0 checks that the failure log starts with the broken source's block.
    EXPECT_EQ(runs_.back()->FailureLog().rfind("<File> " + sandbox_.Dist().string() + "/short.tx_\n", 0), 0u)
        << runs_.back()->FailureLog();
}

TEST_F(InstallRunTest, ComponentsAreRegisteredAfterCopying) {
    // /R entries are registered after copying. The mark file path reaches the registration through
    // the environment, and the variable is removed afterwards so later tests do not see it.
    Dist("SETUP.INI",
         "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\COMP.SO,/R\nFile2=(App)\\BROKEN.DLL,/R\n");
    fs::copy_file(SETUP_TEST_COMPONENT, sandbox_.Dist() / "COMP.SO");
    Dist("BROKEN.DLL", "not a library");
    const std::string mark = (sandbox_.Root() / "mark.txt").string();
    setenv("SETUP_TEST_REGISTER_MARK", mark.c_str(), 1);
    Install();
    unsetenv("SETUP_TEST_REGISTER_MARK");
    EXPECT_EQ(ReadFile(mark), "registered\n");
    std::vector<Message> warnings;
    for (const Message& message : ui_.asked) {
        // Only the registration warnings are kept; BROKEN.DLL, which is not a library, must give
        // exactly one.
        if (message.title == "OCX/DLL登録エラー") {
            warnings.push_back(message);
        }
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, App() + "BROKEN.DLL" + "の読み込みに失敗しました．");
    EXPECT_EQ(warnings[0].icon, Icon::Warning);
}

TEST_F(InstallRunTest, AnAbortLeavesTheCopiedFilesWithALogThatListsThem) {
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=100\n[CopyFile]\nFile1=(App)\\A.TXT\nFile2=(App)\\B.TXT\n");
    Dist("A.TXT", "a");
    Dist("B.TXT", "b");
    // The folder exists beforehand, so no folder question comes first; the clock runs just until
    // A.TXT is copied.
    fs::create_directories(App());
    InstallRun& run = Begin();
    ASSERT_TRUE(clock_.RunUntil([&] { return fs::exists(App() + "A.TXT"); }));
    EXPECT_TRUE(run.AbortEnabled());
    // The abort is confirmed with the default answer and reported at once; the run ends as Aborted
    // before the clock moves again.
    run.PressAbort();
    ASSERT_EQ(ui_.asked.size(), 2u);
    EXPECT_EQ(ui_.asked[0].title, "中断の確認");
    EXPECT_EQ(ui_.asked[1].title, "中断");
    EXPECT_EQ(ui_.asked[1].text, "セットアップを中断しました．");
    EXPECT_EQ(ui_.ended, RunOutcome::Aborted);
    // Draining the clock afterwards must not copy B.TXT.
    clock_.RunUntilIdle();
    EXPECT_FALSE(fs::exists(App() + "B.TXT"));
    // What was copied can be uninstalled: the log lists it (and itself), and nothing more.
    EXPECT_EQ(Log().NumberedList("DeleteFile", "File"),
              (std::vector<std::string>{App() + "A.TXT", App() + "UNSETUP.INI"}));
    EXPECT_EQ(ui_.windowEvents.back().second, "ended");
}

TEST_F(InstallRunTest, ARunStoppedBeforeItMadeAnythingWritesNoLog) {
    // Cancel answers the disk question and Yes the folder question, so the folder is made but
    // nothing is copied, and no log is written.
    ui_.answer = [](const Message& message) {
        return message.buttons == Buttons::OkCancel ? Answer::Cancel : Answer::Yes;
    };
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(Dch)(App)\\B.TXT\n");
    Install();
    EXPECT_EQ(ui_.ended, RunOutcome::Stopped);
    EXPECT_TRUE(fs::exists(App()));
    EXPECT_FALSE(fs::exists(App() + "UNSETUP.INI"));
}

TEST_F(InstallRunTest, NoAbortBeforeTheFolderStepOrAfterTheLogStarts) {
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\A.TXT\n");
    Dist("A.TXT", "a");
    InstallRun& run = Begin();
    // Pressed right after Begin, before the folder step, abort asks nothing and is ignored; after
    // the run it is disabled again.
    run.PressAbort();
    EXPECT_TRUE(ui_.asked.empty());
    clock_.RunUntilIdle();
    EXPECT_FALSE(run.AbortEnabled());
    EXPECT_EQ(ui_.ended, RunOutcome::Completed);
}

TEST_F(InstallRunTest, SetupOnlyWritesNoLogAndTheEndActionRuns) {
    // An UnSetup title of "Setup Only." skips the log and the uninstaller copy and shortens the
    // completion notice. The folder is still recorded under the ID, and the [ExecuteFile] program
    // runs with the text after the comma as its arguments; host_.opened records it as
    // path|arguments.
    Dist("SETUP.INI",
         "[Title]\nUnSetup=Setup Only.\n[ProgramID]\nID=X\n[Extend]\nSetupSpeed=1\n"
         "[CopyFile]\nFile1=(App)\\A.TXT\n[ExecuteFile]\nFile=(App)\\A.TXT,--first run\n");
    Dist("A.TXT", "a");
    Install();
    EXPECT_FALSE(fs::exists(App() + "UNSETUP.INI"));
    EXPECT_FALSE(fs::exists(sandbox_.StateFolder() + "UNVNTSTP")) << "nothing would ever start it";
    EXPECT_EQ(ui_.asked.back().text, "セットアップが完了しました．");
    EXPECT_EQ(host_.opened, (std::vector<std::string>{App() + "A.TXT|--first run"}));
    EXPECT_EQ(ProfileFile::Parse(ReadFile(sandbox_.StateFolder() + "VENTREL.INI")).Get("X", "Folder"), App());

    // The opener fails, or the program the script names is not there at all.
    const std::string failed =
        "終了後プログラムの起動に失敗しました．\niniファイルの記述ミスの可能性があります．\n"
        "プログラム提供者へご報告ください．";
    // A failing opener brings the warning about the program run at the end.
    host_.openSucceeds = false;
    Install();
    EXPECT_EQ(ui_.asked.back().title, "警告");
    EXPECT_EQ(ui_.asked.back().text, failed);

    host_.openSucceeds = true;
    host_.opened.clear();
    // This script has no program ID and names a program that is never copied; the same warning
    // follows and nothing is opened.
    Dist("SETUP.INI",
         "[Title]\nUnSetup=Setup Only.\n[Extend]\nSetupSpeed=1\n"
         "[CopyFile]\nFile1=(App)\\A.TXT\n[ExecuteFile]\nFile=(App)\\nothere.exe\n");
    Install();
    EXPECT_EQ(ui_.asked.back().title, "警告");
    EXPECT_EQ(ui_.asked.back().text, failed);
    EXPECT_TRUE(host_.opened.empty());
}

TEST_F(InstallRunTest, AFolderThatCannotBeMadeEndsTheRun) {
    Dist("SETUP.INI", "[Extend]\nSetupSpeed=1\n[CopyFile]\nFile1=(App)\\A.TXT\n");
    Dist("A.TXT", "a");
    // A file named blocker makes the first folder impossible to create.
    WriteFile(sandbox_.Root() / "blocker", "a file where a folder should be");
    // Each case lists the question titles in order. The first two cases are asked about creating
    // the folder before failing, while a blank text goes straight to the fatal error.
    const struct {
        std::string folder;
        std::vector<std::string> titles;
    } cases[] = {
        {(sandbox_.Root() / "blocker/inside").string(), {"フォルダ作成", "致命的エラー", "セットアップ中止"}},
        {"relative/folder", {"フォルダ作成", "致命的エラー", "セットアップ中止"}},
        {"  ", {"致命的エラー", "セットアップ中止"}},  // not the root of the file system
    };
    for (const auto& c : cases) {
        RunOptions options;
        options.folderText = c.folder;
        Install(options);
        std::vector<std::string> titles;
        for (const Message& message : ui_.asked) {
            titles.push_back(message.title);
        }
        EXPECT_EQ(titles, c.titles) << c.folder;
        EXPECT_EQ(ui_.ended, RunOutcome::Stopped) << c.folder;
    }
    // ui_.asked now holds only the blank case's messages, whose first gives the folder failure
    // text.
    EXPECT_EQ(ui_.asked[0].text,
              "セットアップフォルダの作成に失敗しました．\n\nプログラム作者へご報告ください．");
    // A blank folder is not taken as the file-system root, so nothing was copied there.
    EXPECT_FALSE(fs::exists("/A.TXT"));
}

}  // namespace
}  // namespace zephron::setup::testing
