// frmPitchEditor (ピッチャーエディター): renders a PitchEditor. The name box, the 22 percentage
// boxes of the three tables, the consumed and remaining points, the four warnings, 新規作成,
// ヘルプ and the ファイル menu; what is typed and chosen goes to the model.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "pitchers/model/pitch_editor.h"

namespace zephron::pitchers {

class PitchEditorWindow final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 89;

    // `closed` runs as the window closes (the main window comes back then).
    PitchEditorWindow(PitchEditor& model, const QString& helpPage, std::function<void()> closed,
                      QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return txtName_; }
    QLineEdit* percentBox(PitchTable table, int row) const { return boxes_[static_cast<int>(table)][row]; }
    QLabel* remainingLabel() const { return lblPowerKei_; }
    QLabel* warningLabel(int n) const { return warnings_[n]; }  // 0-2 the tables, 3 the power
    QAction* saveAsAction() const { return mnuSave_; }
    QAction* overwriteAction() const { return mnuSaveUwa_; }
    QAction* openAction() const { return mnuOpen_; }
    QPushButton* clearButton() const { return cmdShinki_; }

    // Brings every label, warning and menu up to the model's state.
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildTable(PitchTable table, int left, int top);
    void commitBox(QLineEdit* box);
    void openFile();
    void saveAs();

    PitchEditor& model_;
    QString helpPage_;
    std::function<void()> closed_;
    QWidget* form_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    std::array<std::array<QLineEdit*, 10>, 3> boxes_{};
    std::array<std::array<QLabel*, 10>, 3> consumed_{};
    std::array<QLabel*, 3> percentTotal_{};
    std::array<QLabel*, 3> consumedTotal_{};
    std::array<QLabel*, 4> warnings_{};
    QLabel* lblPowerKei_ = nullptr;
    QPushButton* cmdShinki_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuSave_ = nullptr;
    QAction* mnuSaveUwa_ = nullptr;
    QAction* mnuEnd_ = nullptr;
};

}  // namespace zephron::pitchers
