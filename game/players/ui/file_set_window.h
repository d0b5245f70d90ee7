// frmFileSet "ファイルの設定": where the ranking, all-time ranking and player files lie; and the
// way the loaders reach it in a forced mode when a file is missing.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "players/model/file_set_model.h"

namespace zephron::players {

class FileSetWindow final : public QDialog {
    Q_OBJECT
  public:
    // `helpPage`: the page "ヘルプ" opens (topic 20).
    explicit FileSetWindow(FileSetModel& model, const QString& helpPage = {}, QWidget* parent = nullptr);

    QLabel* pathLabel(DataFile file) const { return labels_[static_cast<std::size_t>(file)]; }
    QPushButton* chooseButton(DataFile file) const { return buttons_[static_cast<std::size_t>(file)]; }
    QPushButton* cancelButton() const { return cancel_; }

  public slots:
    // Esc is Cancel, and only while Cancel can be used.
    void reject() override;

  private:
    FileSetModel& model_;
    std::array<QLabel*, 3> labels_{};
    std::array<QPushButton*, 3> buttons_{};
    QPushButton* cancel_ = nullptr;
};

// A missing file opens the dialog in its forced mode over `parent`.
class QtFileSetOpener final : public FileSetOpener {
  public:
    QtFileSetOpener(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr,
                    QString helpPage = {})
        : settings_(settings), prompter_(prompter), parent_(parent), helpPage_(std::move(helpPage)) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    bool openForced(FileSetMode mode) override;

  private:
    core::Settings& settings_;
    core::Prompter& prompter_;
    QWidget* parent_;
    QString helpPage_;
};

}  // namespace zephron::players
