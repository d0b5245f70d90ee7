// The path macros, the registry root macros and the check that keeps script paths inside the
// folders the macros name.
#include <gtest/gtest.h>

#include "setup/model/copy_file_entry.h"
#include "setup/model/macros.h"

namespace zephron::setup {
namespace {

// Gives Linux user places in which several macros share one folder, and the common folders copy
// the per-user ones. Every folder ends with a slash, so the cases show how the separator after a
// macro is dropped.
MacroFolders SampleFolders() {
    MacroFolders folders;
    folders.app = "/home/u/.local/opt/Game/";
    folders.programFiles = "/home/u/.local/opt/";
    folders.windows = "/home/u/.local/state/ventrel/";
    folders.system = "/home/u/.local/lib/";
    folders.temporary = "/tmp/";
    folders.bootRoot = "/";
    folders.installDriveRoot = "/";
    folders.programDriveRoot = "/";
    folders.startMenu = "/home/u/.local/share/applications/";
    folders.programs = "/home/u/.local/share/applications/";
    folders.desktop = "/home/u/Desktop/";
    folders.startup = "/home/u/.config/autostart/";
    folders.sendTo = "/home/u/.local/share/ventrel/SendTo/";
    folders.commonStartMenu = folders.startMenu;
    folders.commonPrograms = folders.programs;
    folders.commonDesktop = folders.desktop;
    folders.commonStartup = folders.startup;
    return folders;
}

// One script text paired with its expected expansion.
struct MacroCase {
    const char* script;
    const char* expanded;
};

// ExpandPath replaces each macro, in any case, with its folder and drops exactly one backslash
// right after it. All remaining backslashes then become '/'. So "(App)\\\\twice" keeps one of its
// two separators and gives ".../Game//twice". Unknown macros and the (Dch) mark stay as text, and
// every occurrence of a macro is replaced.
TEST(MacrosTest, ExpandEveryMacroInPathForm) {
    const MacroCase cases[] = {
        {"(App)\\GAME.EXE", "/home/u/.local/opt/Game/GAME.EXE"},
        {"(app)\\wav\\HIT.WAV", "/home/u/.local/opt/Game/wav/HIT.WAV"},  // any case
        {"(Prg)\\", "/home/u/.local/opt/"},                              // no double separator
        {"(Prg)Game", "/home/u/.local/opt/Game"},
        {"(Win)VENTREL.INI", "/home/u/.local/state/ventrel/VENTREL.INI"},
        {"(Sys)\\LIB.SO", "/home/u/.local/lib/LIB.SO"},
        {"(Tmp)\\x", "/tmp/x"},
        {"(Boo)\\boot", "/boot"},
        {"(Set)\\x", "/x"},
        {"(Edr)x", "/x"},
        {"(Smn)\\a", "/home/u/.local/share/applications/a"},
        {"(Sta)\\ザルバト", "/home/u/.local/share/applications/ザルバト"},
        {"(Dsk)\\a.desktop", "/home/u/Desktop/a.desktop"},
        {"(Sup)\\a", "/home/u/.config/autostart/a"},
        {"(Sen)\\a", "/home/u/.local/share/ventrel/SendTo/a"},
        {"(C_Dsk)\\a", "/home/u/Desktop/a"},
        {"(C_Smn)\\a", "/home/u/.local/share/applications/a"},
        {"(C_Sta)\\a", "/home/u/.local/share/applications/a"},
        {"(C_Sup)\\a", "/home/u/.config/autostart/a"},
        {"(App)\\a|(APP)\\b", "/home/u/.local/opt/Game/a|/home/u/.local/opt/Game/b"},  // every occurrence
        {"(Dch)(App)\\DISK2.DAT,/S", "(Dch)/home/u/.local/opt/Game/DISK2.DAT,/S"},
        {"(App)\\\\twice", "/home/u/.local/opt/Game//twice"},  // only one separator goes
        {"(Xyz)\\a", "(Xyz)/a"},                               // not a macro
    };
    const MacroFolders folders = SampleFolders();
    for (const MacroCase& c : cases) {
        EXPECT_EQ(ExpandPath(c.script, folders), c.expanded) << c.script;
    }
}

// With app still the literal "(App)", ExpandMacros returns the text unchanged, backslash included,
// so this function converts no separators.
TEST(MacrosTest, TheInstallFolderIsItsOwnMacroUntilChosen) {
    MacroFolders folders = SampleFolders();
    folders.app = "(App)";
    EXPECT_EQ(ExpandMacros("(App)\\GAME.EXE", folders), "(App)\\GAME.EXE");
}

// After ".." is resolved, a path must stay inside one of the folders. (App)\\..\\Other is still in
// Program Files, but climbing five levels leaves every folder, and a relative path is refused.
// From the root "/" a plain path passes, yet the Desktop case with ".." is refused even though it
// resolves to /home/u/x, which is still under "/".
TEST(MacrosTest, PathsThatClimbOutOfEveryFolderAreRefused) {
    const MacroFolders folders = SampleFolders();
    const struct {
        const char* script;
        bool allowed;
    } cases[] = {
        {"(App)\\GAME.EXE", true},
        {"(App)\\..\\Other\\x", true},  // still inside Program Files
        {"(App)\\..\\..\\..\\..\\..\\etc\\passwd", false},
        {"(Tmp)\\..\\etc\\x", false},
        {"(Boo)\\etc\\x", true},  // a plain path from a root: the script is trusted
        {"(Boo)\\home\\u\\Desktop\\..\\x", false},
        {"GAME.EXE", false},  // relative: nowhere in particular
        {"(App)\\sub\\..\\x", true},
    };
    for (const auto& c : cases) {
        // Each case is expanded first, so the check sees '/' paths with the macros already
        // replaced.
        EXPECT_EQ(IsAllowedScriptPath(ExpandPath(c.script, folders), folders), c.allowed) << c.script;
    }
}

// When ')' is the seventh character, the first seven characters pick the root: (Class), (Local),
// (Users) and (Cuser) map to their roots. Any other seven-character prefix falls back to
// CurrentUser and is still cut off. Text without a prefix is taken whole under CurrentUser. After
// that, one leading and one trailing backslash are removed.
TEST(MacrosTest, RegistryKeyTextsCarryTheirRoot) {
    const struct {
        const char* text;
        RegistryRoot root;
        const char* path;
    } cases[] = {
        {"(Class)\\.zpr\\", RegistryRoot::ClassesRoot, ".zpr"},
        {"(Local)SOFTWARE\\Zephron", RegistryRoot::LocalMachine, "SOFTWARE\\Zephron"},
        {"(Users)\\x", RegistryRoot::Users, "x"},
        {"(Cuser)\\Software\\Zephron", RegistryRoot::CurrentUser, "Software\\Zephron"},
        {"(Other)\\Software", RegistryRoot::CurrentUser, "Software"},
        {"ABCDEF)x", RegistryRoot::CurrentUser, "x"},  // ")" as the 7th character
        {"Software\\Zephron", RegistryRoot::CurrentUser, "Software\\Zephron"},
        {"\\\\Software\\\\", RegistryRoot::CurrentUser, "\\Software\\"},  // one of each goes
    };
    for (const auto& c : cases) {
        const RegistryKeyText key = ParseRegistryKeyText(c.text);
        EXPECT_EQ(key.root, c.root) << c.text;
        EXPECT_EQ(key.path, c.path) << c.text;
    }
}

// A leading (Dch) sets diskChange. The last path part before the first comma is the source name,
// and the comma and everything after it become the options. A '|' names a different destination,
// and backslashes become '/'. Without '|', DATA.DA_ gets the destination name AUTO.EXT, while
// GAME.EXE keeps its own name.
TEST(CopyFileEntryTest, SplitsDiskMarkDestinationNameAndOptions) {
    const struct {
        const char* expanded;
        bool diskChange;
        const char* sourceName;
        const char* destination;
        const char* options;
    } cases[] = {
        {"/opt/Game/GAME.EXE", false, "GAME.EXE", "/opt/Game/GAME.EXE", ""},
        {"/opt/Game/wav/HIT.WAV,/S/R", false, "HIT.WAV", "/opt/Game/wav/HIT.WAV", ",/S/R"},
        {"(Dch)/opt/Game/DISK2.DAT", true, "DISK2.DAT", "/opt/Game/DISK2.DAT", ""},
        {"/opt/Game/DATA.DA_", false, "DATA.DA_", "/opt/Game/AUTO.EXT", ""},
        {"/opt/Game/DATA.DA_|Data.dat,/L", false, "DATA.DA_", "/opt/Game/Data.dat", ",/L"},
        {"\\opt\\Game\\A.TXT|B.TXT", false, "A.TXT", "/opt/Game/B.TXT", ""},
        {"/opt/Game/A,B.TXT", false, "A", "/opt/Game/A", ",B.TXT"},  // the first comma starts the options
    };
    for (const auto& c : cases) {
        const CopyFileEntry entry = ParseCopyFileEntry(c.expanded);
        EXPECT_EQ(entry.diskChange, c.diskChange) << c.expanded;
        EXPECT_EQ(entry.sourceName, c.sourceName) << c.expanded;
        EXPECT_EQ(entry.destination, c.destination) << c.expanded;
        EXPECT_EQ(entry.options, c.options) << c.expanded;
    }
    // HasOption searches the options text only, ignoring case, so "/s" matches while "/Shared" in
    // the path does not.
    EXPECT_TRUE(ParseCopyFileEntry("/x/A.DLL,/s").HasOption("/S"));
    EXPECT_FALSE(ParseCopyFileEntry("/Shared/A.DLL").HasOption("/S"));  // "/S" of the path is no option
}

}  // namespace
}  // namespace zephron::setup
