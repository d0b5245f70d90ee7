// The list of shared pitchers, "op.dat", as the server publishes it: one pitcher a line, five
// comma-separated fields (rank, author, pitcher name, comment, file name on the server).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zephron::pitchers {

constexpr const char* kPitcherListName = "op.dat";
constexpr const char* kRemotePitcherFolder = "/zephron/pitfile/";
constexpr std::size_t kMaxListEntries = 100;
// The most of "op.dat" that is downloaded: a hundred entries of five short fields fit many
// times over; a longer file is cut and nothing of it kept.
constexpr std::uint64_t kPitcherListMaxBytes = 64 * 1024;
// The most of a listed pitcher file that is downloaded: a little over one record, so that a
// file of a wrong size near it is still named as such when read.
constexpr std::uint64_t kPitcherDownloadMaxBytes = 4 * 1024;

struct PitcherListEntry {
    std::string rank;
    std::string author;
    std::string pitcherName;
    std::string comment;
    std::string fileName;  // field 5, as the server wrote it
};

// Reads the list (Shift-JIS text); lines beyond the 100th are left out.
std::vector<PitcherListEntry> ParsePitcherList(const std::string& sjisText);

// The rows of lstOrgPitch: the heading, the rule, then one row an entry.
std::vector<std::string> PitcherListRows(const std::vector<PitcherListEntry>& entries);
constexpr int kListHeadingRows = 2;

// True when field 5 is a plain file name that stays in the program folder: no path separator,
// no "..", no drive, not absolute, no character a file name cannot hold on either system.
bool IsSafeLocalFileName(const std::string& fileName);

}  // namespace zephron::pitchers
