// The installer's Windows host under Wine: a test distribution installed and uninstalled by the
// unattended driver (in the test and as `setup.exe --unattended`), then the registry, the
// shortcut files, the INI entries, the associations and the files read back through the
// system's own functions.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
// clang-format on
// The host's methods share these names with the API's A/W macros.
#undef CopyFile
#undef WriteProfileString

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "setup/console/unattended_driver.h"
#include "setup/model/paths.h"
#include "setup/model/text_util.h"
#include "setup/szdd_writer.h"
#include "setup/windows/wide_text.h"
#include "setup/windows/windows_host.h"
#include "support/tool_run.h"

namespace zephron::setup {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders, then writes the bytes as they are, with no newline
// translation, replacing any earlier content.
void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Converts the UTF-8 text to a wide path, so that Japanese folder names reach the file system
// intact.
fs::path PathOf(const std::string& utf8) {
    return fs::path(Wide(utf8));
}

// The empty default means a missing file, section or key reads as "". Values longer than the
// 511-character buffer come back truncated.
std::string ProfileValue(const std::string& file, const std::string& section, const std::string& key) {
    wchar_t buffer[512] = {};
    GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"", buffer, 512, Wide(file).c_str());
    return Utf8(buffer);
}

// The target a shell link file points at, read back through the shell's link object.
std::string LinkTarget(const std::string& path) {
    std::string target;
    IShellLinkW* link = nullptr;
    // On any failure the function returns an empty target, which the callers' comparisons then
    // reject.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return target;
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // The link object reads the file through its IPersistFile interface, and only after that
        // does GetPath report the stored target.
        if (SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ))) {
            wchar_t buffer[MAX_PATH] = {};
            if (SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, 0))) {
                target = Utf8(buffer);
            }
        }
        // Each interface obtained here is released before returning, the file interface first and
        // then the link.
        file->Release();
    }
    link->Release();
    return target;
}

// Compares without regard to letter case, so a target the shell reports in another case still
// matches.
bool EqualsPath(const std::string& a, const std::string& b) {
    return EqualsNoCase(a, b);
}

// The uninstall entry lives under the local-machine root; the checks read it there and TearDown
// deletes it.
constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZephronWineTest";

class WindowsHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The temporary folder ends in a backslash, and so do each of the folders built from the
        // root.
        root_ = host_.Folders().temporary + "zephron_setup_" + std::to_string(GetCurrentProcessId()) + "\\";
        // Removes anything left by an earlier run with the same process id.
        fs::remove_all(PathOf(root_));
        dist_ = root_ + "dist\\";
        app_ = root_ + "Program Files\\ザルバト\\";
        mark_ = root_ + "registered.txt";
        // Through the C runtime, whose copy of the environment the component reads.
        _putenv_s("SETUP_TEST_REGISTER_MARK", mark_.c_str());
        WriteFile(PathOf(dist_ + "ZEPHRON.EXE"), "the game");
        // The SZDD file carries the letter the compressed name lost, which lets the install expand
        // memo.tx_ to MEMO.TXT.
        WriteFile(PathOf(dist_ + "memo.tx_"), testing::CompressSzdd("メモ memo memo memo memo", 't'));
        // SETUP_TEST_COMPONENT is a path given by the build; the script marks this DLL with /R,
        // and the test expects the mark file to appear.
        fs::copy_file(SETUP_TEST_COMPONENT, PathOf(dist_ + "COMP.DLL"));
        // Every section feeds one group of checks: a folder to make, three files (the DLL to be
        // registered), two shortcuts, string, binary and integer registry values, a key to delete
        // at uninstall, an INI entry and a file association. Lines end in CR LF.
        WriteFile(
            PathOf(dist_ + "SETUP.INI"),
            "[Title]\r\nSetup=ザルバト テスト\r\nUnSetupKey=ZephronWineTest\r\n"
            "UnSetupDisplay=ザルバト (テスト)\r\n"
            "[Extend]\r\nSetupSpeed=1\r\nUnSetupOption=DeleteAll\r\n"
            "[ProgramID]\r\nID=ZephronWineTest\r\n"
            "[MakeFolder]\r\nFolder1=(App)\\wav\r\n"
            "[CopyFile]\r\nFile1=(App)\\ZEPHRON.EXE\r\nFile2=(App)\\memo.tx_\r\nFile3=(App)\\COMP.DLL,/R\r\n"
            "[ShortCut]\r\nMake1=(App)\\ZEPHRON.EXE\r\nName1=(Sta)\\ザルバト テスト\\ザルバト\r\n"
            "Make2=(App)\\ZEPHRON.EXE,/rank\r\nName2=(Dsk)\\ザルバト テスト\r\n"
            "[Registry]\r\nKey1=(Cuser)Software\\ZephronWineTest\\Setup\r\nName1=Folder\r\n"
            "Value1=(Pdd)(Str)(App)\r\n"
            "Key2=(Cuser)Software\\ZephronWineTest\\Setup\r\nName2=Mask\r\nValue2=(Bin)FF\r\n"
            "Key3=(Cuser)Software\\ZephronWineTest\\Setup\r\nName3=Count\r\nValue3=(Int)12\r\n"
            "[DeleteRegistry]\r\nKey1=(Cuser)Software\\ZephronWineTest\r\n"
            "[IniFile]\r\nData1=Game,Folder,(App),(App)\\ZEPHRON.INI\r\n"
            "[Relate]\r\nName1=zwt,ザルバト テストファイル\r\nFile1=open,(App)\\ZEPHRON.EXE,%1,0\r\n");
    }
    // Runs even after a failed assertion, so a broken install still leaves no files, environment
    // entry or registry keys behind.
    void TearDown() override {
        _putenv_s("SETUP_TEST_REGISTER_MARK", "");
        std::error_code ignored;
        fs::remove_all(PathOf(root_), ignored);
        // Whatever a failed run left in the registry goes with the test.
        host_.SystemRegistry().DeleteKey(RegistryRoot::CurrentUser, "Software\\ZephronWineTest");
        host_.SystemRegistry().DeleteKey(RegistryRoot::LocalMachine, kUninstallKey);
        host_.SystemRegistry().DeleteKey(RegistryRoot::ClassesRoot, ".zwt");
        host_.SystemRegistry().DeleteKey(RegistryRoot::ClassesRoot, "zwt_auto_file");
    }

    // Puts --unattended and the target folder in front of the caller's arguments and keeps the
    // console output for failure messages. Passing the log file path instead makes the same driver
    // uninstall.
    int RunSetup(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--unattended", "--folder", app_});
        std::ostringstream out;
        UnattendedDriver driver(host_, dist_, ParseUnattendedOptions(arguments), out);
        const int code = driver.Run();
        output_ = out.str();
        return code;
    }

    WindowsHost host_;
    std::string root_;
    std::string dist_;
    std::string app_;
    std::string mark_;
    std::string output_;
};

TEST_F(WindowsHostTest, AnInstallLeavesWhatTheScriptAsksAndTheUninstallRemovesIt) {
    Registry& registry = host_.SystemRegistry();
    const SystemFolders folders = host_.Folders();
    ASSERT_EQ(RunSetup({}), 0) << output_;

    // Files: copied, expanded under their recorded name, registered.
    EXPECT_EQ(ReadFile(PathOf(app_ + "ZEPHRON.EXE")), "the game");
    // The expanded file gets the upper-case name recorded in the compressed file, not the name the
    // script used.
    EXPECT_EQ(ReadFile(PathOf(app_ + "MEMO.TXT")), "メモ memo memo memo memo");
    EXPECT_TRUE(host_.FolderExists(app_ + "wav"));
    EXPECT_EQ(ReadFile(PathOf(mark_)), "registered\r\n");  // the component writes a text line

    // Shortcuts: shell links in the Programs folder and on the desktop, with ".lnk" added.
    const std::string menuLink = folders.programs + "ザルバト テスト\\ザルバト.lnk";
    const std::string desktopLink = folders.desktop + "ザルバト テスト.lnk";
    EXPECT_TRUE(EqualsPath(LinkTarget(menuLink), app_ + "ZEPHRON.EXE")) << LinkTarget(menuLink);
    EXPECT_TRUE(EqualsPath(LinkTarget(desktopLink), app_ + "ZEPHRON.EXE")) << LinkTarget(desktopLink);

    // Registry values of each type.
    const std::string setupKey = "Software\\ZephronWineTest\\Setup";
    // The (Pdd)(Str)(App) value is stored without the folder's trailing backslash.
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, setupKey, "Folder"),
              app_.substr(0, app_.size() - 1));
    EXPECT_EQ(registry.ReadDword(RegistryRoot::CurrentUser, setupKey, "Count"), 12u);
    // The buffer is larger than the expected value, so a longer stored value would show up in the
    // size check.
    BYTE mask[8] = {};
    DWORD size = sizeof(mask);
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, Wide(setupKey).c_str(), L"Mask", RRF_RT_REG_BINARY, nullptr,
                           mask, &size),
              ERROR_SUCCESS);
    // The single FF is stored as four bytes, FF then three zero bytes.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mask), 4), std::string("\xFF\0\0\0", 4));

    // INI entries through the profile functions, and the installer's own folder record.
    EXPECT_EQ(ProfileValue(app_ + "ZEPHRON.INI", "Game", "Folder"), app_);
    // The installer also records the folder in its own INI file, under the script's program ID.
    EXPECT_EQ(ProfileValue(folders.windows + "VENTREL.INI", "ZephronWineTest", "Folder"), app_);

    // The association and the entry of the system's list of programs.
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, ".zwt", ""), "zwt_auto_file");
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, "zwt_auto_file", ""), "ザルバト テストファイル");
    // The command is the quoted program path followed by the script's %1 argument.
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, "zwt_auto_file\\shell\\open\\command", ""),
              "\"" + app_ + "ZEPHRON.EXE\" %1");
    // The icon entry is the program path, a comma and the last field of the association line.
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, "zwt_auto_file\\DefaultIcon", ""),
              app_ + "ZEPHRON.EXE,0");
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kUninstallKey, "DisplayName"),
              "ザルバト (テスト)");
    const std::string log = app_ + "UNSETUP.INI";
    // The uninstaller copy sits in the Windows folder and gets the quoted path of the install log.
    EXPECT_EQ(registry.ReadString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString"),
              folders.windows + "UNVNTSTP.EXE \"" + log + "\"");
    EXPECT_TRUE(host_.FileExists(folders.windows + "UNVNTSTP.EXE"));

    // Giving the log path runs the uninstall, which removes everything the install made.
    ASSERT_EQ(RunSetup({log}), 0) << output_;
    EXPECT_FALSE(host_.FolderExists(app_)) << output_;
    EXPECT_FALSE(host_.FileExists(menuLink));
    EXPECT_FALSE(host_.FolderExists(folders.programs + "ザルバト テスト"));
    EXPECT_FALSE(host_.FileExists(desktopLink));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\ZephronWineTest"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, ".zwt"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, "zwt_auto_file"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
    // An empty read means the installer's folder record was removed.
    EXPECT_EQ(ProfileValue(folders.windows + "VENTREL.INI", "ZephronWineTest", "Folder"), "");
}

// A default value that .zwt already had is kept at install and written back at uninstall, while
// the class key the install made is removed.
TEST_F(WindowsHostTest, AnEarlierAssociationComesBackAtTheUninstall) {
    Registry& registry = host_.SystemRegistry();
    ASSERT_TRUE(registry.WriteString(RegistryRoot::ClassesRoot, ".zwt", "", "OtherProgram.Document"));
    ASSERT_EQ(RunSetup({}), 0) << output_;
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, ".zwt", ""), "zwt_auto_file");
    ASSERT_EQ(RunSetup({app_ + "UNSETUP.INI"}), 0) << output_;
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, ".zwt", ""), "OtherProgram.Document");
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, "zwt_auto_file"));
}

// The programs as a person (or a deployment script) runs them: setup.exe beside the files, then
// the uninstaller copy the system's list of programs names, each with --unattended.
TEST_F(WindowsHostTest, SetupProgramInstallsAndTheUninstallEntryRemovesUnattended) {
    Registry& registry = host_.SystemRegistry();
    const SystemFolders folders = host_.Folders();
    // SETUP_PROGRAM is the built setup program; copying it beside the distribution makes it find
    // the files the way a person's run would.
    fs::copy_file(SETUP_PROGRAM, PathOf(dist_ + "setup.exe"));
    const std::string log = root_ + "setup.log";
    // Runs as a separate process, and --log sends a copy of the console output to a file.
    const zephron::testing::ToolRun install =
        zephron::testing::RunTool(dist_ + "setup.exe", {"--unattended", "--log", log, "--folder", app_});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    EXPECT_EQ(ReadFile(PathOf(app_ + "ZEPHRON.EXE")), "the game");
    const std::string desktopLink = folders.desktop + "ザルバト テスト.lnk";
    EXPECT_TRUE(EqualsPath(LinkTarget(desktopLink), app_ + "ZEPHRON.EXE")) << LinkTarget(desktopLink);
    EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, ".zwt", ""), "zwt_auto_file");
    // What the console showed is in the log file too.
    const std::string logged = ReadFile(PathOf(log));
    // The log holds the console line that names the chosen folder.
    EXPECT_NE(logged.find("セットアップフォルダ: " + app_), std::string::npos) << logged;

    // Without --unattended nobody could be asked: nothing is done.
    const std::optional<std::string> uninstall =
        registry.ReadString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString");
    const std::string uninstaller = folders.windows + "UNVNTSTP.EXE";
    // The uninstall entry must name exactly the uninstaller copy and the quoted log path, because
    // the next runs use it as written.
    ASSERT_EQ(uninstall, uninstaller + " \"" + app_ + "UNSETUP.INI\"");
    const zephron::testing::ToolRun refused = zephron::testing::RunTool(uninstaller, {app_ + "UNSETUP.INI"});
    // Without --unattended the uninstaller exits with the usage code, names the missing option and
    // leaves the installed files in place.
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_NE(refused.out.find("--unattended"), std::string::npos) << refused.out;
    EXPECT_TRUE(host_.FileExists(app_ + "ZEPHRON.EXE"));

    // The same command with --unattended added removes the files, the shortcut, the association
    // and both registry keys.
    const zephron::testing::ToolRun removed =
        zephron::testing::RunTool(uninstaller, {"--unattended", app_ + "UNSETUP.INI"});
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    EXPECT_FALSE(host_.FolderExists(app_)) << removed.out;
    EXPECT_FALSE(host_.FileExists(desktopLink));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::ClassesRoot, ".zwt"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\ZephronWineTest"));
}

// Each system folder must be absolute, end in a backslash and exist.
TEST(WindowsHostParts, FoldersComeFromTheSystem) {
    WindowsHost host;
    const SystemFolders folders = host.Folders();
    for (const std::string& folder :
         {folders.windows, folders.system, folders.programFiles, folders.temporary, folders.programs,
          folders.desktop, folders.startup, folders.sendTo, folders.commonPrograms}) {
        EXPECT_TRUE(IsAbsolutePath(folder)) << folder;
        EXPECT_EQ(folder.back(), '\\') << folder;
        EXPECT_TRUE(host.FolderExists(folder)) << folder;
    }
    // The boot root is the drive part of the Windows folder, its first three characters such as
    // "C:\".
    EXPECT_EQ(folders.bootRoot, folders.windows.substr(0, 3));
    EXPECT_EQ(host.DriveRoot(folders.windows), folders.windows.substr(0, 3));
    // Free space is asked for a folder that does not exist yet; value_or(0) makes an empty answer
    // fail the check.
    EXPECT_GT(host.FreeSpace(folders.temporary + "not\\yet\\made\\").value_or(0), 0u);
}

TEST(WindowsHostParts, AFileInUseIsReplacedAtTheNextRestart) {
    WindowsHost host;
    const std::string folder = host.Folders().temporary;
    const std::string source = folder + "zephron_new.dll";
    const std::string destination = folder + "zephron_old.dll";
    WriteFile(PathOf(source), "new");
    // The destination file is never created; the move is only queued for the next start.
    ASSERT_TRUE(host.ReplaceAtRestart(source, destination));
    // The system keeps the pair for the next start in the session manager's key.
    std::vector<std::string> pending;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    // The value is read into a fixed buffer of 4096 wide characters, and anything other than
    // success fails the test.
    wchar_t buffer[4096] = {};
    DWORD size = sizeof(buffer);
    const LONG status = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
    // Pairs of names, each ending in a NUL, the list in one more.
    for (std::size_t at = 0; at < size / sizeof(wchar_t) && buffer[at] != L'\0';) {
        const std::wstring item(buffer + at);
        pending.push_back(Utf8(item));
        at += item.size() + 1;
    }
    ASSERT_GE(pending.size(), 2u);
    // This run's pair is the last one queued: the source comes second from last and the
    // destination last.
    EXPECT_NE(pending[pending.size() - 2].find("zephron_new.dll"), std::string::npos);
    EXPECT_NE(pending.back().find("zephron_old.dll"), std::string::npos);
    DeleteFileW(Wide(source).c_str());
}

}  // namespace
}  // namespace zephron::setup
