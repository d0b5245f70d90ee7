// The uninstall log "UNSETUP.INI": the lists of what an install made, carried over from the
// log of an earlier install into the same folder and merged so that each path keeps one entry.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "setup/model/profile_file.h"

namespace zephron::setup {

struct PendingLists {
    std::vector<std::string> folders;
    std::vector<std::string> files;  // path, then the entry's options from the comma on
    std::vector<std::string> shortcuts;
    std::vector<std::string> registryKeys;
    std::vector<std::string> extraFiles;
};

// The association restore table: 20 slots of "extension,previous value".
struct RestoreTable {
    std::array<std::string, 20> values;
    // Adds `value` to the first empty slot unless a slot already holds it.
    void Seed(const std::string& value);
};

// The five lists and the restore table of an earlier log.
PendingLists ReadPendingLists(const ProfileFile& previousLog);
RestoreTable ReadRestoreTable(const ProfileFile& previousLog);

// Writes each entry of a list to the first key number whose value, cut at its first ",",
// equals the entry cut at its first "," (without regard to case), or else to the first empty
// number. With `keepShared`, a replaced value's "/S" survives in the new one.
void WriteLogList(ProfileFile& log, const std::string& section, const std::string& keyStem,
                  const std::vector<std::string>& entries, bool keepShared = false);

// The parts of the log that are not lists.
struct LogHeader {
    std::string unsetupTitle;
    std::string setupFolder;
};
struct LogTrailer {
    RestoreTable restore;
    std::string unsetupOption;  // written only when set
    std::string unsetupRegistryKey;
    std::string programId;
};

void WriteLogHeader(ProfileFile& log, const LogHeader& header);
void WriteLogTrailer(ProfileFile& log, const LogTrailer& trailer);

}  // namespace zephron::setup
