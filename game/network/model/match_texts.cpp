/*
 * Builds the message boxes and fixed texts the network match shows, each returned by value as a
 * fresh core::Message, WaitText or string, with nothing shared between calls. The local box helper
 * fills in the title, the text, the icon, a single OK button and the system-modal flag. The info
 * and error helpers wrap it with their icon and keep the box system-modal. Transport, storage and
 * handicap boxes call box directly with systemModal false, and ConfirmDeleteBox builds its own
 * message with Yes and No buttons.
 */
#include "network/model/match_texts.h"

namespace zephron::network {
namespace {

// Every box made here has only an OK button; systemModal defaults to true, so only callers that
// pass false get a box that is not system-modal.
core::Message box(const char* title, std::string text, core::MessageIcon icon, bool systemModal = true) {
    core::Message m;
    m.title = title;
    m.text = std::move(text);
    m.icon = icon;
    m.buttons = core::MessageButtons::Ok;
    m.systemModal = systemModal;
    return m;
}

core::Message info(const char* title, const char* text) {
    return box(title, text, core::MessageIcon::Information);
}

core::Message error(const char* title, const char* text) {
    return box(title, text, core::MessageIcon::Error);
}

}  // namespace

core::Message RequestAcceptedBox() {
    return info("対戦申し込み結果", "対戦が受け入れられました");
}
core::Message RequestDeclinedBox() {
    return info("対戦申し込み結果", "対戦を断られました");
}
core::Message ConditionsAcceptedBox() {
    return info("対戦条件が受け入れられました", "対戦を始めます");
}
core::Message ConditionsRefusedBox() {
    return info("対戦条件が受け入れられませんでした", "再度条件を設定して下さい");
}
core::Message MatchStoppedBox() {
    return info("対戦の中断", "相手が対戦を中断しました");
}

// The port number is written into the second line as given; for port 5000 and an empty reason, the
// text is just the three fixed lines.
core::Message PortUnavailableBox(int port, const std::string& reason) {
    std::string text = "対戦の受け付けを開始できませんでした。\nポート" + std::to_string(port) +
                       "を使えません。ほかのプログラムが使っている可能性があります。";
    // The reason gets its own parenthesised line only when it is non-empty, so an empty reason
    // adds no blank "()" line.
    if (!reason.empty())
        text += "\n(" + reason + ")";
    text += "\n対戦の受け付けはオフになります。";
    // Like the other transport and storage failures, this box passes false, so it is not
    // system-modal.
    return box("通信エラー", text, core::MessageIcon::Error, false);
}
core::Message SendFailedBox() {
    return box("通信エラー", "相手にデータを送れませんでした。", core::MessageIcon::Error, false);
}
core::Message MatchRecordNotSavedBox() {
    return box("対戦の記録",
               "対戦の記録を保存できませんでした（TAISEN.DAT）\n前の対戦の記録はそのまま残ります",
               core::MessageIcon::Error, false);
}
core::Message AcceptingNotStoredBox() {
    return box("対戦受付", "対戦受付の設定を保存できませんでした\n次回の起動時は前の設定のままになります",
               core::MessageIcon::Error, false);
}

core::Message NameErrorBox() {
    return error("名前エラー", "名前を正しく入力してください");
}
core::Message AddressNotNumberBox() {
    return error("ＩＰアドレスエラー", "ＩＰアドレスは数値しか使用できません");
}
core::Message AddressRangeBox() {
    return error("ＩＰアドレスエラー", "ＩＰアドレスの値は０～２５５です");
}
core::Message OwnAddressBox() {
    return error("ＩＰアドレスエラー", "自分のＰＣのＩＰアドレスは設定できません");
}
core::Message DuplicateAddressBox() {
    return error("ＩＰアドレスエラー", "ＩＰアドレスが重複しています");
}
core::Message NothingToDeleteBox() {
    return error("削除エラー", "削除するデータが選択されていません");
}
// This box does not go through box, so systemModal keeps the core::Message default rather than the
// true that info and error boxes get.
core::Message ConfirmDeleteBox(int count) {
    core::Message m;
    m.title = "削除の確認";
    // The count is written as given; 3 gives "3件のデータを削除します。よろしいですか？".
    m.text = std::to_string(count) + "件のデータを削除します。よろしいですか？";
    m.icon = core::MessageIcon::Question;
    m.buttons = core::MessageButtons::YesNo;
    return m;
}
core::Message NoSearchTargetBox() {
    return error("通信エラー", "問い合わせ先が選択されていません");
}
core::Message NoOpponentChosenBox() {
    return error("対戦相手選択エラー", "対戦相手が選択されていません");
}

// The handicap boxes use the warning icon rather than error, and they are not system-modal.
core::Message HandicapRangeBox() {
    return box("入力エラー", "設定できるハンデは0～1000の範囲です", core::MessageIcon::Warning, false);
}
core::Message HandicapNotNumberBox() {
    return box("入力エラー", "数値を入力してください", core::MessageIcon::Warning, false);
}

WaitText WaitForConditionsText() {
    return {"相手が対戦条件を決めるまで", "しばらくお待ち下さい"};
}
WaitText WaitForConfirmationText() {
    return {"相手に対戦条件を確認しています", "しばらくお待ち下さい"};
}

// The seconds are written as given, so 15 gives "残り15秒で自動的に断ります", and 0 or a negative number
// appears unchanged.
std::string CountdownText(int seconds) {
    return "残り" + std::to_string(seconds) + "秒で自動的に断ります";
}

}  // namespace zephron::network
