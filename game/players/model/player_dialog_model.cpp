/*
 * Backs the player registration dialog over a PlayerRoster. open loads the table, and select
 * copies one row into the code label and the three boxes. 登録, 変更 and 削除 each turn the boxes into a
 * record, write it to the player file and reload the roster. Each button returns an outcome saying
 * whether the file was written and whether the current player changed, so the windows know what to
 * refresh. Every refusal shows a warning or question through the prompter and returns an empty
 * outcome.
 */
#include "players/model/player_dialog_model.h"

#include <cctype>

#include "core/binary_io.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

constexpr char kRegisterTitle[] = "プレイヤー登録エラー";
constexpr char kChangeTitle[] = "変更エラー";
constexpr char kDeleteTitle[] = "プレイヤー削除エラー";
constexpr char kNotSelected[] = "プレイヤーが選択されていません";

}  // namespace

// Trims spaces and accepts one leading sign followed only by ASCII digits; an empty or sign-only
// text gives nullopt. For example, " -12 " gives -12, while "1e3" and "12 3" give nullopt. Once
// the value reaches 1000000 further digits are ignored, so "99999999" gives 9999999, which is
// still rejected by the range check.
std::optional<long> ParseHandicapText(const std::string& text) {
    const std::string t = TrimSpaces(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    long value = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return std::nullopt;
        // Anything this long is out of range anyway; stop before the long overflows.
        if (value < 1000000)
            value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

PlayerDialogModel::PlayerDialogModel(PlayerRoster& roster, Prompter& prompter)
    : roster_(roster), prompter_(prompter) {}

bool PlayerDialogModel::open() {
    selection_.reset();
    return roster_.load();
}

void PlayerDialogModel::select(int position) {
    const auto& table = roster_.table();
    if (position < 0 || position >= static_cast<int>(table.size()))
        return;
    selection_ = position;
    const PlayerRecord& r = table[static_cast<std::size_t>(position)].record;
    codeLabel_ = std::to_string(r.playerCode);
    boxes_.name = r.playerName;
    boxes_.face = r.faceFile;
    boxes_.handicap = std::to_string(r.handicap);
    // Row 0 is the visitor. Clicking it fills the boxes but disables 変更 and 削除; clicking any other
    // row enables them again.
    changeDeleteEnabled_ = position != 0;
}

FileDialogRequest PlayerDialogModel::faceFileDialog(const std::string& programFolder) {
    FileDialogRequest request;
    request.title = "顔ファイルの指定";
    request.filter = "画像ファイル(*.jpg;*.bmp;*.gif)|*.jpg;*.bmp;*.gif";
    request.folder = programFolder + "/bmp";
    request.fileName = "Default.jpg";
    return request;
}

void PlayerDialogModel::warn(const std::string& title, const std::string& text) {
    prompter_.ask({title, text, MessageIcon::Warning, MessageButtons::Ok});
}

// The checks run in order: name, handicap number, handicap range, then slot size, so only the
// first problem is reported. Name and face are stored with their outer spaces trimmed. The code is
// left at its default here: RegisterInFreeSlot sets it to the slot number, and change copies only
// the box fields onto the stored record.
std::optional<PlayerRecord> PlayerDialogModel::recordFromBoxes(const std::string& errorTitle) {
    PlayerRecord record;
    record.slotMark = kSlotUsed;
    record.playerName = TrimSpaces(boxes_.name);
    if (record.playerName.empty()) {
        warn("名前入力エラー", "名前は省略出来ません");
        return std::nullopt;
    }
    const auto handicap = ParseHandicapText(boxes_.handicap);
    if (!handicap) {
        warn("ハンデ入力エラー", "数値を入力してください");
        return std::nullopt;
    }
    if (*handicap < 0 || *handicap > kHandicapMax) {
        warn("ハンデ入力エラー", "ハンデは0～1000までです");
        return std::nullopt;
    }
    record.handicap = static_cast<std::int16_t>(*handicap);
    record.faceFile = TrimSpaces(boxes_.face);
    // A record longer than its slot would run into the next player's slot.
    if (!FitsPlayerSlot(record)) {
        warn(errorTitle, "顔ファイルのパスが長すぎます");
        return std::nullopt;
    }
    return record;
}

bool PlayerDialogModel::write(int slot, const PlayerRecord& record, const std::string& errorTitle) {
    if (!WritePlayerSlot(roster_.path(), slot, record)) {
        warn(errorTitle, "プレーヤーファイルに書き込めませんでした");
        return false;
    }
    return true;
}

PlayerDialogOutcome PlayerDialogModel::registerPlayer() {
    auto record = recordFromBoxes(kRegisterTitle);
    if (!record)
        return {};
    switch (RegisterInFreeSlot(roster_.path(), *record)) {
        case RegisterResult::Registered:
            break;
        case RegisterResult::Full:
            warn(kRegisterTitle, "これ以上登録できません");
            return {};
        case RegisterResult::FileError:
            warn(kRegisterTitle, "プレーヤーファイルに書き込めませんでした");
            return {};
    }
    // The list is reloaded from the file and the selection is dropped; the boxes keep their text.
    selection_.reset();
    roster_.load();
    return {true, false};
}

PlayerDialogOutcome PlayerDialogModel::change() {
    // After 登録 or 削除 the selection is gone but the buttons stay enabled, so the not-selected
    // warning below is what the user sees next.
    if (!changeDeleteEnabled_)
        return {};
    if (!selection_) {
        warn(kChangeTitle, kNotSelected);
        return {};
    }
    auto fromBoxes = recordFromBoxes(kChangeTitle);
    if (!fromBoxes)
        return {};
    if (prompter_.ask({"変更の確認 ", "変更しますか", MessageIcon::Question, MessageButtons::YesNo}) !=
        MessageAnswer::Yes)
        return {};

    const int position = *selection_;
    // This is a copy and not a reference, because roster_.load below replaces the table.
    const StoredPlayer stored = roster_.table()[static_cast<std::size_t>(position)];
    PlayerRecord changed = stored.record;
    changed.slotMark = kSlotUsed;
    changed.faceFile = fromBoxes->faceFile;
    changed.handicap = fromBoxes->handicap;
    changed.playerName = fromBoxes->playerName;
    // The record goes back to the slot it was read from (its code names that slot in any
    // file this program wrote).
    if (!write(stored.slot, changed, kChangeTitle))
        return {};
    roster_.load();
    selection_.reset();
    // If the row still exists, selecting it again refills the label and boxes from the reloaded
    // table, showing the stored (trimmed) text.
    select(position);

    PlayerDialogOutcome outcome{true, false};
    // The current player is matched by code. When it is the one just edited, it takes the new
    // record so the main window shows the new name and handicap.
    if (roster_.current().playerCode == changed.playerCode) {
        roster_.setCurrent(changed);
        outcome.currentChanged = true;
    }
    return outcome;
}

PlayerDialogOutcome PlayerDialogModel::remove() {
    if (!changeDeleteEnabled_)
        return {};
    if (!selection_) {
        warn(kDeleteTitle, kNotSelected);
        return {};
    }
    if (prompter_.ask({"削除の確認", "削除しますか", MessageIcon::Question, MessageButtons::YesNo}) !=
        MessageAnswer::Yes)
        return {};

    const StoredPlayer stored = roster_.table()[static_cast<std::size_t>(*selection_)];
    PlayerRecord freed = stored.record;
    // Deleting only marks the slot free; the old record's other bytes stay in the file, and
    // FirstFreePlayerSlot can hand the slot to the next registration.
    freed.slotMark = kSlotFree;
    if (!write(stored.slot, freed, kDeleteTitle))
        return {};
    roster_.load();
    selection_.reset();

    PlayerDialogOutcome outcome{true, false};
    // Deleting the current player makes the visitor current.
    if (roster_.current().playerCode == stored.record.playerCode) {
        roster_.makeVisitorCurrent();
        outcome.currentChanged = true;
    }
    return outcome;
}

}  // namespace zephron::players
