// The handicap dialog of a finished pennant (frmHandy) without its window: each participant's
// average runs batted in less the handicap, the proposed new handicaps, the checks of the boxes
// and the writing of the player file.
#pragma once

#include <string>
#include <vector>

#include "core/ports.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

struct HandicapRow {
    int code = 0;
    std::string name;
    int currentHandicap = 0;  // 現ﾊﾝﾃﾞ
    int averageRuns = 0;      // 平均打点: round-half-up(runs batted in ÷ matchCount) − handicap
    std::string newHandicap;  // 変更後ﾊﾝﾃﾞ, as typed
};

class HandicapModel {
  public:
    // `standings` of the pennant (any order: rows follow the roster); handicaps from `players`.
    HandicapModel(const Standings& standings, int matchCount, const PlayerDirectory& players,
                  core::Prompter& prompter);

    const std::vector<HandicapRow>& rows() const { return rows_; }
    // Typing into a box: digits and Backspace only; a fifth digit only over a selection.
    bool acceptsKey(int row, char key, int selectedLength) const;
    void setText(int row, const std::string& text);
    // Leaving a box: a text that is no number is reset to "0"; both errors keep the focus there
    // (false).
    bool leaveBox(int row);
    // "ハンデ変更": asks, writes the handicaps into the player file and says so. True when the
    // dialog closes (written). Every box is checked first; nothing is written while one is wrong.
    bool change(const std::string& playerFilePath);

  private:
    std::vector<HandicapRow> rows_;
    core::Prompter& prompter_;
};

// round-half-up as the dialog computes it: the largest integer not above x + 0.5.
int RoundHalfUp(double x);

}  // namespace zephron::pennant
