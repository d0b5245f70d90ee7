// The readers of the ranking, player, settings and personal record files take any bytes a disk
// (or another program) gives them. The first input byte picks the format, the rest is the file.
// For each: reading never crashes; what is saved and read again gives the same records (after
// one round, which settles text that Shift-JIS cannot carry back); a ranking file repaired once
// needs no second repair.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/settings_file.h"
#include "core/settings_keys.h"
#include "players/model/player_file.h"
#include "players/model/ranking_file.h"
#include "records/model/personal_record.h"

using namespace zephron;
using namespace zephron::core;

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "data_files_fuzz: %s\n", what);
        std::abort();
    }
}

Bytes savedRanking(const players::RankingTable& table) {
    Bytes image;
    players::PatchRankingFile(image, table);
    return image;
}

void checkRanking(const Bytes& file) {
    const bool looksRight = players::LooksLikeRankingFile(file);
    require(!looksRight || file.size() <= players::kRankingFileSize, "an oversized ranking file passed");
    players::RankingTable table = players::DecodeRankingFile(file);
    // Loading: the repair, written back into the file as the game does.
    Bytes repaired = file;
    for (int index : players::RepairLoadedEntries(table))
        players::PatchRankingEntry(repaired, index, table.entries[index]);
    players::RankingTable again = players::DecodeRankingFile(repaired);
    require(players::RepairLoadedEntries(again).empty(), "a repaired ranking file needed a second repair");
    // Saving: the whole table, read back and saved again, gives the same bytes.
    const Bytes first = savedRanking(table);
    require(first.size() == players::kRankingFileSize, "a saved ranking file is not 51600 bytes");
    require(players::LooksLikeRankingFile(first), "a saved ranking file does not look like one");
    const Bytes second = savedRanking(players::DecodeRankingFile(first));
    require(savedRanking(players::DecodeRankingFile(second)) == second, "ranking save/read is not stable");
}

void checkPlayers(const Bytes& file) {
    for (const players::StoredPlayer& p : players::UsedPlayerSlots(file)) {
        const Bytes once = players::EncodePlayerRecord(p.record);
        const players::PlayerRecord back = players::DecodePlayerRecord(once.data(), once.size());
        const Bytes twice = players::EncodePlayerRecord(back);
        const players::PlayerRecord settled = players::DecodePlayerRecord(twice.data(), twice.size());
        require(players::EncodePlayerRecord(settled) == twice, "player save/read is not stable");
    }
}

void checkSettings(const Bytes& file) {
    for (std::size_t at = 0; at < file.size(); at += kSettingsSlotSize) {
        const std::size_t size = std::min(kSettingsSlotSize, file.size() - at);
        const SettingsRecord record = DecodeSettingsRecord(file.data() + at, size);
        if (setting::IsRestartKey(record.key)) {
            const Bytes saved = EncodeRestartRecord(record.row);
            const SettingsRecord back = DecodeSettingsRecord(saved.data(), saved.size());
            require(back.row.thresholds == record.row.thresholds && back.row.on == record.row.on &&
                        back.row.level == record.row.level && back.row.unused == record.row.unused,
                    "restart row save/read differs");
        } else if (setting::IsTextKey(record.key)) {
            // A text the code page cannot carry back is refused, never stored changed.
            if (const auto saved = EncodeTextRecord(record.key, record.text)) {
                require(saved->size() == kSettingsSlotSize, "a settings record is not one slot");
                const SettingsRecord back = DecodeSettingsRecord(saved->data(), saved->size());
                require(back.key == record.key && back.text == record.text, "settings save/read differs");
            }
        }
    }
}

void checkPersonal(const Bytes& file) {
    for (std::size_t at = 0; at < file.size() && at < records::kPersonalFileSize;
         at += records::kPersonalSlotSize) {
        const auto record = records::DecodePersonalLevelRecord(file.data() + at, file.size() - at);
        const Bytes saved = records::EncodePersonalLevelRecord(record);
        require(saved.size() == records::kPersonalRecordSize, "a personal record is not 77 bytes");
        // Byte equality: NaN counters compare unequal as numbers yet must be kept as they were.
        const auto back = records::DecodePersonalLevelRecord(saved.data(), saved.size());
        require(records::EncodePersonalLevelRecord(back) == saved, "personal record save/read differs");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Bytes file(data + 1, data + size);
    switch (data[0] % 4) {
        case 0:
            checkRanking(file);
            break;
        case 1:
            checkPlayers(file);
            break;
        case 2:
            checkSettings(file);
            break;
        default:
            checkPersonal(file);
            break;
    }
    return 0;
}
