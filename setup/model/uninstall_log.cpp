/*
 * Reads and writes the sections of the uninstall log. ReadPendingLists and ReadRestoreTable take
 * the five numbered lists and the association restore table out of an earlier log. WriteLogList
 * merges a new list into a log section so that each path, matched without regard to case, keeps a
 * single numbered key. WriteLogHeader and WriteLogTrailer write the fixed sections, the title, the
 * folder, the restore table and the IDs.
 */
#include "setup/model/uninstall_log.h"

#include "setup/model/text_util.h"

#include <map>
#include <unordered_map>

namespace zephron::setup {

// Duplicates are ignored, and a value is dropped without notice once all 20 slots are full. An
// empty value is never stored: it matches an empty slot in the first loop and returns.
void RestoreTable::Seed(const std::string& value) {
    for (const std::string& slot : values) {
        if (slot == value) {
            return;
        }
    }
    for (std::string& slot : values) {
        if (slot.empty()) {
            slot = value;
            return;
        }
    }
}

PendingLists ReadPendingLists(const ProfileFile& previousLog) {
    PendingLists lists;
    lists.folders = previousLog.NumberedList("DeleteFolder", "Folder");
    lists.files = previousLog.NumberedList("DeleteFile", "File");
    lists.shortcuts = previousLog.NumberedList("DeleteShortCut", "File");
    lists.registryKeys = previousLog.NumberedList("DeleteRegistry", "Key");
    lists.extraFiles = previousLog.NumberedList("AddDeleteFile", "File");
    return lists;
}

RestoreTable ReadRestoreTable(const ProfileFile& previousLog) {
    RestoreTable table;
    // Only Key1 to Key20 are read, and empty ones are skipped. Slots are filled from the front, so
    // a log holding only Key3 puts that value in slot 0.
    for (int n = 1; n <= 20; ++n) {
        const std::string value = previousLog.Get("RestoreRelate", "Key" + std::to_string(n));
        if (!value.empty()) {
            table.Seed(value);
        }
    }
    return table;
}

void WriteLogList(ProfileFile& log, const std::string& section, const std::string& keyStem,
                  const std::vector<std::string>& entries, bool keepShared) {
    // The numbered values as slots (slot i is key number i + 1), with an index from a path
    // (cut at its first ",", capitals) to its first slot: one pass, however long the list. Only
    // the filled slots are held, so a damaged log's key number (File999999999) costs nothing.
    std::map<std::size_t, std::string> slots;
    const std::string stem = ToUpperAscii(keyStem);
    for (const auto& [key, value] : log.Values(section)) {
        const std::string upper = ToUpperAscii(key);
        // A key counts when it is the stem followed by 1 to 9 digits with no leading zero,
        // compared in capitals. "File12" gives slot 11, while "File012", "FileX" and "File" alone
        // are skipped. The nine-digit limit keeps the number within stoul's range.
        if (upper.size() <= stem.size() || upper.compare(0, stem.size(), stem) != 0 ||
            upper.find_first_not_of("0123456789", stem.size()) != std::string::npos ||
            upper[stem.size()] == '0' || upper.size() - stem.size() > 9) {
            continue;
        }
        const std::size_t number = std::stoul(upper.substr(stem.size()));
        if (!value.empty()) {
            // try_emplace keeps the first of two keys with the same number, such as "File2" and
            // "file2". Empty values are not held, so their numbers count as free.
            slots.try_emplace(number - 1, value);
        }
    }
    std::unordered_map<std::string, std::size_t> slotOf;
    for (const auto& [slot, value] : slots) {
        // Slots are visited in ascending order and emplace keeps the first mapping, so each path
        // points to its lowest slot.
        slotOf.emplace(ToUpperAscii(CutAt(value, ',')), slot);
    }
    const auto filled = [&](std::size_t slot) {
        const auto at = slots.find(slot);
        return at != slots.end() && !at->second.empty();
    };
    std::size_t firstEmpty = 0;
    const auto skipFilled = [&] {
        while (filled(firstEmpty)) {
            ++firstEmpty;
        }
    };
    skipFilled();
    // Options follow the first comma; paths here may hold "/" themselves.
    const auto options = [](const std::string& text) {
        const std::size_t comma = text.find(',');
        return comma == std::string::npos ? std::string() : text.substr(comma);
    };
    std::vector<std::size_t> written;
    for (const std::string& entry : entries) {
        const std::string path = ToUpperAscii(CutAt(entry, ','));
        // The first number that holds the path or is empty, whichever comes first.
        const auto found = slotOf.find(path);
        // An existing slot is reused only when it lies below the first free number. For example,
        // with slots 0 "A" and 2 "B", an entry "B" goes to slot 1 (key number 2), and key number 3
        // keeps its old value.
        const std::size_t slot =
            found != slotOf.end() && found->second < firstEmpty ? found->second : firstEmpty;
        std::string& current = slots[slot];
        std::string value = entry;
        // For example, replacing "X,/S" with "X" gives "X,/S", and replacing it with "X,/C" gives
        // "X,/C/S".
        if (keepShared && options(current).find("/S") != std::string::npos &&
            options(value).find("/S") == std::string::npos) {
            value += value.find(",/") == std::string::npos ? ",/S" : "/S";
        }
        // A newly filled slot is added to the index, so the same path later in `entries` lands on
        // it again instead of taking another number.
        if (current.empty()) {
            const auto [at, added] = slotOf.emplace(path, slot);
            if (!added && slot < at->second) {
                at->second = slot;
            }
        }
        current = value;
        written.push_back(slot);
        // The slot just written is filled now, so the next free number moves past it.
        skipFilled();
    }
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(written.size());
    // Only the slots written in this call are set. Other keys already in the log stay as they
    // were, and new key names keep the case of `keyStem`.
    for (const std::size_t slot : written) {
        values.emplace_back(keyStem + std::to_string(slot + 1), slots[slot]);
    }
    log.SetMany(section, values);
}

void WriteLogHeader(ProfileFile& log, const LogHeader& header) {
    log.Set("Information", "Message1", "Ventrel UnSetup(UnInstall) Initialize File");
    log.Set("Information", "Message2", "！！！　警告　！！！");
    log.Set("Information", "Message3", "このファイルをエディタなどで書き換えたり，削除しないでください．");
    log.Set("Information", "Message4", "書き換えた場合，アンセットアップ動作の保証はできません．");
    log.Set("Title", "UnSetup", header.unsetupTitle);
    log.Set("SetupFolder", "Folder", header.setupFolder);
}

void WriteLogTrailer(ProfileFile& log, const LogTrailer& trailer) {
    // Slot i is written as key number i + 1, and empty slots write no key.
    for (std::size_t slot = 0; slot < trailer.restore.values.size(); ++slot) {
        if (!trailer.restore.values[slot].empty()) {
            log.Set("RestoreRelate", "Key" + std::to_string(slot + 1), trailer.restore.values[slot]);
        }
    }
    if (!trailer.unsetupOption.empty()) {
        log.Set("UnSetupOption", "CheckBox", trailer.unsetupOption);
    }
    // The registry key and the program ID are written even when empty.
    log.Set("UnSetupRegistryKey", "Key", trailer.unsetupRegistryKey);
    log.Set("ProgramID", "ID", trailer.programId);
}

}  // namespace zephron::setup
