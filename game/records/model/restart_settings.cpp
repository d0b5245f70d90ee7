/*
 * Keeps the restart dialog's state apart from its widgets: rows_ holds each level's on flag and
 * stored record, and boxes_ holds the raw text of every score box, so typing never touches rows_.
 * boxNumber and inRange are the one parsing and range rule shared by leaveBox, rowOf and settei,
 * so a box the user never left is judged at save time exactly as on leaving it. settei validates
 * all ten levels through rowOf, confirms through the Prompter, then writes and rereads the
 * Settings.
 */
#include "records/model/restart_settings.h"

#include <cctype>

using namespace zephron::core;

namespace zephron::records {
namespace {

// The number a box holds; nullopt when its text is no whole number. Large numbers are capped
// well above every range.
std::optional<long long> boxNumber(const std::string& text) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == end)
        return std::nullopt;
    long long value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        // Clamping at each digit keeps value * 10 at most 1e10, so a long digit string cannot
        // overflow long long; "99999999999" yields 1'000'000'000, which every range rejects.
        value = std::min(value * 10 + (text[i] - '0'), 1'000'000'000LL);
    }
    // A negative result parses but always fails inRange, so "-5" is reported as a range error
    // rather than reset to "0".
    return negative ? -value : value;
}

bool inRange(long long value, int ball) {
    return value >= 0 && value <= RestartSettingsModel::MaxThreshold(ball);
}

}  // namespace

RestartSettingsModel::RestartSettingsModel(const Settings& settings) {
    // Index 0 stays default-initialized; only levels 1-10 are read from the settings, matching the
    // 1-based indexing used throughout.
    std::array<RestartRecord, 11> rows{};
    for (int level = 1; level <= 10; ++level)
        rows[level] = settings.restartRecord(level);
    *this = RestartSettingsModel(rows);
}

RestartSettingsModel::RestartSettingsModel(const std::array<RestartRecord, 11>& rows) : rows_(rows) {
    for (int level = 1; level <= 10; ++level) {
        for (int ball = 1; ball <= 10; ++ball)
            boxes_[level][ball] = std::to_string(rows_[level].thresholds[ball - 1]);
    }
}

int RestartSettingsModel::MaxThreshold(int ball) {
    return ball == 10 ? 1100 : ball * 100;
}

Message RestartSettingsModel::RangeError(int ball) {
    return {"入力エラー", "入力可能範囲は(0～" + std::to_string(MaxThreshold(ball)) + ")までです",
            MessageIcon::Error, MessageButtons::Ok, false};
}

bool RestartSettingsModel::AcceptsCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'\b';
}

void RestartSettingsModel::setLevelOn(int level, bool on) {
    rows_.at(level).on = on ? 1 : 0;
}

const std::string& RestartSettingsModel::box(int level, int ball) const {
    return boxes_.at(level).at(ball);
}

void RestartSettingsModel::setBox(int level, int ball, std::string text) {
    boxes_.at(level).at(ball) = std::move(text);
}

std::optional<Message> RestartSettingsModel::leaveBox(int level, int ball) {
    std::string& text = boxes_.at(level).at(ball);
    const auto value = boxNumber(text);
    if (!value) {
        // Unparseable text is replaced in place, so box() returns "0" afterwards and the window
        // can show it; no message is produced.
        text = "0";
        return std::nullopt;
    }
    if (!inRange(*value, ball))
        return RangeError(ball);
    return std::nullopt;
}

void RestartSettingsModel::enableAll() {
    for (int level = 1; level <= 10; ++level)
        setLevelOn(level, true);
}

void RestartSettingsModel::disableAll() {
    for (int level = 1; level <= 10; ++level)
        setLevelOn(level, false);
}

void RestartSettingsModel::clearScores() {
    for (int level = 1; level <= 10; ++level) {
        for (int ball = 1; ball <= 10; ++ball)
            boxes_[level][ball] = "0";
    }
}

std::optional<RestartRecord> RestartSettingsModel::rowOf(int level) const {
    RestartRecord row = rows_.at(level);
    // Level 1 gets key 11 and level 10 gets key 20.
    row.key = static_cast<std::int16_t>(level + 10);
    row.level = static_cast<std::int16_t>(level);
    for (int ball = 1; ball <= 10; ++ball) {
        // A box never left holds whatever was typed; text that is no number counts as 0.
        const long long value = boxNumber(boxes_[level][ball]).value_or(0);
        // One bad box discards the whole row, so a partly filled record is never returned.
        if (!inRange(value, ball))
            return std::nullopt;
        row.thresholds[ball - 1] = static_cast<std::int16_t>(value);
    }
    return row;
}

Message RestartSettingsModel::ConfirmQuestion() {
    return {"リスタート設定の確認", "設定してよろしいですか？", MessageIcon::Question,
            MessageButtons::YesNoCancel, false};
}

Message RestartSettingsModel::SavedMessage() {
    return {"正常終了", "設定しました", MessageIcon::Information, MessageButtons::Ok, true};
}

Message RestartSettingsModel::SaveFailedMessage() {
    return {"リスタート設定", "設定を保存できませんでした", MessageIcon::Error, MessageButtons::Ok, false};
}

RestartSettingsModel::Result RestartSettingsModel::settei(Prompter& prompter, Settings& settings,
                                                          const SettingsReadOptions& reread) {
    // A box out of range is reported before anything is asked; the window puts the focus there.
    std::array<RestartRecord, 11> rows{};
    // Every level is validated before anything is asked or written; rows collects the checked rows
    // so the write loop below stores exactly what was validated.
    for (int level = 1; level <= 10; ++level) {
        const auto row = rowOf(level);
        if (!row) {
            for (int ball = 1; ball <= 10; ++ball) {
                // Re-scans the failing level for its first bad ball so the message names that
                // ball's range; 450 in ball 3 shows the 0-300 error.
                if (!inRange(boxNumber(boxes_[level][ball]).value_or(0), ball)) {
                    prompter.ask(RangeError(ball));
                    break;
                }
            }
            return Result::StayOpen;
        }
        rows[level] = *row;
    }
    // Any answer other than Yes or No, such as Cancel, keeps the dialog open.
    switch (prompter.ask(ConfirmQuestion())) {
        case MessageAnswer::Yes:
            break;
        case MessageAnswer::No:
            return Result::CloseUnsaved;
        default:
            return Result::StayOpen;
    }
    bool written = true;
    for (int level = 1; level <= 10; ++level)
        written = settings.writeRestart(rows[level]) && written;
    // The reread happens whether or not every write succeeded, and before any message is shown.
    settings.read(reread);
    if (!written) {
        prompter.ask(SaveFailedMessage());
        return Result::StayOpen;
    }
    prompter.ask(SavedMessage());
    return Result::Saved;
}

}  // namespace zephron::records
