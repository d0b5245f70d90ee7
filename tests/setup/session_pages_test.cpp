// The installer's start: run mode, work folder, fatal texts, the proposed folder, the option
// boxes, and the pages up to the start of the install.
#include <gtest/gtest.h>

#include "setup/model/main_pages.h"
#include "setup/model/setup_session.h"
#include "setup_fixture.h"

namespace zephron::setup::testing {
namespace {

// Only an argument whose file name is exactly UNSETUP.INI, in that case, selects uninstall. Lower
// case, a longer name, or no argument at all means setup.
TEST(SetupModeTest, OnlyTheExactLogNameUninstalls) {
    EXPECT_EQ(ModeFromArguments({"/home/u/.local/opt/Game/UNSETUP.INI"}), SetupMode::Unsetup);
    EXPECT_EQ(ModeFromArguments({"UNSETUP.INI"}), SetupMode::Unsetup);
    EXPECT_EQ(ModeFromArguments({"/home/u/.local/opt/Game/unsetup.ini"}), SetupMode::Setup);
    EXPECT_EQ(ModeFromArguments({"/x/UNSETUP.INI.bak"}), SetupMode::Setup);
    EXPECT_EQ(ModeFromArguments({}), SetupMode::Setup);
}

class SessionTest : public ::testing::Test {
  protected:
    void Script(const std::string& text) { WriteFile(sandbox_.Dist() / "SETUP.INI", text); }
    // Start replaces any earlier session, so a test can change the script or the registry and
    // start again on the same sandbox and host.
    SetupSession& Start(std::vector<std::string> arguments = {}) {
        session_ = std::make_unique<SetupSession>(host_, sandbox_.Dist().string(), std::move(arguments));
        session_->Start();
        return *session_;
    }

    Sandbox sandbox_;
    // host_ is built from sandbox_, so it must be declared after it.
    SandboxHost host_{sandbox_};
    std::unique_ptr<SetupSession> session_;
};

// VSTMP1 already exists, so the session takes VSTMP2 and copies the script there with owner-only
// permissions. It then reads the title lines and the speed from that copy.
TEST_F(SessionTest, ReadsItsCopyOfTheScriptInTheFirstFreeWorkFolder) {
    Script("[Title]\nSetup=ザルバト\nCopyRight1=(C) 2026 Zephron\n[Extend]\nSetupSpeed=0\n");
    fs::create_directories(sandbox_.Temporary() / "VSTMP1");  // left over from an earlier run
    SetupSession& session = Start();
    ASSERT_FALSE(session.Fatal()) << session.FatalMessage();
    EXPECT_EQ(session.WorkFolder(), sandbox_.Temporary().string() + "/VSTMP2/");
    EXPECT_EQ(ReadFile(session.WorkFolder() + "SETUP.INI"), ReadFile(sandbox_.Dist() / "SETUP.INI"));
    EXPECT_EQ(fs::status(session.WorkFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(session.Title(), "ザルバト");
    EXPECT_EQ(session.TitleLine1(), "(C) 2026 Zephron");
    EXPECT_EQ(session.TitleLine2(), "");
    EXPECT_EQ(session.SetupSpeed(), 1);  // below 1 becomes 1
    EXPECT_EQ(session.ProposedFolder(), sandbox_.ProgramFiles());
    EXPECT_EQ(session.StartMessage(), "セットアップを行います．\n");

    // RemoveWorkFolders deletes the leftover VSTMP1 as well, not only the folder this run created.
    session.RemoveWorkFolders();
    EXPECT_FALSE(fs::exists(sandbox_.Temporary() / "VSTMP1"));
    EXPECT_FALSE(fs::exists(sandbox_.Temporary() / "VSTMP2"));
}

// Without SETUP.INI the session is fatal. The pages then open on the main view with the start
// button disabled and only the end button usable, and closing asks for no confirmation.
TEST_F(SessionTest, AMissingScriptIsFatal) {
    SetupSession& session = Start();
    EXPECT_TRUE(session.Fatal());
    EXPECT_EQ(session.FatalMessage(),
              "【致命的エラー  →  iniファイル読み込み失敗】\n\n"
              "セットアップ・アンセットアップ(アンインストール)は続行できません．");
    const MainPages pages(session);
    EXPECT_EQ(pages.State().eventCaption, "セットアップ開始(&S)");
    EXPECT_FALSE(pages.State().eventEnabled);
    EXPECT_EQ(pages.State().endCaption, "終了(&E)");
    EXPECT_TRUE(pages.State().endEnabled);
    EXPECT_EQ(pages.State().view, MainView::Main);
    EXPECT_FALSE(pages.CloseNeedsConfirmation(false));
}

// An environment holding only TMPDIR gives LinuxFolders no HOME, so the Windows and system folders
// are empty. Each adds its own fatal line before the shared closing text.
TEST_F(SessionTest, WithoutHomeTheWindowsFoldersAreFatal) {
    Script("[Title]\nSetup=x\n");
    LinuxEnvironment bare;
    const std::string temporary = sandbox_.Temporary().string();
    bare.variable = [temporary](const std::string& name) -> std::optional<std::string> {
        return name == "TMPDIR" ? std::optional<std::string>(temporary) : std::nullopt;
    };
    LinuxHost host(bare);
    SetupSession session(host, sandbox_.Dist().string(), {});
    session.Start();
    EXPECT_EQ(session.FatalMessage(),
              "【致命的エラー  →  Windowsフォルダ取得失敗】\n"
              "【致命的エラー  →  WindowsSystemフォルダ取得失敗】\n\n"
              "セットアップ・アンセットアップ(アンインストール)は続行できません．");
}

// The script's DefaultFolder is expanded first. A Folder stored under the program's ID in
// VENTREL.INI from an earlier install replaces it. With ReferRegistry, the named registry value is
// used, and its macros are expanded too.
TEST_F(SessionTest, TheProposedFolderComesFromTheScriptTheEarlierInstallAndTheRegistry) {
    Script("[DefaultFolder]\nFolder=(Prg)\\Zephron\n[ProgramID]\nID=ZEPHRON\n");
    EXPECT_EQ(Start().ProposedFolder(), sandbox_.ProgramFiles() + "Zephron/");

    // The stored path ends in a backslash, which comes back as '/'.
    WriteFile(sandbox_.StateFolder() + "VENTREL.INI", "[ZEPHRON]\r\nFolder=/srv/games/Zephron\\\r\n");
    EXPECT_EQ(Start().ProposedFolder(), "/srv/games/Zephron/");

    Script("[DefaultFolder]\nFolder=(Prg)\\Zephron\nReferRegistry=(Cuser)\\Software\\Zephron\\,Path\n");
    host_.SystemRegistry().WriteString(RegistryRoot::CurrentUser, "Software\\Zephron", "Path",
                                       "(Prg)\\Elsewhere");
    EXPECT_EQ(Start().ProposedFolder(), sandbox_.ProgramFiles() + "Elsewhere/");
}

// A Name entry enables the box of the place its macro names: (C_Dsk) counts as the desktop and
// (Sen) as send-to. The list stops at the missing Name3. With Enabled=False in Extend, every
// option control is disabled.
TEST_F(SessionTest, ShortcutNamesEnableTheirBoxesUnlessOptionsAreLocked) {
    Script("[ShortCut]\nMake1=(App)\\a\nName1=(C_Dsk)\\Zephron\nName2=(Sen)\\Zephron\nName4=(Sup)\\x\n");
    const ShortcutBoxes boxes = Start().EnabledShortcutBoxes();
    EXPECT_TRUE(boxes.desktop);
    EXPECT_TRUE(boxes.sendTo);
    EXPECT_FALSE(boxes.startMenu);
    EXPECT_FALSE(boxes.startup);  // Name4 comes after the empty Name3

    Script("[Extend]\nEnabled=False\n[ShortCut]\nName1=(Dsk)\\Zephron\n");
    const MainPages pages(Start());
    EXPECT_FALSE(pages.State().shortcutEnabled.desktop);
    EXPECT_FALSE(pages.State().folderEnabled);
    EXPECT_FALSE(pages.State().overwriteEnabled);
    EXPECT_EQ(pages.State().folder, sandbox_.ProgramFiles());  // shown all the same
}

// The title view shows the welcome text and asks for confirmation before closing. The main message
// has five lines, with missing ones left empty, so Message2 lands on the second line. The second
// press asks for the install to start.
TEST_F(SessionTest, PagesRunFromWelcomeToTheMainView) {
    Script("[Title]\nProgram=ザルバト\n[TopMessage]\nMessage2=二行目\n");
    MainPages pages(Start());
    EXPECT_EQ(pages.State().view, MainView::Title);
    EXPECT_NE(pages.State().titleMessage.find("　ザルバト セットアッププログラムへようこそ．"),
              std::string::npos);
    EXPECT_EQ(pages.State().eventCaption, "セットアップ続行(&C)");
    EXPECT_TRUE(pages.CloseNeedsConfirmation(false));
    // Neither licence nor read-me: the second press already shows the main view.
    EXPECT_EQ(pages.PressEvent(), MainPages::Action::None);
    EXPECT_EQ(pages.State().view, MainView::Main);
    EXPECT_EQ(pages.State().message, "\n二行目\n\n\n\n");
    EXPECT_EQ(pages.State().eventCaption, "セットアップ開始(&S)");
    EXPECT_EQ(pages.PressEvent(), MainPages::Action::StartInstall);
}

// The licence comes first: silver background, scroll bars from the script, agree and disagree
// captions, and no close confirmation. The readme follows with the script's title, then the main
// view. Without the licence file, the first press goes straight to the readme.
TEST_F(SessionTest, LicenceAndReadmePagesComeWhenTheirFilesExist) {
    Script("[EULA]\nFile=LICENSE.TXT\nScrollBars=ssBoth\n[Readme]\nFile=README.TXT\nTitle=お読みください\n");
    WriteFile(sandbox_.Dist() / "LICENSE.TXT", "使用許諾");
    WriteFile(sandbox_.Dist() / "README.TXT", "説明");
    MainPages pages(Start());
    pages.PressEvent();
    EXPECT_EQ(pages.State().view, MainView::Readme);
    EXPECT_EQ(pages.State().readmeTitle, "使用許諾契約書");
    EXPECT_EQ(pages.State().readmeText, "使用許諾");
    EXPECT_TRUE(pages.State().readmeSilver);
    EXPECT_EQ(pages.State().readmeScrollBars, ScrollBars::Both);
    EXPECT_EQ(pages.State().eventCaption, "同意する(&A)");
    EXPECT_EQ(pages.State().endCaption, "同意しない(&N)");
    EXPECT_FALSE(pages.CloseNeedsConfirmation(false));
    pages.PressEvent();
    EXPECT_EQ(pages.State().readmeTitle, "お読みください");
    EXPECT_FALSE(pages.State().readmeSilver);
    EXPECT_EQ(pages.State().eventCaption, "セットアップ続行(&C)");
    pages.PressEvent();
    EXPECT_EQ(pages.State().view, MainView::Main);

    fs::remove(sandbox_.Dist() / "LICENSE.TXT");
    MainPages withoutLicence(Start());
    withoutLicence.PressEvent();
    EXPECT_EQ(withoutLicence.State().readmeTitle, "お読みください");
}

// The text grows by whole lines until it passes kTextPageLimit. What is shown must be a prefix of
// it ending on a whole line, so its byte length is a multiple of the line's, followed by the note.
// The readme revision must change when the text is replaced.
TEST_F(SessionTest, AHugeReadmeIsCutAfterItsLastWholeLineWithANote) {
    Script("[Readme]\nFile=README.TXT\nTitle=お読みください\n");
    const std::string line = "とても長い説明の一行です．\n";
    std::string text;
    while (text.size() <= kTextPageLimit) {
        text += line;
    }
    WriteFile(sandbox_.Dist() / "README.TXT", text);
    MainPages pages(Start());
    const std::uint64_t revision = pages.State().readmeRevision;
    pages.PressEvent();
    const std::string& shown = pages.State().readmeText;
    EXPECT_LE(shown.size(), kTextPageLimit + std::string(kTextPageCutNote).size());
    ASSERT_GT(shown.size(), std::string(kTextPageCutNote).size());
    const std::string body = shown.substr(0, shown.size() - std::string(kTextPageCutNote).size());
    EXPECT_EQ(body, text.substr(0, body.size()));
    EXPECT_EQ(body.size() % line.size(), 0u);
    EXPECT_EQ(shown.substr(body.size()), kTextPageCutNote);
    EXPECT_NE(pages.State().readmeRevision, revision);

    // A text within the bound is shown whole, without the note.
    EXPECT_EQ(TextPageContent("一行\n二行", false), "一行\n二行");
}

// Passing the log as the argument starts uninstall mode. The log is copied into the work folder,
// the title comes from UnSetup, and the proposed folder comes from SetupFolder.
TEST_F(SessionTest, TheUninstallLogStartsTheUninstallPage) {
    WriteFile(sandbox_.Root() / "inst/UNSETUP.INI",
              "[Title]\r\nUnSetup=ザルバト削除\r\n[SetupFolder]\r\nFolder=" +
                  (sandbox_.Root() / "inst").string() + "/\r\n");
    SetupSession& session = Start({(sandbox_.Root() / "inst/UNSETUP.INI").string()});
    ASSERT_FALSE(session.Fatal());
    EXPECT_EQ(session.Mode(), SetupMode::Unsetup);
    EXPECT_TRUE(fs::exists(session.WorkFolder() + "UNSETUP.INI"));
    EXPECT_EQ(session.Title(), "ザルバト削除");
    EXPECT_EQ(session.ProposedFolder(), (sandbox_.Root() / "inst").string() + "/");
    EXPECT_EQ(session.StartMessage(),
              "アンセットアップ(アンインストール)を行います．\n\n"
              "開始するには，「アンセットアップ開始(S)」を選択してください．\n");
    MainPages pages(session);
    EXPECT_EQ(pages.State().eventCaption, "アンセットアップ開始(&S)");
    EXPECT_EQ(pages.State().endCaption, "アンセットアップ終了(&E)");
    EXPECT_TRUE(pages.State().endVisible);
    // Once started it cannot be left: the end button is hidden, in the failure view as well.
    pages.SetRunning();
    pages.ShowFailureDetails("削除処理失敗　詳細表示", "<File> x");
    EXPECT_FALSE(pages.State().endVisible);
    // In the failure view, the event button reads continue.
    EXPECT_EQ(pages.State().eventCaption, "続行(&C)");
}

}  // namespace
}  // namespace zephron::setup::testing
