// `setup --unattended`: the install and uninstall runs driven to their end without windows,
// their exit codes, and what they print and log.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "setup/console/unattended_driver.h"
#include "setup/console/unattended_options.h"
#include "setup_fixture.h"

namespace zephron::setup::testing {
namespace {

// Each case lists the command line and the expected parse. For example, {"--unattended", "--log",
// "/l.txt", "/x/UNSETUP.INI"} gives unattended, log file /l.txt, and the path passed on. Options
// may come in any order. "--log" with no value is an error, and so is "--log" without
// "--unattended", though the log path is still recorded in that case.
TEST(UnattendedOptionsTest, OptionsAreTakenOutAndTheRestIsPassedOn) {
    struct Case {
        std::vector<std::string> arguments;
        bool unattended;
        std::string log;
        std::optional<std::string> folder;
        std::vector<std::string> rest;
        bool error;
    };
    const Case cases[] = {
        {{}, false, "", std::nullopt, {}, false},
        {{"/x/UNSETUP.INI"}, false, "", std::nullopt, {"/x/UNSETUP.INI"}, false},
        {{"--unattended"}, true, "", std::nullopt, {}, false},
        {{"--unattended", "--log", "/l.txt", "/x/UNSETUP.INI"},
         true,
         "/l.txt",
         std::nullopt,
         {"/x/UNSETUP.INI"},
         false},
        {{"--folder", "/opt/z", "--unattended"}, true, "", "/opt/z", {}, false},
        {{"--unattended", "--log"}, true, "", std::nullopt, {}, true},
        {{"--log", "/l.txt"}, false, "/l.txt", std::nullopt, {}, true},
    };
    for (const Case& test : cases) {
        const UnattendedOptions options = ParseUnattendedOptions(test.arguments);
        // Prints the case's arguments alongside any failure inside the loop.
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        EXPECT_EQ(options.unattended, test.unattended);
        EXPECT_EQ(options.logFile, test.log);
        EXPECT_EQ(options.folder, test.folder);
        EXPECT_EQ(options.arguments, test.rest);
        // error holds a message; only whether it is empty is checked.
        EXPECT_EQ(!options.error.empty(), test.error);
    }
}

// Questions that would lose or keep data are answered No, and those without a fitting answer get
// none (nullopt). The disk-change question is answered Ok the first time but gets no answer when
// it repeats.
TEST(UnattendedAnswerTest, QuestionsTakeTheirSafeAnswerOrNone) {
    struct Case {
        Message message;
        bool repeated;
        std::optional<Answer> answer;
    };
    const Case cases[] = {
        {{"完了", "セットアップが完了しました．", Buttons::Ok, Icon::Information}, false, Answer::Ok},
        {{"空き容量不足", "…", Buttons::YesNo, Icon::Question}, false, std::nullopt},
        {{"フォルダ作成", "…", Buttons::YesNo, Icon::Question}, false, Answer::Yes},
        {{"関連付けの確認", "…", Buttons::YesNo, Icon::Question}, false, Answer::Yes},
        {{"ディスク交換", "2枚目", Buttons::OkCancel, Icon::Information}, false, Answer::Ok},
        {{"ディスク交換", "2枚目", Buttons::OkCancel, Icon::Information}, true, std::nullopt},
        {{"上書き確認", "…", Buttons::YesNo, Icon::Question}, false, Answer::No},
        {{"ファイル削除の確認", "…", Buttons::YesNo, Icon::Question}, false, Answer::No},
        {{"ファイル削除の確認", "…", Buttons::DeleteOrKeep, Icon::Question}, false, Answer::No},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message.title);
        EXPECT_EQ(UnattendedAnswer(test.message, test.repeated), test.answer);
    }
}

class UnattendedRunTest : public ::testing::Test {
  protected:
    UnattendedRunTest() {
        // CRLF lines, with SetupSpeed=400, a data folder to make, and two files to copy, one of
        // them into that folder.
        WriteFile(sandbox_.Dist() / "SETUP.INI",
                  "[Title]\r\nSetup=Tiny\r\nProgram=Tiny\r\n[Extend]\r\nSetupSpeed=400\r\n"
                  "[DefaultFolder]\r\nFolder=(Prg)\\Tiny\\\r\n"
                  "[MakeFolder]\r\nFolder1=(App)\\data\r\n"
                  "[CopyFile]\r\nFile1=(App)\\TINY.EXE\r\nFile2=(App)\\data\\A.DAT\r\n");
        WriteFile(sandbox_.Dist() / "TINY.EXE", "program");
        WriteFile(sandbox_.Dist() / "A.DAT", "data");
    }
    std::string App() const { return sandbox_.ProgramFiles() + "Tiny/"; }

    // Each run gets a fresh host, with the free-space answer from freeSpace_, and a cleared output
    // buffer, so Printed only sees this run. The return value is the driver's exit code.
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--unattended");
        SandboxHost host(sandbox_);
        // An empty outer optional asks the real Linux host. A filled one replaces its answer, and
        // that answer may itself be "unknown".
        host.freeSpace = freeSpace_;
        output_.str("");
        UnattendedDriver driver(host, sandbox_.Dist().string(), ParseUnattendedOptions(arguments), output_);
        return driver.Run();
    }
    std::string Output() const { return output_.str(); }
    bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }

    Sandbox sandbox_;
    std::optional<std::optional<std::uint64_t>> freeSpace_;
    std::ostringstream output_;
};

TEST_F(UnattendedRunTest, InstallsAndUninstallsWithoutAQuestionAndLogsWhatItDid) {
    const std::string log = (sandbox_.Root() / "install.log").string();
    // The log file receives exactly the text the run printed.
    EXPECT_EQ(Run({"--log", log}), kExitSuccess) << Output();
    EXPECT_EQ(ReadFile(App() + "TINY.EXE"), "program");
    EXPECT_EQ(ReadFile(App() + "data/A.DAT"), "data");
    EXPECT_TRUE(fs::exists(App() + "UNSETUP.INI"));
    EXPECT_TRUE(Printed("ファイルをコピーしています．．．\nCopying -> " + App() + "TINY.EXE"));
    // 2/2 counts the two files in [CopyFile].
    EXPECT_TRUE(Printed("進行状況 100%(2/2)"));
    EXPECT_TRUE(Printed("【完了】セットアップが完了しました．"));
    EXPECT_EQ(ReadFile(log), Output());

    // Passing the installed UNSETUP.INI makes the run an uninstall, which removes the whole App()
    // folder including data/.
    EXPECT_EQ(Run({App() + "UNSETUP.INI"}), kExitSuccess) << Output();
    EXPECT_TRUE(Printed("【完了】アンセットアップを完了しました．"));
    EXPECT_FALSE(fs::exists(App()));
    // Nothing of the runs stays in the temporary folder.
    EXPECT_TRUE(fs::is_empty(sandbox_.Temporary()));
}

TEST_F(UnattendedRunTest, AFolderFromTheCommandLineIsMadeAndUsed) {
    const std::string folder = sandbox_.HomeText() + "games/tiny/";
    EXPECT_EQ(Run({"--folder", folder}), kExitSuccess) << Output();
    EXPECT_EQ(ReadFile(folder + "TINY.EXE"), "program");
    EXPECT_TRUE(Printed("【フォルダ作成】" + folder +
                        "\n\nこのフォルダは存在しません．作成してもよろしいですか？ → はい"));
}

TEST_F(UnattendedRunTest, FailuresAreListedAndEndInTheFailureCode) {
    // With A.DAT gone, the copy fails but the run goes on: TINY.EXE is still installed, and the
    // run ends with the failure code.
    fs::remove(sandbox_.Dist() / "A.DAT");
    EXPECT_EQ(Run({}), kExitFailure) << Output();
    EXPECT_TRUE(Printed("【作成・コピー処理失敗　詳細表示】\n<File> " + sandbox_.Dist().string() +
                        "/A.DAT\nコピー元のファイルが見つかりません．"));
    EXPECT_EQ(ReadFile(App() + "TINY.EXE"), "program");
}

TEST_F(UnattendedRunTest, AQuestionWithoutASafeAnswerCancelsTheRun) {
    // A free space of 1 byte raises the 空き容量不足 question, which has no unattended answer, so the
    // run is cancelled before the folder is made.
    freeSpace_ = std::optional<std::uint64_t>(1);
    EXPECT_EQ(Run({}), kExitCancelled) << Output();
    EXPECT_TRUE(Printed("自動セットアップでは答えられない質問のため，中止します．"));
    EXPECT_FALSE(fs::exists(App()));

    freeSpace_.reset();
    // (Dch) asks for the second disk; the question comes back, and the repeat has no answer.
    WriteFile(sandbox_.Dist() / "SETUP.INI",
              "[CopyFile]\r\nFile1=(Dch)(App)\\ON_DISK_2.DAT\r\n[DefaultFolder]\r\nFolder=(Prg)\\Tiny\\\r\n");
    EXPECT_EQ(Run({}), kExitCancelled) << Output();
    EXPECT_TRUE(Printed("2枚目のディスクに交換してください． → キャンセル"));
}

TEST_F(UnattendedRunTest, AWrongCommandLineOrAMissingScriptEndsAtOnce) {
    // "--log" without a value gives the usage code, and the message names the option. A missing
    // SETUP.INI is a failure instead.
    EXPECT_EQ(Run({"--log"}), kExitUsage);
    EXPECT_TRUE(Printed("--log"));
    fs::remove(sandbox_.Dist() / "SETUP.INI");
    EXPECT_EQ(Run({}), kExitFailure);
    EXPECT_TRUE(Printed("【致命的エラー  →  iniファイル読み込み失敗】"));
}

#ifdef ZEPHRON_DIST_DIR
// The program itself, as an administrator runs it: the game's distribution folder installs and
// uninstalls without a window, and the home is left as it was.
TEST_F(UnattendedRunTest, TheProgramInstallsAndUninstallsTheGamesDistribution) {
    const std::string home = sandbox_.Home().string();
    const auto run = [&](const std::string& command) {
        // env -i clears the environment, so the program sees only PATH, VENTREL_SCOPE, and the
        // sandbox's HOME and TMPDIR. Its output goes to out.txt, which is printed if an ASSERT
        // fails.
        const std::string line = "env -i PATH=/usr/bin:/bin VENTREL_SCOPE=user HOME=" + home +
                                 " TMPDIR=" + sandbox_.Temporary().string() + " " + command + " > " +
                                 (sandbox_.Root() / "out.txt").string() + " 2>&1";
        const int status = std::system(line.c_str());
        // A program ended by a signal gives -1 rather than an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string log = (sandbox_.Root() / "install.log").string();
    ASSERT_EQ(run(std::string(ZEPHRON_DIST_DIR) + "/setup --unattended --log " + log), kExitSuccess)
        << ReadFile(sandbox_.Root() / "out.txt");
    const std::string app = sandbox_.ProgramFiles() + "Zephron/";
    EXPECT_TRUE(fs::exists(app + "zephron"));
    EXPECT_TRUE(fs::exists(sandbox_.HomeText() + ".local/share/applications/ザルバト.desktop"));
    EXPECT_NE(ReadFile(log).find("【完了】セットアップが完了しました．"), std::string::npos);

    // The uninstaller is started from the installer's state folder with the installed UNSETUP.INI
    // as its argument.
    ASSERT_EQ(run(sandbox_.StateFolder() + "UNVNTSTP --unattended " + app + "UNSETUP.INI"), kExitSuccess)
        << ReadFile(sandbox_.Root() / "out.txt");
    EXPECT_NE(ReadFile(sandbox_.Root() / "out.txt").find("【完了】アンセットアップを完了しました．"),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(sandbox_.Home())) << "the install made every folder it used, and took them away";
}
#endif

}  // namespace
}  // namespace zephron::setup::testing
