// The message boxes and fixed texts of the network match.
#pragma once

#include <string>

#include "core/ports.h"

namespace zephron::network {

// The protocol's boxes: system-modal information boxes with one OK button.
core::Message RequestAcceptedBox();     // 対戦が受け入れられました
core::Message RequestDeclinedBox();     // 対戦を断られました
core::Message ConditionsAcceptedBox();  // 対戦を始めます
core::Message ConditionsRefusedBox();   // 再度条件を設定して下さい
core::Message MatchStoppedBox();        // 相手が対戦を中断しました

// Transport failures.
core::Message PortUnavailableBox(int port, const std::string& reason);
core::Message SendFailedBox();
// The accept choice (settings record 30) could not be written: the next start keeps the old one.
core::Message AcceptingNotStoredBox();
// The record of the match just ended ("TAISEN.DAT") could not be saved.
core::Message MatchRecordNotSavedBox();

// Opponent dialog (frmTsushin): error boxes of its checks, in the order they are made.
core::Message NameErrorBox();
core::Message AddressNotNumberBox();
core::Message AddressRangeBox();
core::Message OwnAddressBox();
core::Message DuplicateAddressBox();
core::Message NothingToDeleteBox();
core::Message ConfirmDeleteBox(int count);
core::Message NoSearchTargetBox();
core::Message NoOpponentChosenBox();

// Conditions dialog (frmTaisenJoken2): the handicap boxes.
core::Message HandicapRangeBox();
core::Message HandicapNotNumberBox();

// The two wait texts of frmMsg.
struct WaitText {
    std::string first;
    std::string second;
    bool operator==(const WaitText&) const = default;
};
WaitText WaitForConditionsText();    // the requested side, until the conditions arrive
WaitText WaitForConfirmationText();  // the requesting side, while its conditions are checked

// frmHentou's count-down line: "残り" + seconds + "秒で自動的に断ります".
std::string CountdownText(int seconds);

}  // namespace zephron::network
