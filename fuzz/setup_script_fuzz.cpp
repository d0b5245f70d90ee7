// A setup script comes with whatever product ships it: arbitrary bytes must read without a
// crash, every path must expand, and the file the profile writer gives back must read the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/model/macros.h"
#include "setup/model/paths.h"
#include "setup/model/profile_file.h"
#include "setup/model/uninstall_log.h"

namespace zephron::setup {
namespace {

// Stops the run with abort after printing `what` to stderr, so the fuzzer records the input that
// broke a check as a crash.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "setup_script_fuzz: %s\n", what);
        std::abort();
    }
}

// Fixed folders for the expansion and path checks; each ends with '/', and several names share one
// path, such as startMenu, programs and both common ones.
MacroFolders SampleFolders() {
    MacroFolders folders;
    folders.app = "/home/u/.local/opt/Game/";
    folders.programFiles = "/home/u/.local/opt/";
    folders.windows = "/home/u/.local/state/ventrel/";
    folders.system = "/home/u/.local/lib/";
    folders.temporary = "/tmp/";
    folders.bootRoot = folders.installDriveRoot = folders.programDriveRoot = "/";
    folders.startMenu = folders.programs = folders.commonStartMenu = folders.commonPrograms =
        "/home/u/.local/share/applications/";
    folders.desktop = folders.commonDesktop = "/home/u/Desktop/";
    folders.startup = folders.commonStartup = "/home/u/.config/autostart/";
    folders.sendTo = "/home/u/.local/share/ventrel/SendTo/";
    return folders;
}

void CheckOneInput(std::string_view text) {
    // Built on the first call and kept for every later input.
    static const MacroFolders folders = SampleFolders();
    const ProfileFile script = ProfileFile::Parse(text);
    // The text that Text() writes back must parse to the same section names, key names and values
    // as the first parse.
    const ProfileFile again = ProfileFile::Parse(script.Text());
    Require(again.SectionNames() == script.SectionNames(), "sections changed in the round trip");

    for (const std::string& section : script.SectionNames()) {
        Require(again.KeyNames(section) == script.KeyNames(section), "keys changed in the round trip");
        for (const std::string& key : script.KeyNames(section)) {
            const std::string value = script.Get(section, key);
            Require(again.Get(section, key) == value, "a value changed in the round trip");
            // No backslash may be left once a value is expanded, whatever it held.
            const std::string path = ExpandPath(value, folders);
            Require(path.find('\\') == std::string::npos, "a separator survived the expansion");
            // An allowed path that still has a ".." segment must lie inside at least one folder
            // root; the loop ORs IsInsideFolder over every root.
            if (IsAllowedScriptPath(path, folders) && HasDotDotSegment(path)) {
                bool inside = false;
                for (const std::string& root : folders.FolderRoots()) {
                    inside = inside || IsInsideFolder(path, root);
                }
                Require(inside, "a path climbing out of every folder was allowed");
            }
            const RegistryKeyText registryKey = ParseRegistryKeyText(value);
            // A parsed registry key path is never longer than the value it came from.
            Require(registryKey.path.size() <= value.size(), "a registry key grew");
        }
    }

    // The log merge over lists read from the input.
    ProfileFile log;
    // Files listed under CopyFile become DeleteFile entries and folders under MakeFolder become
    // DeleteFolder entries; after the log is reparsed, no DeleteFile entry may be empty.
    WriteLogList(log, "DeleteFile", "File", script.NumberedList("CopyFile", "File"), true);
    WriteLogList(log, "DeleteFolder", "Folder", script.NumberedList("MakeFolder", "Folder"));
    const ProfileFile logAgain = ProfileFile::Parse(log.Text());
    for (const std::string& value : logAgain.NumberedList("DeleteFile", "File")) {
        Require(!value.empty(), "an empty log entry");
    }
}

}  // namespace
}  // namespace zephron::setup

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes are viewed as chars without copying, and size may be zero; returning 0 is what
    // libFuzzer expects.
    zephron::setup::CheckOneInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
