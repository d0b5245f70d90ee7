#include "players/model/ranking_book.h"

#include "core/file_lock.h"
#include "core/pitch_record.h"
#include "players/model/player_file.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

struct ListTexts {
    const char* notFoundTitle;
    const char* notFoundText;
    const char* createErrorTitle;
    const char* writeErrorText;
    FileSetMode mode;
};

ListTexts textsOf(RankingList list) {
    if (list == RankingList::AllTime) {
        return {"歴代ランキングファイルが見つかりません",
                "新規または既存の歴代ランクファイル名を設定してください", "歴代ランキングファイル作成エラー",
                "歴代ランキングファイルに書き込めませんでした", FileSetMode::AllTime};
    }
    return {"ランキングファイルが見つかりません", "新規または既存のランクファイル名を設定してください",
            "ランキングファイル作成エラー", "ランキングファイルに書き込めませんでした", FileSetMode::Ranking};
}

constexpr char kWriteErrorTitle[] = "ランキング書き込みエラー";
constexpr RankingList kBothLists[] = {RankingList::Ranking, RankingList::AllTime};

bool rankedMode(int gameMode) {
    return gameMode != ModeReplay && gameMode != ModeOriginalPitcher && gameMode != ModeOneBallReplay;
}

// Clears the in-progress mark however the step ends.
class ProgressMark {
  public:
    explicit ProgressMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~ProgressMark() { mark_ = false; }
    ProgressMark(const ProgressMark&) = delete;
    ProgressMark& operator=(const ProgressMark&) = delete;

  private:
    bool& mark_;
};

}  // namespace

std::string RankInNotice::allTimeLine() const {
    return allTimeRank ? "歴代の" + std::to_string(*allTimeRank) + "位にランクインされました" : "";
}

std::string RankInNotice::rankingLine() const {
    return rankingRank ? std::to_string(*rankingRank) + "位にランクインされました" : "";
}

RankingBook::RankingBook(Settings& settings, Prompter& prompter, FileSetOpener& fileSet)
    : settings_(settings), prompter_(prompter), fileSet_(fileSet) {
    for (RankingTable& table : tables_) {
        for (int i = 1; i <= kRankingEntries; ++i)
            table.entries[i] = EmptyRankingEntry();
    }
}

std::string RankingBook::path(RankingList list) const {
    return list == RankingList::AllTime ? settings_.allTimeRankingPath() : settings_.rankingPath();
}

void RankingBook::warn(const std::string& title, const std::string& text) {
    prompter_.ask({title, text, MessageIcon::Warning, MessageButtons::Ok});
}

bool RankingBook::readOrCreate(RankingList list, Bytes& image) {
    const ReadStatus first = ReadRankingFile(path(list), image);
    if (first == ReadStatus::Ok)
        return true;
    const ListTexts texts = textsOf(list);
    // A file that is there but is no ranking file is named, so the user knows why it is not used;
    // it is never written.
    if (first != ReadStatus::Missing)
        warn(texts.notFoundTitle, path(list) + "\n" + ReadStatusText(first));
    warn(texts.notFoundTitle, texts.notFoundText);
    if (!fileSet_.openForced(texts.mode))
        return false;
    // A file that exists at the chosen path is read, never created over.
    while (ReadRankingFile(path(list), image) != ReadStatus::Ok) {
        if (CreateRankingFile(path(list)) && ReadRankingFile(path(list), image) == ReadStatus::Ok)
            return true;
        warn(texts.createErrorTitle, "パスを設定し直してください");
        if (!fileSet_.openForced(texts.mode))
            return false;
    }
    return true;
}

bool RankingBook::load(RankingList list) {
    Bytes image;
    if (!readOrCreate(list, image))
        return false;
    // Read again, repaired and remembered under the lock, so that what is remembered is exactly
    // what the file held: another program's save is then told apart by its contents.
    const DataFileLock lock(path(list));
    Bytes current;
    if (lock.locked() && ReadRankingFile(path(list), current) == ReadStatus::Ok)
        image = std::move(current);
    RankingTable table = DecodeRankingFile(image);
    const std::vector<int> emptied = RepairLoadedEntries(table);
    if (lock.locked() && !emptied.empty()) {
        for (int index : emptied)
            PatchRankingEntry(image, index, table.entries[index]);
        // The table is repaired either way; a file that cannot be written is repaired next time.
        writeFileAtomically(path(list), image);
    }
    seen_[index(list)] = image;
    tables_[index(list)] = table;
    return true;
}

bool RankingBook::save(RankingList list) {
    const DataFileLock lock(path(list));
    Bytes image;
    const ReadStatus read = ReadRankingFile(path(list), image);
    return lock.locked() && (read == ReadStatus::Ok || read == ReadStatus::Missing) &&
           writeTable(list, image);
}

bool RankingBook::writeTable(RankingList list, Bytes image) {
    PatchRankingFile(image, tables_[index(list)]);
    if (!writeFileAtomically(path(list), image))
        return false;
    seen_[index(list)] = std::move(image);
    return true;
}

RankingBook::SaveOutcome RankingBook::saveUnlessChanged(RankingList list) {
    // Held from the check to the save, so no other program writes in between. The check compares
    // the contents: a save by another program in the same second, of the same size, is seen too.
    const DataFileLock lock(path(list));
    if (!lock.locked())
        return SaveOutcome::Failed;
    Bytes image;
    const ReadStatus read = ReadRankingFile(path(list), image);
    if (read == ReadStatus::Missing)
        return SaveOutcome::ChangedElsewhere;
    if (read != ReadStatus::Ok)
        return SaveOutcome::Failed;  // never written over a file that is not a ranking file
    if (image != seen_[index(list)])
        return SaveOutcome::ChangedElsewhere;
    return writeTable(list, std::move(image)) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool RankingBook::isSameAsLastRanked(const RankingEntry& current) const {
    return IsSameAsLastRanked(current, lastRanked_);
}

RankingStepResult RankingBook::rankCurrentGame(const FinishedGame& game, RankingEntry& current,
                                               const ReplayRecord& replay, RankingStepUi& ui) {
    RankingStepResult result;
    const ProgressMark mark(inProgress_);
    const int level = game.level;
    for (;;) {
        if (!rankedMode(game.gameMode) || isSameAsLastRanked(current) || game.ballsLeft > 0 || level < 1 ||
            level > kRankingLevels)
            return result;
        // A pennant game that started from the handicap is ranked without it.
        const bool lowered = game.gameMode == ModeSeries && game.pennantScoreHandicapOn;
        const int score = game.score - (lowered ? game.handicap : 0);
        current.entryName = game.playerName;
        current.score = static_cast<std::int16_t>(score);
        current.recordDate = TodayText(98, true, game.today);

        if (!load(RankingList::Ranking) || !load(RankingList::AllTime))
            return result;

        // A list already saved for this game (before a restart of the step) takes it no more.
        int hit[2] = {0, 0};
        for (RankingList list : kBothLists) {
            const int i = index(list);
            if (written_[i])
                continue;
            hit[i] = InsertionRank(tables_[i], level, score);
            if (hit[i] != 0)
                InsertAtRank(tables_[i], level, hit[i], current, replay);
        }
        if (hit[0] != 0 || hit[1] != 0) {
            RankInNotice notice;
            if (hit[index(RankingList::AllTime)] != 0)
                notice.allTimeRank = hit[index(RankingList::AllTime)];
            if (hit[index(RankingList::Ranking)] != 0)
                notice.rankingRank = hit[index(RankingList::Ranking)];
            notice.presetName = TrimSpaces(game.playerName);
            current.entryName = TrimSpaces(ui.askRankInName(notice));
            for (RankingList list : kBothLists) {
                if (hit[index(list)] != 0)
                    tables_[index(list)].entry(level, hit[index(list)]) = current;
            }
        }

        bool changedElsewhere = false;
        for (RankingList list : kBothLists) {
            const int i = index(list);
            if (hit[i] == 0)
                continue;
            const SaveOutcome saved = saveUnlessChanged(list);
            if (saved == SaveOutcome::ChangedElsewhere) {
                warn(kWriteErrorTitle,
                     "ランキングファイルが書き換えられたので\n再度ランキング処理を行います");
                changedElsewhere = true;
                break;
            }
            if (saved == SaveOutcome::Failed) {
                warn(kWriteErrorTitle, textsOf(list).writeErrorText);
                continue;
            }
            written_[i] = true;
            (list == RankingList::Ranking ? result.rankingRank : result.allTimeRank) = hit[i];
            ui.showRankingWindow(list, level);
        }
        if (changedElsewhere) {
            ++result.redone;
            continue;
        }
        lastRanked_ = current;
        result.entered = true;
        return result;
    }
}

}  // namespace zephron::players
