// The player registration dialog (frmPlayer) without its window: the list, the three boxes,
// which buttons work, and the checks, questions and file writes of 登録, 変更 and 削除.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "players/model/file_set_model.h"
#include "players/model/player_roster_model.h"

namespace zephron::players {

// The entry boxes as the user left them (UTF-8).
struct PlayerBoxes {
    std::string name;
    std::string face;
    std::string handicap = "0";
};

// What a button did, so the windows know what to show again.
struct PlayerDialogOutcome {
    bool fileWritten = false;     // the table was reloaded: refill the list
    bool currentChanged = false;  // the main window's name, handicap and faces show the new current player
};

// The handicap box as a number: blanks around an optionally signed integer; nullopt otherwise.
std::optional<long> ParseHandicapText(const std::string& text);

class PlayerDialogModel {
  public:
    PlayerDialogModel(PlayerRoster& roster, core::Prompter& prompter);

    // The dialog opens: the table is loaded and listed. False when no player file could be had.
    bool open();

    std::vector<std::string> listItems() const { return roster_.names(); }
    std::optional<int> selection() const { return selection_; }
    // A click on a list entry: its code, name, face and handicap fill the label and the boxes.
    void select(int position);
    PlayerBoxes& boxes() { return boxes_; }
    const PlayerBoxes& boxes() const { return boxes_; }
    // lblPlayerCode: the code of the entry last clicked.
    const std::string& codeLabel() const { return codeLabel_; }
    // 変更 and 削除 work once an entry other than the first (the visitor) has been clicked.
    bool changeAndDeleteEnabled() const { return changeDeleteEnabled_; }

    PlayerDialogOutcome registerPlayer();  // 登録
    PlayerDialogOutcome change();          // 変更
    PlayerDialogOutcome remove();          // 削除

    // The open dialog of "選択" for the face file; the chosen path goes into the face box.
    static FileDialogRequest faceFileDialog(const std::string& programFolder);
    void faceChosen(const std::string& path) { boxes_.face = path; }

  private:
    // The record the boxes describe, or nullopt after showing why they do not.
    std::optional<PlayerRecord> recordFromBoxes(const std::string& errorTitle);
    bool write(int slot, const PlayerRecord& record, const std::string& errorTitle);
    void warn(const std::string& title, const std::string& text);

    PlayerRoster& roster_;
    core::Prompter& prompter_;
    PlayerBoxes boxes_;
    std::optional<int> selection_;
    std::string codeLabel_;
    bool changeDeleteEnabled_ = false;
};

}  // namespace zephron::players
