// The pennant's list dialogs: the skipped games (frmLSkip), the results list (frmEndGame) and
// one match's result table (frmLKekka). Their lines come from the model ready to show.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "pennant/model/pennant_session.h"
#include "pennant/model/results_list.h"

namespace zephron::pennant {

// A list of fixed-pitch lines under a header line, and one button that acts on the chosen line
// with the caption "第" + match number + `verb` ("第---" + verb while none is chosen).
class LineListDialog : public QDialog {
    Q_OBJECT
  public:
    LineListDialog(const QString& title, const QString& header, const QString& verb, QWidget* parent);

    QListWidget* list() const { return list_; }
    QPushButton* actButton() const { return act_; }
    QPushButton* backButton() const { return back_; }
    // The line chosen when the dialog was accepted.
    int chosenLine() const { return chosen_; }

  protected:
    void addLine(const std::string& text, int matchNumber);

  private:
    void choose(int line);
    QListWidget* list_ = nullptr;
    QPushButton* act_ = nullptr;
    QPushButton* back_ = nullptr;
    QString verb_;
    std::vector<int> matches_;
    int chosen_ = -1;
};

// frmLSkip "スキップされた試合の選択".
class SkipWindow final : public LineListDialog {
    Q_OBJECT
  public:
    SkipWindow(const std::vector<SkippedGame>& games, QWidget* parent = nullptr);
    std::optional<int> chosenMatch() const;

  private:
    std::vector<SkippedGame> games_;
};

// frmEndGame "試合結果の表示".
class EndGameWindow final : public LineListDialog {
    Q_OBJECT
  public:
    EndGameWindow(const std::vector<ResultLine>& lines, QWidget* parent = nullptr);
    std::optional<ResultLine> chosenResult() const;

  private:
    std::vector<ResultLine> lines_;
};

// frmLKekka "試合結果": the match's entries in batting order.
class KekkaWindow final : public QDialog {
    Q_OBJECT
  public:
    KekkaWindow(int matchNumber, const std::vector<PennantEntry>& entries, const PlayerDirectory& players,
                QWidget* parent = nullptr);
    QLabel* cell(int row, int column) const;  // column 0 name … 6 空
    QLabel* title() const { return title_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::vector<std::vector<QLabel*>> cells_;
    QLabel* title_ = nullptr;
    bool closing_ = false;
};

}  // namespace zephron::pennant
