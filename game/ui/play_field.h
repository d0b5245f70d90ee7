// Picture1, the play field: pitcher, batter, balls, clones, batted-ball dots, the comment with
// its balloon and face, the serious sign, the pitcher's name and the training zoom panel
// Picture2 — all drawn from the view state in twips through one scale transform.
#pragma once

#include <QWidget>

#include "core/view_state.h"
#include "ui/picture_book.h"

namespace zephron::ui {

class PlayField final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 9470;
    static constexpr int kHeight = 2895;

    PlayField(const core::ViewState& view, PictureBook& pictures, QWidget* parent = nullptr);

    // Background 1 水色, 2 黒, 3 白.
    void setBackground(int background);
    int background() const { return background_; }
    // The current player's face shown on the batter (imgFace2(0)); null hides it.
    void setPlayerFace(const QPixmap& face);

    QColor backgroundColour() const;
    QColor commentColour() const;  // black on 水色 and 白, white on 黒
    int balloonPicture() const { return background_ == 2 ? 1 : 0; }
    // Picture2's place on the field, in twips, and whether a field point lies on it.
    static QRect zoomPanelRect() { return QRect(7500, 2460, 1900, 375); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void drawPitcher(QPainter& p);
    void drawBatter(QPainter& p);
    void drawComment(QPainter& p);
    void drawBalls(QPainter& p);
    void drawZoomPanel(QPainter& p);
    static void drawPicture(QPainter& p, const QRect& twips, const QPixmap& picture);
    void drawText(QPainter& p, const QRect& twips, const QString& text, const QColor& colour,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

    const core::ViewState& view_;
    PictureBook& pictures_;
    int background_ = 1;
    QPixmap playerFace_;
};

}  // namespace zephron::ui
