// The file that holds a player's personal records: "<name>.rec" in the program folder.
//
// A name is any text from the player file, so it is turned into a file name that cannot leave
// the program folder or name a device: characters that file names may not hold, a leading dot
// and the reserved device names of Windows are written as %XX (the UTF-8 bytes in hex). Every
// other name keeps its plain form, so files written under the plain form still open. The
// mapping is reversible, which keeps two different names apart.
#pragma once

#include <string>
#include <string_view>

#include "players/model/player_file.h"

namespace zephron::records {

constexpr const char* kRecordExtension = ".rec";

// Names are trimmed as the player file trims them.
using players::TrimSpaces;

// The file name without its extension, for a player name given in UTF-8 (trimmed first).
std::string RecordFileStem(std::string_view playerName);
// "<stem>.rec".
std::string RecordFileName(std::string_view playerName);
// The record file of `playerName` in `programFolder` (UTF-8 paths).
std::string RecordFilePath(const std::string& programFolder, std::string_view playerName);

// The player name a stem stands for (trimmed): the inverse of RecordFileStem. Any file name
// decodes to something; a stem without escapes comes back as it is.
std::string PlayerNameFromRecordStem(std::string_view stem);

}  // namespace zephron::records
