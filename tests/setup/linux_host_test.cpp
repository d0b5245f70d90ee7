// The Linux host: where the Windows places land, SZDD expansion through libmspack, component
// registration through dlopen, and the registry file.
#include <gtest/gtest.h>

#include <map>

#include <cstdlib>

#include "setup_fixture.h"
#include "szdd_writer.h"

namespace zephron::setup::testing {
namespace {

// Builds a LinuxEnvironment whose variable lookup answers only from the given map and returns
// nullopt for any other name, so the folder tests never see the real process environment. The map
// is captured by value, so the lambda stays valid after the argument is gone.
LinuxEnvironment EnvironmentOf(std::map<std::string, std::string> variables, bool root) {
    LinuxEnvironment environment;
    environment.variable = [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    environment.root = root;
    return environment;
}

// With only HOME set and no root, each place comes from the XDG defaults under HOME: state under
// ~/.local/state, data under ~/.local/share, config under ~/.config. For example, windows becomes
// "/home/u/.local/state/ventrel/". Temporary falls back to /tmp when TMPDIR is absent, and every
// folder ends with a slash.
TEST(LinuxFoldersTest, AUserGetsXdgPlaces) {
    const SystemFolders folders = LinuxFolders(EnvironmentOf({{"HOME", "/home/u"}}, false));
    EXPECT_EQ(folders.windows, "/home/u/.local/state/ventrel/");
    EXPECT_EQ(folders.system, "/home/u/.local/lib/");
    EXPECT_EQ(folders.programFiles, "/home/u/.local/opt/");
    EXPECT_EQ(folders.temporary, "/tmp/");
    EXPECT_EQ(folders.bootRoot, "/");
    EXPECT_EQ(folders.startMenu, "/home/u/.local/share/applications/");
    EXPECT_EQ(folders.programs, "/home/u/.local/share/applications/");
    EXPECT_EQ(folders.desktop, "/home/u/Desktop/");
    EXPECT_EQ(folders.startup, "/home/u/.config/autostart/");
    EXPECT_EQ(folders.sendTo, "/home/u/.local/share/ventrel/SendTo/");
    // A user who is not root gets no all-users folders.
    EXPECT_FALSE(folders.hasCommonFolders);
}

// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME and TMPDIR override the HOME defaults. The
// desktop comes from user-dirs.dirs under XDG_CONFIG_HOME, where $HOME is replaced by the home
// path and the leading comment line must be skipped.
TEST(LinuxFoldersTest, XdgVariablesAndUserDirsAreFollowed) {
    Sandbox sandbox;
    WriteFile(sandbox.Root() / "config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    const SystemFolders folders =
        LinuxFolders(EnvironmentOf({{"HOME", sandbox.Home().string()},
                                    {"XDG_CONFIG_HOME", (sandbox.Root() / "config").string()},
                                    {"XDG_DATA_HOME", "/data"},
                                    {"XDG_STATE_HOME", "/state"},
                                    {"TMPDIR", "/scratch"}},
                                   false));
    EXPECT_EQ(folders.windows, "/state/ventrel/");
    EXPECT_EQ(folders.programs, "/data/applications/");
    // The non-ASCII folder name from user-dirs.dirs passes through unchanged and gains a trailing
    // slash.
    EXPECT_EQ(folders.desktop, sandbox.HomeText() + "デスクトップ/");
    // The startup folder follows XDG_CONFIG_HOME, not HOME.
    EXPECT_EQ(folders.startup, (sandbox.Root() / "config").string() + "/autostart/");
    // TMPDIR replaces /tmp and is given a trailing slash.
    EXPECT_EQ(folders.temporary, "/scratch/");
}

// As root, the Windows, system and program folders move to system-wide places. The common folders
// are filled with the all-users applications and autostart places.
TEST(LinuxFoldersTest, RootGetsSystemPlacesAndAllUsersFolders) {
    const SystemFolders folders = LinuxFolders(EnvironmentOf({{"HOME", "/root"}}, true));
    EXPECT_EQ(folders.windows, "/var/lib/ventrel/");
    EXPECT_EQ(folders.system, "/usr/local/lib/");
    EXPECT_EQ(folders.programFiles, "/opt/");
    EXPECT_TRUE(folders.hasCommonFolders);
    EXPECT_EQ(folders.commonPrograms, "/usr/local/share/applications/");
    EXPECT_EQ(folders.commonStartup, "/etc/xdg/autostart/");
}

// Without HOME no per-user place can be formed, so windows and system stay empty. A session
// started on such an environment reports both as fatal errors.
TEST(LinuxFoldersTest, NoHomeMeansNoWindowsFolder) {
    const SystemFolders folders = LinuxFolders(EnvironmentOf({}, false));
    EXPECT_TRUE(folders.windows.empty());
    EXPECT_TRUE(folders.system.empty());
}

// Three hundred lines that repeat every 17 give the compressor back-references to use. The 'T'
// passed to CompressSzdd is the missing last character recorded in the header, so expanding
// DATA.DA_ reports the name DATA.DAT.
TEST(LinuxHostTest, ExpandsSzddFilesWithTheirRecordedName) {
    Sandbox sandbox;
    LinuxHost host(sandbox.Environment());
    std::string original;
    for (int i = 0; i < 300; ++i) {
        original += "ザルバト line " + std::to_string(i % 17) + " of the packed file\n";
    }
    const std::string packed = CompressSzdd(original, 'T');
    ASSERT_LT(packed.size(), original.size() / 2);  // the back-references were used
    WriteFile(sandbox.Dist() / "DATA.DA_", packed);
    const std::string target = (sandbox.Temporary() / "EXPAND.VST").string();

    // The content goes to the given target whatever the recorded name is; that name only comes
    // back in the result.
    const Expansion expansion = host.ExpandCompressed((sandbox.Dist() / "DATA.DA_").string(), target);
    ASSERT_TRUE(expansion.ok) << expansion.errorText;
    EXPECT_EQ(expansion.recordedName, "DATA.DAT");
    EXPECT_EQ(ReadFile(target), original);
}

// Three damaged inputs: a stream cut five bytes short, a bare 14-byte header, and a header whose
// length field promises more than the data holds. Each must fail with an error text and must leave
// no target file, not even a partly written one.
TEST(LinuxHostTest, ABrokenCompressedFileIsRefusedWholeNotExpandedShort) {
    Sandbox sandbox;
    LinuxHost host(sandbox.Environment());
    // The 400 repeated bytes become back-references, so removing the tail cuts the stream in the
    // middle of the coded data.
    const std::string packed = CompressSzdd(std::string(400, 'z') + "end of the file", 'T');
    std::string lying = CompressSzdd("sixby", 'T');
    lying.replace(10, 4, std::string("\x00\x00\x00\x80", 4));  // the length field says 2 GB
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"cut in the middle", packed.substr(0, packed.size() - 5)},
        {"only the header", packed.substr(0, 14)},
        {"a length that is not there", lying},
    };
    const std::string target = (sandbox.Temporary() / "EXPAND.VST").string();
    // The same target path is reused in every case, so a file left over from one case would also
    // fail the check of the next one.
    for (const auto& c : cases) {
        WriteFile(sandbox.Dist() / "DATA.DA_", c.content);
        const Expansion expansion = host.ExpandCompressed((sandbox.Dist() / "DATA.DA_").string(), target);
        EXPECT_FALSE(expansion.ok) << c.what;
        EXPECT_FALSE(expansion.errorText.empty()) << c.what;
        EXPECT_FALSE(fs::exists(target)) << c.what;
    }
}

// A file without the SZDD header is copied byte for byte, and its own name is reported as the
// recorded name.
TEST(LinuxHostTest, AFileThatIsNotCompressedIsTakenAsItIs) {
    Sandbox sandbox;
    LinuxHost host(sandbox.Environment());
    WriteFile(sandbox.Dist() / "PLAIN.TX_", "plain text");
    const std::string target = (sandbox.Temporary() / "EXPAND.VST").string();
    const Expansion expansion = host.ExpandCompressed((sandbox.Dist() / "PLAIN.TX_").string(), target);
    ASSERT_TRUE(expansion.ok);
    EXPECT_EQ(expansion.recordedName, "PLAIN.TX_");
    EXPECT_EQ(ReadFile(target), "plain text");
}

// The test component writes "registered\n" to the file named by SETUP_TEST_REGISTER_MARK and fails
// when that variable is unset. Four outcomes are covered: registered, failed entry, a file dlopen
// cannot load, and a library that has no entry.
TEST(LinuxHostTest, RegistersComponentsThroughTheirEntry) {
    Sandbox sandbox;
    LinuxHost host(sandbox.Environment());
    const std::string mark = (sandbox.Root() / "mark.txt").string();
    // setenv with overwrite 1 changes the whole test process, so the variable is removed again
    // before the failure check.
    setenv("SETUP_TEST_REGISTER_MARK", mark.c_str(), 1);
    EXPECT_EQ(host.RegisterComponent(SETUP_TEST_COMPONENT), RegisterResult::Registered);
    EXPECT_EQ(ReadFile(mark), "registered\n");
    unsetenv("SETUP_TEST_REGISTER_MARK");
    EXPECT_EQ(host.RegisterComponent(SETUP_TEST_COMPONENT), RegisterResult::Failed);

    WriteFile(sandbox.Dist() / "NOTALIB.DLL", "text");
    EXPECT_EQ(host.RegisterComponent((sandbox.Dist() / "NOTALIB.DLL").string()), RegisterResult::CannotLoad);
    EXPECT_EQ(host.RegisterComponent(SETUP_TEST_PLAIN_LIBRARY), RegisterResult::NoEntry);
}

// The copy must take the source's modification time and replace a read-only destination that a
// reader still holds open. The new file must also end up writable by its owner.
TEST(LinuxHostTest, CopiesKeepTheSourceTimeAndReplaceFilesInUse) {
    Sandbox sandbox;
    LinuxHost host(sandbox.Environment());
    const std::string source = (sandbox.Dist() / "GAME.EXE").string();
    const std::string destination = (sandbox.Root() / "GAME.EXE").string();
    WriteFile(source, "new");
    // The large value is compared exactly as given, so any loss in converting the time during the
    // copy shows up as a mismatch.
    host.SetModificationTime(source, 1'000'000'000'000'000'000);
    WriteFile(destination, "old");
    // Leaving only owner_read means the owner cannot open the old file for writing in place, yet
    // the copy must still succeed.
    fs::permissions(destination, fs::perms::owner_read);
    std::ifstream held(destination);  // a reader keeps the old file open

    ASSERT_TRUE(host.CopyFile(source, destination).Ok());
    EXPECT_EQ(ReadFile(destination), "new");
    EXPECT_EQ(host.ModificationTime(destination), 1'000'000'000'000'000'000);
    EXPECT_NE(fs::status(destination).permissions() & fs::perms::owner_write, fs::perms::none);
    // CreateFolder makes one level only: a missing parent gives NotFound, and an existing folder
    // gives AlreadyExists.
    EXPECT_EQ(host.CreateFolder((sandbox.Root() / "a/b").string()).error, FileError::NotFound);
    EXPECT_EQ(host.CreateFolder(sandbox.Dist().string()).error, FileError::AlreadyExists);
}

// Two hosts on one environment stand for two runs of the installer. The second acquire must fail
// while the first host still holds the lock.
TEST(LinuxHostTest, OnlyOneInstallerRunsAtATime) {
    Sandbox sandbox;
    LinuxHost first(sandbox.Environment());
    LinuxHost second(sandbox.Environment());
    EXPECT_TRUE(first.AcquireSingleInstance());
    EXPECT_FALSE(second.AcquireSingleInstance());
}

// The lock is where every run of the user meets it, whatever its state folder, and goes with
// the run that held it.
TEST(LinuxHostTest, TheLockHoldsAcrossStateFoldersAndGoesAtTheEnd) {
    Sandbox sandbox;
    // Layers extra variables over the sandbox environment: a name found in extra wins, and any
    // other name falls through to the base lookup captured by value.
    const auto with = [&sandbox](std::map<std::string, std::string> extra) {
        LinuxEnvironment environment = sandbox.Environment();
        environment.variable = [base = environment.variable,
                                extra](const std::string& name) -> std::optional<std::string> {
            const auto found = extra.find(name);
            return found != extra.end() ? std::optional<std::string>(found->second) : base(name);
        };
        return environment;
    };
    const std::string runtime = (sandbox.Root() / "run").string();
    fs::create_directories(runtime);
    // The loop runs once without XDG_RUNTIME_DIR and once with it, so the lock is checked both in
    // the temporary folder and in the runtime folder.
    for (const std::map<std::string, std::string>& place :
         {std::map<std::string, std::string>{},
          std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtime}}}) {
        // Counts entries whose names contain ".lock" in both candidate folders, so a lock placed
        // in either one is seen.
        const auto lockFiles = [&] {
            int count = 0;
            for (const fs::path& folder : {sandbox.Temporary(), fs::path(runtime)}) {
                for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                    count += entry.path().filename().string().find(".lock") != std::string::npos;
                }
            }
            return count;
        };
        {
            // The two hosts differ only in XDG_STATE_HOME. If the lock lived under the state
            // folder, both would acquire it.
            auto firstPlace = place;
            firstPlace["XDG_STATE_HOME"] = (sandbox.Root() / "state-a").string();
            auto secondPlace = place;
            secondPlace["XDG_STATE_HOME"] = (sandbox.Root() / "state-b").string();
            LinuxHost first(with(firstPlace));
            LinuxHost second(with(secondPlace));
            EXPECT_TRUE(first.AcquireSingleInstance());
            EXPECT_FALSE(second.AcquireSingleInstance());
            EXPECT_EQ(lockFiles(), 1);
        }
        // Both hosts were destroyed at the end of the block, and their lock file must have gone
        // with them.
        EXPECT_EQ(lockFiles(), 0);
    }
}

// Values are stored in an INI file and read back by a fresh RegistryFile. Key paths and value
// names match without case, the roots are kept apart, and deleting a key also removes its subkeys.
TEST(RegistryFileTest, KeepsTypedValuesUnderFourRoots) {
    Sandbox sandbox;
    RegistryFile registry((sandbox.Root() / "registry.ini").string());
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    // Reading before any write gives an empty optional. Value names may hold '/' and '='
    // characters.
    EXPECT_FALSE(registry.ReadDword(RegistryRoot::LocalMachine, key, "/x/a=b.so"));
    ASSERT_TRUE(registry.WriteDword(RegistryRoot::LocalMachine, key, "/x/a=b.so", 3));
    ASSERT_TRUE(
        registry.WriteString(RegistryRoot::CurrentUser, "Software\\Zephron", "", " spaced \"text\" %"));
    ASSERT_TRUE(
        registry.WriteString(RegistryRoot::CurrentUser, "Software\\Zephron\\Sub", "Folder", "/opt/x/"));

    RegistryFile reopened((sandbox.Root() / "registry.ini").string());
    // The upper-case name finds the value that was written in lower case, including the '=' inside
    // the name.
    EXPECT_EQ(reopened.ReadDword(RegistryRoot::LocalMachine, key, "/X/A=B.SO"), 3u);
    EXPECT_EQ(reopened.ReadString(RegistryRoot::CurrentUser, "software\\zephron", ""), " spaced \"text\" %");
    // The same path under another root is not found.
    EXPECT_FALSE(reopened.ReadString(RegistryRoot::LocalMachine, "Software\\Zephron", ""));
    EXPECT_TRUE(reopened.DeleteKey(RegistryRoot::CurrentUser, "Software\\Zephron"));
    // Deleting Software\Zephron removes its Sub key as well, while the LocalMachine key is
    // untouched.
    EXPECT_FALSE(reopened.KeyExists(RegistryRoot::CurrentUser, "Software\\Zephron\\Sub"));
    EXPECT_TRUE(reopened.KeyExists(RegistryRoot::LocalMachine, key));
}

}  // namespace
}  // namespace zephron::setup::testing
