/*
 * Computes and edits the handicaps at the end of a pennant. The constructor turns each
 * participant's runs batted in into a rounded per-match average less the current handicap. It
 * proposes as new handicap the gap to the best such value. acceptsKey and setText follow typing in
 * a box, and leaveBox checks one box through the prompter. change checks every box, asks for
 * confirmation and writes the player file.
 */
#include "pennant/model/handicap_model.h"

#include <algorithm>
#include <cmath>

#include "players/model/player_file.h"

namespace zephron::pennant {

// 2.5 gives 3 and 2.4 gives 2; for negatives, -2.5 gives -2.
int RoundHalfUp(double x) {
    return static_cast<int>(std::floor(x + 0.5));
}

HandicapModel::HandicapModel(const Standings& standings, int matchCount, const PlayerDirectory& players,
                             core::Prompter& prompter)
    : prompter_(prompter) {
    // A copy sorted by rosterPosition, so rows_ follows the roster whatever order standings.rows
    // has.
    std::vector<StandingRow> roster = standings.rows;
    std::sort(roster.begin(), roster.end(),
              [](const StandingRow& a, const StandingRow& b) { return a.rosterPosition < b.rosterPosition; });
    int best = -999;
    for (const StandingRow& s : roster) {
        HandicapRow row;
        row.code = s.playerCode;
        row.name = players.nameOf(s.playerCode);
        const auto handicap = players.handicaps.find(s.playerCode);
        // A player missing from the handicap map counts as handicap 0.
        row.currentHandicap = handicap == players.handicaps.end() ? 0 : handicap->second;
        // A matchCount of 0 or less gives an average of 0 instead of dividing. For example, 45
        // runs over 10 matches is 4.5, rounded to 5; with handicap 2, averageRuns is 3.
        const double average = matchCount > 0 ? static_cast<double>(s.runsBattedIn) / matchCount : 0.0;
        row.averageRuns = RoundHalfUp(average) - row.currentHandicap;
        best = std::max(best, row.averageRuns);
        rows_.push_back(row);
    }
    // This needs a second pass because best is known only after every row. With averageRuns of 3,
    // 7 and 5, best is 7 and the proposals are "4", "0" and "2".
    for (HandicapRow& row : rows_)
        row.newHandicap = std::to_string(best - row.averageRuns);
}

bool HandicapModel::acceptsKey(int row, char key, int selectedLength) const {
    if (key == '\b')
        return true;
    if (key < '0' || key > '9')
        return false;
    // A digit is accepted while the text has fewer than four characters, or when a selection
    // exists, since the typed digit replaces it.
    return rows_[static_cast<std::size_t>(row)].newHandicap.size() < 4 || selectedLength > 0;
}

void HandicapModel::setText(int row, const std::string& text) {
    rows_[static_cast<std::size_t>(row)].newHandicap = text;
}

namespace {
// Accepts 1 to 9 ASCII digits, which keeps std::stoi within int range. A sign is not a digit, so
// negative text fails here.
bool isNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool HandicapModel::leaveBox(int row) {
    HandicapRow& r = rows_[static_cast<std::size_t>(row)];
    if (!isNumber(r.newHandicap)) {
        prompter_.ask({"入力エラー", "数値を入力してください", core::MessageIcon::Error,
                       core::MessageButtons::Ok, false});
        r.newHandicap.assign(1, '0');  // not = "0": GCC 12 takes that for an overlapping copy
        return false;
    }
    const int value = std::stoi(r.newHandicap);
    // Unlike the format error, a range error leaves the typed text in place.
    if (value < 0 || value > players::kHandicapMax) {
        prompter_.ask({"入力エラー", "設定できるハンデは0～1000の範囲です", core::MessageIcon::Error,
                       core::MessageButtons::Ok, false});
        return false;
    }
    return true;
}

bool HandicapModel::change(const std::string& playerFilePath) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Stops at the first bad box, so one error is shown at a time, and nothing is asked or
        // written until every box passes.
        if (!leaveBox(static_cast<int>(i)))
            return false;
    }
    const core::MessageAnswer answer =
        prompter_.ask({"変更の確認 ", "変更してもよろしいですか？", core::MessageIcon::Question,
                       core::MessageButtons::YesNo, false});
    // Any answer other than Yes ends here without writing.
    if (answer != core::MessageAnswer::Yes)
        return false;
    std::vector<std::pair<int, int>> handicaps;
    for (const HandicapRow& row : rows_)
        handicaps.emplace_back(row.code, std::stoi(row.newHandicap));
    if (!players::SetPlayerHandicaps(playerFilePath, handicaps)) {
        std::string text = playerFilePath;
        text += "\nプレーヤーファイルに書き込めません";
        prompter_.ask(
            {"プレーヤーファイルエラー", text, core::MessageIcon::Error, core::MessageButtons::Ok, false});
        return false;
    }
    prompter_.ask({"変更終了", "プレーヤーのハンデを変更しました", core::MessageIcon::Information,
                   core::MessageButtons::Ok, false});
    return true;
}

}  // namespace zephron::pennant
