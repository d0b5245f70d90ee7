/*
 * Merges ranking tables from several files into a base ranking file. Each source entry goes to the
 * first rank of its level that it beats, and the user is asked only when score, date and name all
 * match. MergeRankingFiles reads the base, or builds one with placeholder replays when it is
 * missing, reads every source and merges in memory. It writes the result only under the lock and
 * only if the base is unchanged since it was read.
 */
#include "players/model/file_merge.h"

#include "core/file_lock.h"

#include <cctype>
#include <string_view>

#include "core/sjis.h"
#include "players/model/player_file.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

constexpr char kMergeErrorTitle[] = "マージエラー";

// Whether a text reads as a number, as the date rule wants of a year: blanks around an optional
// sign, digits and at most one decimal point.
bool looksNumeric(std::string_view text) {
    // E.g. "1999" and " -1.5" read as numbers, while "12a", "1.2.3" and "" do not.
    const std::string t = TrimSpaces(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            digit = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A sign or point with no digit, such as "-" or ".", is not a number.
    return digit;
}

// A date whose year part is neither unknown nor a number compares as unknown.
void normaliseDate(RankingEntry& entry) {
    // Only the first four characters are checked, fewer if the date is shorter; a year of four
    // dashes is kept as it is.
    const std::string_view year = std::string_view(entry.recordDate).substr(0, 4);
    if (year != "----" && !looksNumeric(year))
        entry.recordDate = kUnknownDate;
}

// True only when the user answers Yes.
bool askDuplicate(Prompter& prompter, int level, const RankingEntry& entry) {
    const std::string text = "レベル" + std::to_string(level) + " " + std::to_string(entry.score) + "点 " +
                             entry.entryName + " " + entry.recordDate + "\n上記のデータをマージしますか？";
    return prompter.ask({"点数，名前，記録日が同じデータが存在します", text, MessageIcon::Question,
                         MessageButtons::YesNo}) == MessageAnswer::Yes;
}

// Walks ranks 1 to kRanksPerLevel and inserts s at the first rank it beats: a higher score, or an
// equal score with an earlier date. An equal score with a later date, or the same date with
// another name, moves on to the next rank. An identical entry asks, and No drops it. An entry
// beating no rank is not added.
void mergeEntry(RankingTable& base, int level, RankingEntry s, const ReplayRecord& replay,
                Prompter& prompter) {
    for (int p = 1; p <= kRanksPerLevel; ++p) {
        RankingEntry& t = base.entry(level, p);
        if (s.score < t.score)
            continue;
        if (s.score == t.score) {
            normaliseDate(s);
            // This rewrites the base entry's date in place, so a base year that is not a number
            // becomes kUnknownDate even when nothing is inserted.
            normaliseDate(t);
            // Dates compare as strings, so for equal scores the smaller string ranks higher.
            if (!(s.recordDate < t.recordDate)) {
                if (s.recordDate != t.recordDate || s.entryName != t.entryName)
                    continue;
                if (!askDuplicate(prompter, level, s))
                    return;
            }
        }
        InsertAtRank(base, level, p, s, replay);
        return;
    }
}

void reportError(Prompter& prompter, const std::string& path, const std::string& what) {
    prompter.ask({kMergeErrorTitle, path + "\n" + what, MessageIcon::Error, MessageButtons::Ok});
}

}  // namespace

// Replay for every rank of a new merge base: the visitor name in Shift JIS, padded or cut to 10
// bytes, and zero scores. Balls 1 to 10 get code '0' and random steps of -1, and every other index
// keeps the '\0' or 0 fill.
ReplayRecord MergePlaceholderReplay() {
    ReplayRecord r;
    r.playerName = sjis::fromUtf8(kVisitorName);
    r.playerName.resize(10, ' ');
    r.startScore = 0;
    r.levelCode = ' ';
    r.finalScore = 0;
    r.speedCode.fill('\0');
    r.stopCode.fill('\0');
    r.specialCode.fill('\0');
    for (auto& steps : r.randomStep)
        steps.fill(0.0f);
    for (int ball = 1; ball <= 10; ++ball) {
        r.speedCode[ball] = r.stopCode[ball] = r.specialCode[ball] = '0';
        for (auto& steps : r.randomStep)
            steps[ball] = -1.0f;
    }
    r.swingMark.fill(0);
    r.gameDate = 0;
    r.authorStamp = 0.0;
    return r;
}

// PatchRankingFile writes the table, now with a placeholder in every replay slot, back into the
// fresh image's bytes.
Bytes NewMergeBaseBytes() {
    Bytes image = NewRankingFileBytes();
    RankingTable table = DecodeRankingFile(image);
    table.replays.fill(MergePlaceholderReplay());
    PatchRankingFile(image, table);
    return image;
}

// Entries are taken in index order; index i falls in level (i - 1) / kRanksPerLevel + 1, e.g.
// entry 23 would be level 3 if there were 10 ranks per level. Each insert is seen by the entries
// after it.
void MergeRankingTable(RankingTable& base, const RankingTable& source, Prompter& prompter) {
    for (int index = 1; index <= kRankingEntries; ++index) {
        const int level = (index - 1) / kRanksPerLevel + 1;
        mergeEntry(base, level, source.entries[index], source.replays[index], prompter);
    }
}

// Returns false after reporting the first read, change or write problem, and true once the base is
// written.
bool MergeRankingFiles(const std::string& basePath, const std::vector<std::string>& files,
                       Prompter& prompter) {
    Bytes image;
    const ReadStatus baseRead = ReadRankingFile(basePath, image);
    const bool baseMissing = baseRead == ReadStatus::Missing;
    if (baseMissing) {
        image = NewMergeBaseBytes();
    } else if (baseRead != ReadStatus::Ok) {
        reportError(prompter, basePath, "を読み込めませんでした（" + ReadStatusText(baseRead) + "）");
        return false;
    }
    // asRead keeps the base bytes as first read, to tell later whether another program changed the
    // file; a missing base leaves it empty.
    const Bytes asRead = baseMissing ? Bytes{} : image;
    // Every file is read before the first question, so a bad one stops the merge before any work.
    std::vector<RankingTable> sources;
    for (const std::string& file : files) {
        Bytes bytes;
        if (const ReadStatus read = ReadRankingFile(file, bytes); read != ReadStatus::Ok) {
            reportError(prompter, file, "を読み込めませんでした（" + ReadStatusText(read) + "）");
            return false;
        }
        sources.push_back(DecodeRankingFile(bytes));
    }
    // Sources merge in the order given, so each competes with entries added by those before it.
    RankingTable base = DecodeRankingFile(image);
    for (const RankingTable& source : sources)
        MergeRankingTable(base, source, prompter);
    PatchRankingFile(image, base);
    // The questions may take long, so the lock is taken only to write: over the base as it was
    // read, never over what another program wrote meanwhile.
    const DataFileLock lock(basePath);
    Bytes now;
    const ReadStatus again = ReadRankingFile(basePath, now);
    // With the lock held, a base that was missing must still be missing and one that existed must
    // read back byte for byte the same; otherwise nothing is written.
    if (lock.locked() &&
        (baseMissing ? again != ReadStatus::Missing : again != ReadStatus::Ok || now != asRead)) {
        reportError(prompter, basePath, "はマージ中に他のプログラムに書き換えられました");
        return false;
    }
    // Without the lock nothing is written; writeFileAtomically is the only step that changes the
    // file on disk.
    if (!lock.locked() || !writeFileAtomically(basePath, image)) {
        reportError(prompter, basePath, "に書き込めませんでした");
        return false;
    }
    return true;
}

}  // namespace zephron::players
