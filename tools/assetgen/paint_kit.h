// Drawing helpers shared by the picture makers: a canvas in logical pixels drawn at any
// scale, outlined limbs, and the colours of the three play-field backgrounds.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <memory>

namespace assetgen {

// The play field's backgrounds: 1 水色 (_blu), 2 黒 (_blk), 3 白 (_wht).
struct Backdrop {
    QString suffix;
    QColor field;   // the play field colour, for previews
    QColor ink;     // outlines
    QColor shadow;  // the figure's shadow on the ground
    bool halo;      // a light rim so that dark parts stay visible on black
};

const Backdrop& BackdropFor(int background);  // 1, 2 or 3

// A transparent picture of `width` × `height` logical pixels drawn at `scale` device pixels each.
class Canvas {
  public:
    Canvas(int width, int height, int scale);
    QPainter& p() { return *painter_; }
    // Ends painting and gives the picture.
    QImage finish();

  private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

// A limb from `a` to `b`: a rounded stroke of `width` with an outline of `ink`.
void Limb(QPainter& p, QPointF a, QPointF b, double width, QColor fill, QColor ink);
void Limb(QPainter& p, QPointF a, QPointF b, QPointF c, double width, QColor fill, QColor ink);
// A filled, outlined ellipse around `centre`.
void Blob(QPainter& p, QPointF centre, double rx, double ry, QColor fill, QColor ink, double inkWidth = 1.2);
// Adds a soft light rim around everything drawn so far (for the dark background).
QImage WithHalo(const QImage& figure, int scale, QColor rim);

}  // namespace assetgen
