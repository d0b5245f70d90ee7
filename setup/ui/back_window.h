// frmBack: the maximised teal background with the installer title and the script's two lines.
#pragma once

#include <QLabel>
#include <QWidget>

namespace zephron::setup {

class BackWindow : public QWidget {
    Q_OBJECT
  public:
    explicit BackWindow(QWidget* parent = nullptr);
    void SetTitle(const QString& title);
    void SetTitleLines(const QString& line1, const QString& line2);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceLabels();

    QLabel* lblBackTitle1_;
    QLabel* lblBackTitle2_;
    QLabel* lblPrgTitle1_;
    QLabel* lblPrgTitle2_;
};

}  // namespace zephron::setup
