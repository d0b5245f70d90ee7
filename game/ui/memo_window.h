// frmMemo (メモの表示): a note pad kept in "memo.txt" in the program folder.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace zephron::ui {

class MemoWindow final : public QWidget {
    Q_OBJECT
  public:
    MemoWindow(QString memoFile, QWidget* parent = nullptr);

    // Shows the window with the memo file read into it.
    void open();
    void MemoFile_Read();
    void MemoFile_Write();

    QPlainTextEdit* text() const { return txtMemo_; }

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString file_;
    QPlainTextEdit* txtMemo_ = nullptr;
};

}  // namespace zephron::ui
