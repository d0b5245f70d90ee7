// frmFileMarge: the base file, the files to merge into it, and ＯＫ that runs the merge. The
// rules are those of FileMergeModel.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "players/model/file_merge_model.h"

namespace zephron::players {

class FileMergeWindow final : public QDialog {
    Q_OBJECT
  public:
    // `helpFolder`: where the model's help topic (33 or 62) is found.
    explicit FileMergeWindow(FileMergeModel& model, const QString& helpFolder = {},
                             QWidget* parent = nullptr);

    QLabel* baseLabel() const { return lblMotoFile_; }
    QListWidget* list() const { return lstMargeFile_; }
    QPushButton* deleteButton() const { return delete_; }

  private:
    void refill();

    FileMergeModel& model_;
    QLabel* lblMotoFile_ = nullptr;
    QListWidget* lstMargeFile_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace zephron::players
