/*
 * Gives Host's INI functions a default that edits the text through ProfileFile and writes the
 * whole file back. A file that cannot be read starts empty when writing and is left alone when
 * removing a section.
 */
#include "setup/model/host.h"

#include "setup/model/file_io.h"
#include "setup/model/profile_file.h"

namespace zephron::setup {

bool Host::WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value) {
    const std::optional<std::string> text = ReadWholeFile(file);
    ProfileFile ini = text ? ProfileFile::Parse(*text) : ProfileFile();
    ini.Set(section, key, value);
    return WriteFileAtomically(file, ini.Text());
}

void Host::RemoveProfileSection(const std::string& file, const std::string& section) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        return;
    }
    ProfileFile ini = ProfileFile::Parse(*text);
    ini.RemoveSection(section);
    // A file with no section left is deleted rather than kept as an empty file.
    if (ini.SectionNames().empty()) {
        RemoveFile(file);
    } else {
        WriteFileAtomically(file, ini.Text());
    }
}

}  // namespace zephron::setup
