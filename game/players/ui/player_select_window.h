// frmPlayer_Sel "プレイヤー選択": the roster; the chosen player becomes the current player.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <functional>

#include "players/model/player_select_model.h"

namespace zephron::players {

class PlayerSelectWindow final : public QDialog {
    Q_OBJECT
  public:
    // `chosen` shows the outcome on the main window.
    PlayerSelectWindow(PlayerSelectModel& model, std::function<void(const PlayerSelectOutcome&)> chosen,
                       const PlayerRoster& roster, QWidget* parent = nullptr);

    QListWidget* list() const { return lstPlayer_; }
    // 選択 (a double click does the same).
    void choose();

  private:
    PlayerSelectModel& model_;
    std::function<void(const PlayerSelectOutcome&)> chosen_;
    const PlayerRoster& roster_;
    QListWidget* lstPlayer_ = nullptr;
    QLabel* imgFace_ = nullptr;
};

}  // namespace zephron::players
