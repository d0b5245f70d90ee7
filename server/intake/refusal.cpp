/*
 * Turns each refusal into the sentence the player reads and the HTTP status the answer page
 * carries. Both functions are plain switches over the enum, so a new Refusal needs its own case in
 * RefusalText, while RefusalStatus sends it to 400 through its default.
 */
#include "refusal.h"

namespace zephron::server {

const char* RefusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "";
        case Refusal::BadQuery:
            return "応募の呼び出し方が正しくありません（userid・level・serial をご確認ください）";
        case Refusal::BadUserId:
            return "ユーザＩＤが正しくありません（半角英数字6文字）";
        case Refusal::BadLevel:
            return "レベルが正しくありません（1～10）";
        case Refusal::BadSerial:
            return "応募番号が正しくありません（1000～9999）";
        case Refusal::SerialUsed:
            return "この応募番号はすでに登録されています";
        case Refusal::FilesMissing:
            return "応募データが届いていません。もう一度ランキングに応募してください";
        case Refusal::ReplaySize:
            return "リプレイデータの大きさが正しくありません";
        case Refusal::SummaryFormat:
            return "応募データの書式が正しくありません";
        case Refusal::SummaryText:
            return "名前または一言に使えない文字が含まれています";
        case Refusal::NameTooLong:
            return "名前は10バイト以内にしてください";
        case Refusal::MessageTooLong:
            return "一言は40バイト以内にしてください";
        case Refusal::SummaryDisagrees:
            return "応募データとリプレイデータが一致しません";
        case Refusal::ReplayInvalid:
            return "リプレイデータが正しくありません";
        case Refusal::ScoreMismatch:
            return "リプレイデータの得点が正しくありません";
        case Refusal::LevelMismatch:
            return "リプレイデータのレベルが応募したレベルと違います";
        case Refusal::StampMismatch:
            return "リプレイデータのユーザＩＤが応募したユーザＩＤと違います";
        case Refusal::SameGame:
            return "このゲームはすでにランキングに登録されています";
        case Refusal::Unavailable:
            return "ただいまランキングに登録できません。しばらくしてからもう一度応募してください";
    }
    // Reached only by a value outside the enum's named cases, which then reads as an empty
    // sentence.
    return "";
}

int RefusalStatus(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return 200;
        // Both mean the serial or the game is already stored, so they share 409.
        case Refusal::SerialUsed:
        case Refusal::SameGame:
            return 409;
        case Refusal::FilesMissing:
            return 404;
        case Refusal::Unavailable:
            return 503;
        // Every malformed or disagreeing submission, from the query to the replay's stamp, is
        // answered with 400.
        default:
            return 400;
    }
}

}  // namespace zephron::server
