// Install and uninstall in a sandbox HOME on a virtual clock: the game's own distribution
// folder leaves the sandbox byte for byte as it found it; shared files, "/C" questions,
// shortcuts, registry values, INI entries and associations are checked on small folders made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "setup/linux/desktop_entries.h"
#include "setup/model/install_run.h"
#include "setup/model/main_pages.h"
#include "setup/model/paths.h"
#include "setup/model/profile_file.h"
#include "setup/model/uninstall_run.h"
#include "setup_fixture.h"

namespace zephron::setup::testing {
namespace {

// Registry key holding one reference count per shared file path, named by that path; SharedCount
// reads it, and the shared-file tests expect both the value and, after the last uninstall, the key
// itself to be gone.
constexpr const char* kSharedDlls = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// Prefix ending in a backslash, so a product's key is formed by appending its name, e.g.
// kUninstallKeys + "Zephron".
constexpr const char* kUninstallKeys = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Every file (with its bytes) and folder below `root`.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keys are paths relative to `root`, so two snapshots of the same root taken at different
    // times compare entry by entry; folders map to "<folder>" so an empty folder left behind still
    // shows up as a key.
    std::map<std::string, std::string> tree;
    // Only what lies below `root` is listed, not `root` itself; iteration order does not matter
    // because the map sorts by name.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        tree[name] = entry.is_directory() ? std::string("<folder>") : ReadFile(entry.path());
    }
    return tree;
}

// Returns one line per differing path: "left behind" for a path only in `after`, "changed" when
// the bytes differ, "removed" for a path only in `before`. Tests compare the result with an empty
// vector, so a failure prints every offending path.
std::vector<std::string> Differences(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
    std::vector<std::string> differences;
    for (const auto& [name, content] : after) {
        const auto found = before.find(name);
        if (found == before.end()) {
            differences.push_back("left behind: " + name);
        } else if (found->second != content) {
            differences.push_back("changed: " + name);
        }
    }
    // A second pass is needed because the first loop only visits the names in `after` and so never
    // sees removals.
    for (const auto& [name, content] : before) {
        if (!after.count(name)) {
            differences.push_back("removed: " + name);
        }
    }
    return differences;
}

// Each test gets a fresh Sandbox, one manual clock shared by every run and one recording UI.
// Hosts, sessions and runs are held through unique_ptr, so the references Install and Uninstall
// return stay valid when later runs grow the vectors.
class UninstallRunTest : public ::testing::Test {
  protected:
    // The folders exist before any snapshot is taken, so the comparison after an uninstall does
    // not report them; the bare-home test removes them on purpose.
    UninstallRunTest() {
        // What a desktop session has before anything is installed.
        for (const char* folder : {".local/share/applications", ".local/state", ".config", "Desktop"}) {
            fs::create_directories(sandbox_.Home() / folder);
        }
    }

    // The result ends in "/", so callers append file names directly, e.g. App("Alpha") +
    // "UNSETUP.INI".
    std::string App(const std::string& name = "Zephron") const {
        return sandbox_.ProgramFiles() + name + "/";
    }
    // Built by text concatenation, so HomeText() serves as a prefix to which these folder names
    // are appended.
    std::string Applications() const { return sandbox_.HomeText() + ".local/share/applications/"; }
    std::string MimeApps() const { return sandbox_.HomeText() + ".config/mimeapps.list"; }
    void Dist(const std::string& name, const std::string& content) {
        WriteFile(sandbox_.Dist() / name, content);
    }

    // Installs from `dist` into `folder` (the proposed folder when empty); the program ends after it.
    // Runs the clock; a failure report shown is left with "続行(&C)".
    void RunToTheEnd() {
        // The clock runs until nothing is scheduled. Each pending failure report is then taken out
        // and called to resume the run, and the clock runs again, until no report is pending.
        EXPECT_TRUE(clock_.RunUntilIdle());
        while (ui_.continueFailureView) {
            auto continued = std::move(ui_.continueFailureView);
            // The member is cleared explicitly instead of relying on the moved-from state, and
            // before the call, because resuming may install a new report that the loop must see.
            ui_.continueFailureView = nullptr;
            continued();
            EXPECT_TRUE(clock_.RunUntilIdle());
        }
    }

    // A program run of its own starts with a host of its own (which makes the state folder).
    SandboxHost& NewHost() {
        // The host takes programPath_ when it is created, so a test that changes programPath_ must
        // do so before installing. Earlier hosts stay alive for the sessions and runs that refer
        // to them.
        hosts_.push_back(std::make_unique<SandboxHost>(sandbox_));
        hosts_.back()->programPath = programPath_;
        return *hosts_.back();
    }
    // Returns the most recent host, creating one only if there is none; registry and desktop
    // checks after a run go through it.
    SandboxHost& Host() { return hosts_.empty() ? NewHost() : *hosts_.back(); }

    // `options` is a copy, and its folderText is always overwritten: with `folder`, or with the
    // session's proposed folder when `folder` is empty. The session must be started before that
    // folder is read.
    InstallRun& Install(const std::string& dist, const std::string& folder = {}, RunOptions options = {}) {
        SandboxHost& host = NewHost();
        sessions_.push_back(std::make_unique<SetupSession>(host, dist, std::vector<std::string>{}));
        SetupSession& session = *sessions_.back();
        session.Start();
        EXPECT_FALSE(session.Fatal()) << session.FatalMessage();
        options.folderText = folder.empty() ? session.ProposedFolder() : folder;
        installs_.push_back(std::make_unique<InstallRun>(host, clock_, ui_, session, options));
        installs_.back()->Start();
        RunToTheEnd();
        EXPECT_TRUE(installs_.back()->Finished());
        // The session's work folders are removed once the run has finished, so later snapshots of
        // the sandbox do not count them.
        session.RemoveWorkFolders();
        return *installs_.back();
    }

    // Starts the uninstaller with the log, as its menu entry does, and presses its start button
    // with the options the log proposes.
    UninstallRun& Uninstall(const std::string& log) {
        // The session gets the state folder in place of a distribution and the log as its only
        // argument, matching the "UNVNTSTP <log>" command line that the uninstall menu entry is
        // expected to carry.
        SandboxHost& host = NewHost();
        sessions_.push_back(
            std::make_unique<SetupSession>(host, sandbox_.StateFolder(), std::vector<std::string>{log}));
        SetupSession& session = *sessions_.back();
        session.Start();
        EXPECT_EQ(session.Mode(), SetupMode::Unsetup);
        EXPECT_FALSE(session.Fatal()) << session.FatalMessage();
        MainPages pages(session);
        EXPECT_TRUE(pages.State().uninstall);
        EXPECT_EQ(pages.PressEvent(), MainPages::Action::StartUninstall);
        // The boxes map onto options the same way the start button does. For CheckBox=1,0,0,0: not
        // delete-all mode, desktop box checked, so iniFiles is true and deleteAll and gidFiles are
        // false. In delete-all mode the desktop box sets deleteAll instead.
        UninstallOptions options;
        options.folderText = pages.State().folder;
        options.deleteAll = pages.State().deleteAllMode && pages.State().boxChecked.desktop;
        options.iniFiles = !pages.State().deleteAllMode && pages.State().boxChecked.desktop;
        options.gidFiles = !pages.State().deleteAllMode && pages.State().boxChecked.startMenu;
        uninstalls_.push_back(std::make_unique<UninstallRun>(host, clock_, ui_, session, options));
        uninstalls_.back()->Start();
        RunToTheEnd();
        EXPECT_TRUE(uninstalls_.back()->Finished());
        session.RemoveWorkFolders();
        host.TidyUp();
        return *uninstalls_.back();
    }

    // The output of a desktop tool run with the sandbox's folders and nothing else of ours.
    std::string DesktopTool(const std::string& command) {
        // `env -i` clears the environment, so the tool sees only PATH, HOME and the two XDG
        // folders of the sandbox. Stderr is discarded and the exit status ignored.
        const std::string home = sandbox_.Home().string();
        const std::string line = "env -i PATH=/usr/bin:/bin HOME=" + home + " XDG_DATA_HOME=" + home +
                                 "/.local/share XDG_CONFIG_HOME=" + home + "/.config " + command +
                                 " 2>/dev/null";
        std::string output;
        // If popen fails the output stays empty, which makes the caller's comparison fail instead
        // of crashing.
        if (FILE* pipe = ::popen(line.c_str(), "r")) {
            char buffer[512];
            // fgets reads at most 511 characters per call; a longer line arrives in pieces, which
            // are simply appended in order.
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
                output += buffer;
            }
            ::pclose(pipe);
        }
        return output;
    }

    // Yields an empty optional when the value does not exist, which the tests check with
    // EXPECT_FALSE to assert that a count was deleted rather than set to zero.
    std::optional<std::uint32_t> SharedCount(const std::string& path) {
        return Host().SystemRegistry().ReadDword(RegistryRoot::LocalMachine, kSharedDlls, path);
    }

    // Declaration order matters: clock_ precedes ui_, which is built from it. Destruction runs in
    // reverse, so the runs and sessions go before the clock, the hosts and the sandbox they point
    // to.
    Sandbox sandbox_;
    // The distribution test replaces this with the built setup program, which it then expects to
    // find copied into the state folder as UNVNTSTP.
    std::string programPath_ = "/bin/true";
    std::vector<std::unique_ptr<SandboxHost>> hosts_;
    ManualScheduler clock_;
    RecordingUi ui_{clock_};
    std::vector<std::unique_ptr<SetupSession>> sessions_;
    std::vector<std::unique_ptr<InstallRun>> installs_;
    std::vector<std::unique_ptr<UninstallRun>> uninstalls_;
};

#ifdef ZEPHRON_DIST_DIR
TEST_F(UninstallRunTest, TheGamesDistributionInstallsEverythingAndUninstallsToTheSandboxAsItWas) {
    // The mimeapps.list is written before the baseline snapshot, so the person's earlier settings
    // are part of what the uninstall must restore.
    const std::string dist = ZEPHRON_DIST_DIR;
    ASSERT_TRUE(fs::exists(dist + "/SETUP.INI")) << "build the `dist` target first";
    programPath_ = dist + "/setup";
    // An earlier program opens replays; another setting of the person's stays untouched.
    const std::string mimeAppsBefore =
        "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
        "application/x-zephron-replay=oldviewer.desktop\ntext/plain=gedit.desktop\n";
    WriteFile(MimeApps(), mimeAppsBefore);
    // The snapshot covers the whole sandbox root, not just the home, so anything written anywhere
    // in it counts.
    const auto before = Snapshot(sandbox_.Root());

    const InstallRun& install = Install(dist);
    EXPECT_EQ(install.Outcome(), RunOutcome::Completed);
    EXPECT_EQ(install.Failures(), 0) << install.FailureLog();
    const std::string app = App();
    // ASSERT, because every later path is built from `app`.
    ASSERT_EQ(install.InstallFolder(), app);

    // Every file of the script, byte for byte, and the programs still runnable.
    const ProfileFile script = ProfileFile::Parse(ReadFile(dist + "/SETUP.INI"));
    const std::vector<std::string> files = script.NumberedList("CopyFile", "File");
    // Guards against an unparsed script yielding an empty list and the loop below passing
    // vacuously.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& entry : files) {
        // Drops the six-character "(App)\" prefix and turns backslashes into slashes. For example,
        // "(App)\help\index.html" becomes "help/index.html", which is compared with dist +
        // "/index.html": only the file-name part is used on the distribution side.
        std::string relative = entry.substr(6);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        ASSERT_EQ(ReadFile(app + relative), ReadFile(dist + "/" + FileNamePart(relative))) << relative;
    }
    // X_OK checks that installing kept the execute permission of the copied programs.
    EXPECT_EQ(::access((app + "zephron").c_str(), X_OK), 0);
    EXPECT_EQ(::access((app + "zpcheck").c_str(), X_OK), 0);

    // The menu entries, the desktop icon and the uninstall entry.
    const std::string menuEntry = ReadFile(Applications() + "ザルバト.desktop");
    EXPECT_NE(menuEntry.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(menuEntry.find("Exec=" + app + "zephron\n"), std::string::npos) << menuEntry;
    EXPECT_NE(menuEntry.find("Path=" + app + "\n"), std::string::npos);
    EXPECT_NE(menuEntry.find("Icon=" + app + "zephron.svg\n"), std::string::npos);
    // The desktop icon must be a byte-identical copy of the menu entry.
    EXPECT_EQ(ReadFile(sandbox_.HomeText() + "Desktop/ザルバト.desktop"), menuEntry);
    EXPECT_NE(
        ReadFile(Applications() + "ザルバト ヘルプ.desktop").find("URL=file://" + app + "help/index.html"),
        std::string::npos);
    const std::string uninstallEntry =
        ReadFile(UninstallEntryPath(Host().Desktop(), std::string(kUninstallKeys) + "Zephron"));
    EXPECT_NE(uninstallEntry.find("Name=ザルバト のアンインストール\n"), std::string::npos);
    // The log path is unquoted in the Exec line here, while the registry's UninstallString below
    // wraps it in double quotes.
    EXPECT_NE(uninstallEntry.find("Exec=" + sandbox_.StateFolder() + "UNVNTSTP " + app + "UNSETUP.INI\n"),
              std::string::npos)
        << uninstallEntry;
    EXPECT_EQ(ReadFile(sandbox_.StateFolder() + "UNVNTSTP"), ReadFile(dist + "/setup"));

    // Registry values, the uninstall key and the folder record.
    Registry& registry = Host().SystemRegistry();
    // The registry stores the folder without its trailing slash, while VENTREL.INI below records
    // it with the slash.
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Zephron\\Setup", "Folder"),
              app.substr(0, app.size() - 1));
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Zephron\\Setup", "Version"), "1.0");
    const std::string key = std::string(kUninstallKeys) + "Zephron";
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, key, "DisplayName"), "ザルバト");
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, key, "UninstallString"),
              sandbox_.StateFolder() + "UNVNTSTP \"" + app + "UNSETUP.INI\"");
    EXPECT_EQ(ProfileFile::Parse(ReadFile(sandbox_.StateFolder() + "VENTREL.INI")).Get("Zephron", "Folder"),
              app);

    // The associations: a MIME package and a handler per extension, the defaults, and what
    // they replaced in the log.
    const std::pair<const char*, const char*> types[] = {{"rpy", "application/x-zephron-replay"},
                                                         {"rnk", "application/x-zephron-ranking"},
                                                         {"rk2", "application/x-zephron-ranking"},
                                                         {"pit", "application/x-zephron-pitcher"},
                                                         {"sav", "application/x-zephron-pennant"}};
    for (const auto& [extension, type] : types) {
        const std::string package =
            ReadFile(sandbox_.HomeText() + ".local/share/mime/packages/ventrel-" + extension + ".xml");
        EXPECT_NE(package.find("<mime-type type=\"" + std::string(type) + "\">"), std::string::npos);
        EXPECT_NE(package.find("<glob pattern=\"*." + std::string(extension) + "\"/>"), std::string::npos);
        const std::string handler = ReadFile(Applications() + HandlerId(extension));
        EXPECT_NE(handler.find("Exec=" + app + "zephron %f\n"), std::string::npos) << handler;
        EXPECT_NE(handler.find("MimeType=" + std::string(type) + ";\n"), std::string::npos);
    }
    const std::string mimeApps = ReadFile(MimeApps());
    EXPECT_EQ(DefaultApplication(mimeApps, "application/x-zephron-replay"), HandlerId("rpy"));
    EXPECT_EQ(DefaultApplication(mimeApps, "application/x-zephron-ranking"), HandlerId("rk2"));
    EXPECT_EQ(DefaultApplication(mimeApps, "text/plain"), "gedit.desktop");
    // globs2 only exists when update-mime-database is installed, so this check is skipped on
    // systems without it.
    if (::access("/usr/bin/update-mime-database", X_OK) == 0) {
        EXPECT_NE(ReadFile(sandbox_.HomeText() + ".local/share/mime/globs2")
                      .find("application/x-zephron-replay:*.rpy"),
                  std::string::npos);
    }
    // Each RestoreRelate entry is "extension,previous default". rpy replaced oldviewer.desktop;
    // rnk replaced nothing, hence the empty field; rk2 replaced the rnk handler that this same
    // install had just made the default of their shared type.
    const ProfileFile log = ProfileFile::Parse(ReadFile(app + "UNSETUP.INI"));
    EXPECT_EQ(log.Get("RestoreRelate", "Key1"), "rpy,oldviewer.desktop");
    EXPECT_EQ(log.Get("RestoreRelate", "Key2"), "rnk,");
    EXPECT_EQ(log.Get("RestoreRelate", "Key3"), "rk2," + HandlerId("rnk"));

    // The person plays: the game keeps its settings and records in its folder.
    WriteFile(app + "ZEPHRON.INI", "[Settings]\n");
    WriteFile(app + "records/PLAYER.DAT", "records");

    // Cleared so that asked.back() is the last message of the uninstall alone.
    ui_.asked.clear();
    const UninstallRun& uninstall = Uninstall(app + "UNSETUP.INI");
    EXPECT_EQ(uninstall.Outcome(), RunOutcome::Completed);
    EXPECT_EQ(uninstall.Failures(), 0) << uninstall.FailureLog();
    ASSERT_FALSE(ui_.asked.empty());
    EXPECT_EQ(ui_.asked.back().title, "完了");
    EXPECT_EQ(ui_.asked.back().text, "アンセットアップを完了しました．");
    EXPECT_EQ(ReadFile(MimeApps()), mimeAppsBefore);
    // An empty list means nothing under the sandbox root was left behind, changed or removed
    // compared with the state before installing.
    EXPECT_EQ(Differences(before, Snapshot(sandbox_.Root())), std::vector<std::string>{});
}
#endif

TEST_F(UninstallRunTest, ASharedFileStaysWhileAnotherInstallCountsIt) {
    // Builds a distribution per name with one program file and one (Sys) file marked /S. Both
    // products name the same VCOMMON.DAT, so the two installs share one path and raise its count
    // to 2.
    const auto product = [this](const std::string& name) {
        const fs::path dist = sandbox_.Root() / ("dist" + name);
        WriteFile(dist / "SETUP.INI", "[Title]\nSetup=" + name + "\nUnSetupKey=" + name +
                                          "\n[Extend]\nSetupSpeed=1\n[DefaultFolder]\nFolder=(Prg)\\" + name +
                                          "\n[CopyFile]\nFile1=(App)\\" + name +
                                          ".TXT\nFile2=(Sys)\\VCOMMON.DAT,/S\n");
        WriteFile(dist / (name + ".TXT"), name);
        WriteFile(dist / "VCOMMON.DAT", "shared");
        return dist.string();
    };
    Install(product("Alpha"));
    Install(product("Beta"));
    // (Sys) files land in the home's .local/lib folder.
    const std::string shared = sandbox_.HomeText() + ".local/lib/VCOMMON.DAT";
    EXPECT_EQ(SharedCount(shared), 2u);

    ui_.asked.clear();
    // With another install still counting the file, the uninstall only lowers the count and asks
    // nothing, yet the product's own folder goes entirely.
    Uninstall(App("Alpha") + "UNSETUP.INI");
    EXPECT_TRUE(fs::exists(shared));
    EXPECT_EQ(SharedCount(shared), 1u);
    EXPECT_FALSE(ui_.AskedWithTitle("ファイル削除の確認"));
    EXPECT_FALSE(fs::exists(App("Alpha")));

    // The last install that counts it asks, with the four answers.
    ui_.asked.clear();
    // Yes answers the delete-or-keep question by deleting; every other message gets Ok.
    ui_.answer = [](const Message& message) {
        return message.buttons == Buttons::DeleteOrKeep ? Answer::Yes : Answer::Ok;
    };
    Uninstall(App("Beta") + "UNSETUP.INI");
    ASSERT_TRUE(ui_.AskedWithTitle("ファイル削除の確認"));
    EXPECT_EQ(ui_.asked.front().text,
              shared +
                  "\n\nこの共有ファイルは，現在，他のどのプログラムからも使われていません．\n"
                  "しかし，今後，他のプログラムで使われる可能性があります．\n"
                  "このファイルを削除してもよろしいですか？");
    EXPECT_FALSE(fs::exists(shared));
    // The value is deleted rather than left at zero, and the SharedDLLs key itself goes once it
    // has no values.
    EXPECT_FALSE(SharedCount(shared));
    EXPECT_FALSE(Host().SystemRegistry().KeyExists(RegistryRoot::LocalMachine, kSharedDlls));
    EXPECT_FALSE(fs::exists(sandbox_.StateFolder())) << "nothing left for the uninstaller to do";
}

// In a home that has none of the desktop's folders yet, the installer makes them as it needs
// them and the uninstall takes every one away again; a look at the installer alone makes nothing.
TEST_F(UninstallRunTest, AFullUninstallLeavesABareHomeBare) {
    // Recreating the home undoes the folders the fixture made, so the installer starts from a
    // completely empty home.
    fs::remove_all(sandbox_.Home());
    fs::create_directories(sandbox_.Home());
    { SandboxHost look(sandbox_); }
    EXPECT_TRUE(fs::is_empty(sandbox_.Home()));

    // One file, a desktop shortcut, a menu shortcut and an association, each of which creates
    // desktop folders the uninstall must then remove.
    Dist("SETUP.INI",
         "[Title]\nSetup=Bare\n[Extend]\nSetupSpeed=1\n[DefaultFolder]\nFolder=(Prg)\\Bare\n"
         "[CopyFile]\nFile1=(App)\\bare\n"
         "[ShortCut]\nMake1=(App)\\bare\nName1=(Dsk)\\Bare\nMake2=(App)\\bare\nName2=Bare\n"
         "[Relate]\nName1=bre\nFile1=open,(App)\\bare,%1,0\n");
    Dist("bare", "#!/bin/sh\n");
    // owner_all replaces all permission bits with read, write and execute for the owner, making
    // the script runnable.
    fs::permissions(sandbox_.Dist() / "bare", fs::perms::owner_all);
    Install(sandbox_.Dist().string());
    ASSERT_TRUE(fs::exists(App("Bare") + "UNSETUP.INI"));
    ASSERT_TRUE(fs::exists(sandbox_.HomeText() + "Desktop/Bare.desktop"));
    const UninstallRun& run = Uninstall(App("Bare") + "UNSETUP.INI");
    EXPECT_EQ(run.Failures(), 0) << run.FailureLog();
    // Comparing with an empty map lists every remaining path as left behind, so an empty result
    // means the home is empty again.
    EXPECT_EQ(Differences({}, Snapshot(sandbox_.Home())), std::vector<std::string>{});
}

// An edited log deletes only what docs/installer-unattended.md allows; the rest stays and is listed.
TEST_F(UninstallRunTest, AnEditedLogCannotReachTheUsersFiles) {
    const std::string app = App("Edited");
    const std::string home = sandbox_.HomeText();
    WriteFile(home + ".bashrc", "the user's settings");
    WriteFile(home + "Documents/letter.txt", "the user's letter");
    WriteFile(home + "Desktop/thesis.odt", "the user's thesis");
    WriteFile(home + "Desktop/Edited.desktop", "[Desktop Entry]\n");
    WriteFile(app + "GAME.EXE", "game");
    WriteFile(app + "data/A.INI", "settings of the game");
    // Links inside the program folder point at Documents and at the home, so entries written
    // through them resolve outside the program folder.
    fs::create_symlink(home + "Documents", app + "docs");
    fs::create_symlink(home, app + "home");
    // Each case is a DeleteFile entry as written in the log, whether it must be deleted, and where
    // to check the result. Only the .desktop file on the desktop and the game's own file may go.
    const struct {
        std::string entry;
        bool deleted;
        std::string file;  // where the entry lands, to look at afterwards
    } cases[] = {
        {"../home/.bashrc", false, home + ".bashrc"},
        {home + ".bashrc", false, home + ".bashrc"},
        {app + "../../../.bashrc", false, home + ".bashrc"},
        {app + "docs/letter.txt", false, home + "Documents/letter.txt"},
        {app + "home/Documents/*.txt", false, home + "Documents/letter.txt"},
        {home + "Desktop/thesis.odt", false, home + "Desktop/thesis.odt"},
        {home + "Desktop/Edited.desktop", true, home + "Desktop/Edited.desktop"},
        {app + "GAME.EXE", true, app + "GAME.EXE"},
    };
    // Written with CRLF line endings. DeleteFolder names the linked docs/ folder, and
    // CheckBox=1,0,0,0 checks only the first box.
    std::string log = "[Title]\r\nUnSetup=Edited\r\n[SetupFolder]\r\nFolder=" + app + "\r\n[DeleteFile]\r\n";
    // Entries are numbered from File1 in case order, so the log's own UNSETUP.INI entry becomes
    // File9.
    int n = 0;
    for (const auto& c : cases) {
        log += "File" + std::to_string(++n) + "=" + c.entry + "\r\n";
    }
    log += "File" + std::to_string(++n) + "=" + app + "UNSETUP.INI\r\n[DeleteFolder]\r\nFolder1=" + app +
           "docs/\r\n[UnSetupOption]\r\nCheckBox=1,0,0,0\r\n";
    WriteFile(app + "UNSETUP.INI", log);
    // The uninstaller works from the temporary folder, where "../home" is the sandbox's home.
    const UninstallRun& run = Uninstall(app + "UNSETUP.INI");
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(c.file), !c.deleted) << c.entry;
        // Every kept entry must appear in the failure log exactly as written, as "<File> " plus
        // the entry plus a newline; deleted entries must not appear.
        const bool listed = run.FailureLog().find("<File> " + c.entry + "\n") != std::string::npos;
        EXPECT_EQ(listed, !c.deleted) << c.entry << "\n" << run.FailureLog();
    }
    EXPECT_EQ(ReadFile(home + ".bashrc"), "the user's settings");
    EXPECT_TRUE(fs::exists(home + "Documents")) << "a linked folder is never emptied or removed";
}

TEST_F(UninstallRunTest, AConfirmedFileAnsweredNoStaysAndTheFolderIsReported) {
    // UnSetupOption=1,0,0,0 checks the *.INI box. NOTE.DLL carries /C, while KEEP.TXT carries /C
    // only after two other options.
    Dist("SETUP.INI",
         "[Title]\nSetup=Gamma\n[Extend]\nSetupSpeed=1\nUnSetupOption=1,0,0,0\n[DefaultFolder]\nFolder=(Prg)"
         "\\Gamma\n"
         "[CopyFile]\nFile1=(App)\\NOTE.DLL,/C\nFile2=(App)\\PLAIN.TXT\nFile3=(App)\\KEEP.TXT,/F/L/C\n");
    Dist("NOTE.DLL", "not really a library");
    Dist("PLAIN.TXT", "plain");
    Dist("KEEP.TXT", "kept: only the first two options count");
    Install(sandbox_.Dist().string());
    // Written after the install and absent from the log; it goes only because the *.INI box is
    // checked.
    WriteFile(App("Gamma") + "GAMMA.INI", "made by the program");
    fs::remove(App("Gamma") + "PLAIN.TXT");  // gone before the uninstall: reported

    // Every deletion confirmation is answered No; other yes/no questions get Yes and everything
    // else gets Ok.
    ui_.answer = [](const Message& message) {
        return message.title == "ファイル削除の確認"
                   ? Answer::No
                   : (message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok);
    };
    ui_.asked.clear();
    const UninstallRun& run = Uninstall(App("Gamma") + "UNSETUP.INI");
    // Only NOTE.DLL is asked about; KEEP.TXT is not asked yet still stays.
    ASSERT_EQ(std::count_if(ui_.asked.begin(), ui_.asked.end(),
                            [](const Message& message) { return message.title == "ファイル削除の確認"; }),
              1);
    EXPECT_EQ(ui_.asked.front().text,
              App("Gamma") +
                  "NOTE.DLL\n\nこのファイルを削除してもよろしいですか？\n\n<<　注意　>>\n"
                  "DLL/OCXなどは他のプログラムでも使用される可能性があります．\n"
                  "確実に使用されないことがわかっている場合のみ削除してください．");
    EXPECT_TRUE(fs::exists(App("Gamma") + "NOTE.DLL"));
    EXPECT_TRUE(fs::exists(App("Gamma") + "KEEP.TXT"));
    EXPECT_FALSE(fs::exists(App("Gamma") + "PLAIN.TXT"));
    EXPECT_FALSE(fs::exists(App("Gamma") + "GAMMA.INI")) << "the *.INI box was checked";
    EXPECT_FALSE(fs::exists(App("Gamma") + "UNSETUP.INI"));
    // Two failures: PLAIN.TXT was already missing, and the setup folder could not be removed
    // because NOTE.DLL and KEEP.TXT remain. Entries are "<Kind> path", a newline and the reason,
    // separated by a blank line.
    EXPECT_EQ(run.Failures(), 2);
    EXPECT_EQ(run.FailureLog(),
              "<File> " + App("Gamma") + "PLAIN.TXT\nNo such file or directory\n\n<SetupFolder> " +
                  App("Gamma") +
                  "\nフォルダにファイルが残っているため，セットアップフォルダを削除できませんでした．"
                  "エクスプローラなどから，直接削除してください．\n");
    EXPECT_TRUE(ui_.AskedWithTitle("警告"));
    EXPECT_EQ(ui_.failureTitle, "削除処理失敗　詳細表示");
}

TEST_F(UninstallRunTest, ShortcutsRegistryValuesIniEntriesAndAssociationsFollowTheScript) {
    // Four shortcuts: one with quoted arguments, one named "Default", one on the desktop
    // conditional on the desktop box, and one in a group with the temporary folder as its working
    // folder. The two associations are numbered 1 and 3.
    Dist("SETUP.INI",
         "[Title]\nSetup=Delta\n[Extend]\nSetupSpeed=1\n[DefaultFolder]\nFolder=(Prg)\\Delta\n"
         "[CopyFile]\nFile1=(App)\\delta\n"
         "[ShortCut]\nMake1=(App)\\delta,--fast \"two words\"\nName1=Delta Plain\n"
         "Make2=(App)\\delta\nName2=Default\n"
         "Make3=(App)\\delta\nName3=(C_Dsk)\\Delta\n"
         "Make4=(App)\\delta\nName4=(Sta)\\Delta Group\\Delta,(Tmp)\n"
         "[Registry]\nKey1=(Cuser)\\Software\\Delta\\\nName1=Mask\nValue1=(Bin)FF\n"
         "Key2=(Cuser)Software\\Delta\nName2=Folder\nValue2=(Pdd)(Str)(App)\n"
         "Key3=(Cuser)Software\\Delta\\Empty\nName3=\nValue3=(Str)x\n"
         "Key4=(Local)SOFTWARE\\Delta\nName4=Count\nValue4=(Int)42\n"
         "Key5=(Cuser)Software\\Delta\nName5=Plain\nValue5=just text\n"
         "[IniFile]\nData1=Options,Folder,(App),(App)\\DELTA.INI\n"
         "[Relate]\nName1=dlt,Delta file\nFile1=open,(App)\\delta,--open,%1,3\nType1=application/x-delta\n"
         "Name3=dlx\nFile3=open,(App)\\delta,%1,0\n");
    Dist("delta", "#!/bin/sh\n");
    fs::permissions(sandbox_.Dist() / "delta", fs::perms::owner_all);
    RunOptions options;
    // The desktop box is off, so the (C_Dsk) shortcut is expected not to be made.
    options.desktop = false;
    // Only the *.dlx association is declined; every other yes/no question gets Yes.
    ui_.answer = [](const Message& message) {
        // The second association is declined.
        if (message.title == "関連付けの確認") {
            return message.text.find("*.dlx") != std::string::npos ? Answer::No : Answer::Yes;
        }
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    };
    Install(sandbox_.Dist().string(), {}, options);
    const std::string app = App("Delta");

    // The arguments keep their quoting: "two words" reaches the Exec line as one quoted argument.
    EXPECT_NE(
        ReadFile(Applications() + "Delta Plain.desktop").find("Exec=" + app + "delta --fast \"two words\"\n"),
        std::string::npos);
    // A shortcut named Default takes its file name from its target, "delta".
    EXPECT_TRUE(fs::exists(Applications() + "delta.desktop")) << "Default names the target";
    EXPECT_FALSE(fs::exists(sandbox_.HomeText() + "Desktop/Delta.desktop"))
        << "(C_Dsk) follows the desktop box";
    const std::string grouped = ReadFile(Applications() + "Delta Group/Delta.desktop");
    EXPECT_NE(grouped.find("Path=" + sandbox_.Temporary().string() + "/\n"), std::string::npos) << grouped;

    Registry& registry = Host().SystemRegistry();
    // The registry is kept as registry.ini in the state folder. (Bin)FF is checked in the file
    // text, where it appears padded to four bytes: ff,00,00,00.
    const std::string file = ReadFile(sandbox_.StateFolder() + "registry.ini");
    EXPECT_NE(file.find("Mask=hex:ff,00,00,00"), std::string::npos) << file;
    // Key1 ends in a backslash and Key2 has none after (Cuser), yet both are expected under
    // Software\Delta; (Pdd) drops the trailing slash of (App).
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Delta", "Folder"),
              app.substr(0, app.size() - 1));
    EXPECT_TRUE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Delta\\Empty"));
    // An empty value name leaves the key present with no value names listed.
    EXPECT_TRUE(registry.ValueNames(RegistryRoot::CurrentUser, "Software\\Delta\\Empty").empty());
    EXPECT_EQ(registry.ReadDword(RegistryRoot::LocalMachine, "SOFTWARE\\Delta", "Count"), 42u);
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Delta", "Plain"), "just text");
    // Here (App) keeps its trailing slash, unlike the (Pdd) registry value.
    EXPECT_EQ(ProfileFile::Parse(ReadFile(app + "DELTA.INI")).Get("Options", "Folder"), app);

    const std::string handler = ReadFile(Applications() + HandlerId("dlt"));
    // "%1" in the script becomes "%f" in Exec, and the entry's name comes from the second field of
    // Name1.
    EXPECT_NE(handler.find("Exec=" + app + "delta --open %f\n"), std::string::npos) << handler;
    EXPECT_NE(handler.find("Name=Delta file\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Applications() + HandlerId("dlx")));
    EXPECT_EQ(CurrentDefault(Host().Desktop(), "application/x-delta"), HandlerId("dlt"));
    // The desktop's own tools agree: both the shell scripts of xdg-utils and GIO.
    EXPECT_EQ(DesktopTool("xdg-mime query default application/x-delta"), HandlerId("dlt") + "\n");
    EXPECT_NE(DesktopTool("gio mime application/x-delta").find(HandlerId("dlt")), std::string::npos);

    // Installing again keeps what the first install replaced.
    WriteFile(MimeApps(),
              WithDefaultApplication(ReadFile(MimeApps()), "application/x-delta", "other.desktop"));
    Install(sandbox_.Dist().string(), {}, options);
    EXPECT_EQ(ProfileFile::Parse(ReadFile(app + "UNSETUP.INI")).Get("RestoreRelate", "Key1"), "dlt,");
    // Three of the four shortcuts are logged, because the desktop one was skipped; reinstalling
    // does not duplicate their entries.
    EXPECT_EQ(ProfileFile::Parse(ReadFile(app + "UNSETUP.INI")).NumberedList("DeleteShortCut", "File").size(),
              3u);
}

TEST_F(UninstallRunTest, KeepAllKeepsEveryLaterSharedFileWithoutAsking) {
    Dist("SETUP.INI",
         "[Title]\nSetup=Epsilon\n[Extend]\nSetupSpeed=1\n[DefaultFolder]\nFolder=(Prg)\\Epsilon\n"
         "[CopyFile]\nFile1=(Sys)\\ONE.DAT,/S\nFile2=(Sys)\\TWO.DAT,/S\n");
    Dist("ONE.DAT", "1");
    Dist("TWO.DAT", "2");
    Install(sandbox_.Dist().string());
    // The first delete-or-keep question is answered KeepAll, which must suppress the question for
    // every later shared file.
    ui_.answer = [](const Message& message) {
        return message.buttons == Buttons::DeleteOrKeep ? Answer::KeepAll : Answer::Ok;
    };
    ui_.asked.clear();
    Uninstall(App("Epsilon") + "UNSETUP.INI");
    EXPECT_EQ(std::count_if(ui_.asked.begin(), ui_.asked.end(),
                            [](const Message& message) { return message.buttons == Buttons::DeleteOrKeep; }),
              1);
    EXPECT_TRUE(fs::exists(sandbox_.HomeText() + ".local/lib/ONE.DAT"));
    EXPECT_TRUE(fs::exists(sandbox_.HomeText() + ".local/lib/TWO.DAT"));
    // TWO.DAT is kept without being asked, yet its count is still removed.
    EXPECT_FALSE(SharedCount(sandbox_.HomeText() + ".local/lib/TWO.DAT"));
    EXPECT_FALSE(fs::exists(App("Epsilon")));
}

TEST(UninstallOptionTest, TheLogsCheckBoxValueSetsTheBoxes) {
    const UninstallChoice all = ParseUninstallOption("DeleteAll");
    EXPECT_TRUE(all.deleteAllMode);
    EXPECT_TRUE(all.checked.desktop);
    // Positions map in order to desktop, start menu, startup and send-to.
    const UninstallChoice flags = ParseUninstallOption("1,0,1,1");
    EXPECT_FALSE(flags.deleteAllMode);
    EXPECT_TRUE(flags.checked.desktop);
    EXPECT_FALSE(flags.checked.startMenu);
    EXPECT_TRUE(flags.checked.startup);
    EXPECT_TRUE(flags.checked.sendTo);
    // The exact word only; anything else is read as flags.
    EXPECT_FALSE(ParseUninstallOption("deleteall").deleteAllMode);
    // An empty value checks no box.
    EXPECT_FALSE(ParseUninstallOption("").checked.desktop);
}

TEST(DesktopEntriesTest, MimeAppsEditsKeepEveryOtherByte) {
    const std::string cases[] = {
        "",
        "[Default Applications]\ntext/plain=gedit.desktop\n",
        "[Added Associations]\nimage/png=eog.desktop;\n",
        "# comment\n[Default Applications]\n\n[Removed Associations]\na/b=c.desktop\n",
        "[Default Applications]\ntext/plain=gedit.desktop",
    };
    for (const std::string& text : cases) {
        // Sets a default, then removes it by passing nullopt. For input that is empty or ends in a
        // newline, the round trip must return the original bytes; for the text without a final
        // newline only the lookup is checked.
        const std::string added = WithDefaultApplication(text, "application/x-test", "ours.desktop");
        EXPECT_EQ(DefaultApplication(added, "application/x-test"), "ours.desktop") << text;
        const std::string removed = WithDefaultApplication(added, "application/x-test", std::nullopt);
        EXPECT_FALSE(DefaultApplication(removed, "application/x-test")) << text;
        if (text.empty() || text.back() == '\n') {
            EXPECT_EQ(removed, text);
        }
    }
    // With C++ escapes undone, the expected text is the argument in double quotes where $, " and `
    // each gain two backslashes, a backslash becomes four and % becomes %%, e.g. $x turns into
    // \\$x.
    EXPECT_EQ(QuoteExecArgument("/opt/a b/$x\"y`z\\w%"), "\"/opt/a b/\\\\$x\\\\\"y\\\\`z\\\\\\\\w%%\"");
    // Quoted only where the standard asks for it.
    const std::pair<const char*, const char*> plain[] = {{"/opt/zephron/zephron", "/opt/zephron/zephron"},
                                                         {"--open", "--open"},
                                                         {"50%", "50%%"},
                                                         {"", "\"\""},
                                                         {"~/x", "\"~/x\""},
                                                         {"a;b", "\"a;b\""},
                                                         {"it's", "\"it's\""}};
    for (const auto& [argument, written] : plain) {
        EXPECT_EQ(QuoteExecArgument(argument), written) << argument;
    }
    // Double quotes group words into one argument, "" yields an empty argument, and %1 stays
    // verbatim for later substitution.
    EXPECT_EQ(SplitArguments("--fast \"two words\" \"\" %1"),
              (std::vector<std::string>{"--fast", "two words", "", "%1"}));
}

}  // namespace
}  // namespace zephron::setup::testing
