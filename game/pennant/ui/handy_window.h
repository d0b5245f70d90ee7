// frmHandy: the handicaps proposed at the end of a pennant, edited and written to the player
// file. It renders a HandicapModel and forwards typing, leaving a box and the buttons to it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>

#include "pennant/model/handicap_model.h"

namespace zephron::pennant {

class HandyWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 106;

    HandyWindow(HandicapModel& model, std::string playerFilePath, std::function<void()> openHelp,
                QWidget* parent = nullptr);

    QLineEdit* box(int row) const { return txtHandy2_[static_cast<std::size_t>(row)]; }
    QLabel* averageLabel(int row) const { return lblDaten_[static_cast<std::size_t>(row)]; }
    QPushButton* changeButton() const { return change_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int rowOf(QObject* box) const;

    HandicapModel& model_;
    std::string playerFilePath_;
    std::array<QLineEdit*, 10> txtHandy2_{};
    std::array<QLabel*, 10> lblDaten_{};
    QPushButton* change_ = nullptr;
    bool checking_ = false;
};

}  // namespace zephron::pennant
