// frmPlayer "プレイヤー登録": the roster with its boxes and the buttons 登録, 変更, 削除 and the
// face file choice. The rules are those of PlayerDialogModel.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "players/model/player_dialog_model.h"

namespace zephron::players {

class PlayerWindow final : public QDialog {
    Q_OBJECT
  public:
    // `currentChanged` refreshes the main window's player; `programFolder` holds "bmp".
    // `helpPage`: the page "ヘルプ" opens (topic 19).
    PlayerWindow(PlayerDialogModel& model, QString programFolder, std::function<void()> currentChanged,
                 QWidget* parent = nullptr, const QString& helpPage = {});

    QListWidget* list() const { return lstPlayer_; }
    QLineEdit* nameBox() const { return txtName_; }
    QLineEdit* faceBox() const { return txtFace_; }
    QLineEdit* handicapBox() const { return txtHandy_; }
    QPushButton* button(const char* objectName) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refill(std::optional<int> select);
    void showSelection();
    void takeBoxes();
    void after(const PlayerDialogOutcome& outcome, std::optional<int> select);

    PlayerDialogModel& model_;
    QString programFolder_;
    std::function<void()> currentChanged_;
    QListWidget* lstPlayer_ = nullptr;
    QLabel* lblPlayerCode_ = nullptr;
    QLabel* imgFace_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtFace_ = nullptr;
    QLineEdit* txtHandy_ = nullptr;
};

// Shows a face picture scaled into `label`; false (and the label empty) when it cannot be loaded.
bool ShowFace(QLabel* label, const std::string& path);

}  // namespace zephron::players
