/*
 * Shared painting helpers for the figures: a backdrop lookup, a Canvas that owns an image and a
 * painter scaled so callers draw in logical pixels, outlined strokes and ellipses, and a halo
 * pass. Callers build a Canvas, draw with Limb and Blob on its painter, then call finish() to end
 * painting and take the image, optionally passing it through WithHalo. The painter is still active
 * until finish() runs, so the image should only be taken through finish().
 */
#include "paint_kit.h"

namespace assetgen {

// Backgrounds 2 and 3 select blk and wht, and any other value, such as 0 or 7, falls back to blu.
// The statics are built once, so the returned references stay valid. Only blk requests a halo.
const Backdrop& BackdropFor(int background) {
    static const Backdrop kBlu{"blu", QColor(0x80, 0xFF, 0xFF), QColor(0x22, 0x22, 0x33),
                               QColor(0x40, 0xC8, 0xD0, 150), false};
    static const Backdrop kBlk{"blk", QColor(0, 0, 0), QColor(0x22, 0x22, 0x33),
                               QColor(0x70, 0x70, 0x80, 150), true};
    static const Backdrop kWht{"wht", QColor(0xFF, 0xFF, 0xFF), QColor(0x22, 0x22, 0x33),
                               QColor(0xB8, 0xB8, 0xC0, 150), false};
    switch (background) {
        case 2:
            return kBlk;
        case 3:
            return kWht;
        default:
            return kBlu;
    }
}

Canvas::Canvas(int width, int height, int scale)
    : image_(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied) {
    image_.fill(Qt::transparent);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
    painter_->scale(scale, scale);
}

QImage Canvas::finish() {
    // Destroying the painter ends painting on image_ before the image is returned.
    painter_.reset();
    return image_;
}

void Limb(QPainter& p, QPointF a, QPointF b, double width, QColor fill, QColor ink) {
    p.setBrush(Qt::NoBrush);
    // The ink stroke is 2.2 wider than the fill stroke drawn on top of it, leaving a 1.1 outline
    // on each side. For example, width 7 gives an ink stroke of 9.2.
    p.setPen(QPen(ink, width + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

void Limb(QPainter& p, QPointF a, QPointF b, QPointF c, double width, QColor fill, QColor ink) {
    const QPointF pts[3] = {a, b, c};
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, width + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts, 3);
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts, 3);
}

void Blob(QPainter& p, QPointF centre, double rx, double ry, QColor fill, QColor ink, double inkWidth) {
    // An inkWidth of zero or less draws no outline.
    p.setPen(inkWidth > 0 ? QPen(ink, inkWidth) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawEllipse(centre, rx, ry);
}

QImage WithHalo(const QImage& figure, int scale, QColor rim) {
    // The silhouette in the rim colour, stamped around the figure, then the figure on top.
    QImage silhouette = figure;
    {
        QPainter s(&silhouette);
        // SourceIn keeps each pixel's alpha but replaces its colour with rim, giving a flat
        // silhouette.
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(silhouette.rect(), rim);
    }
    QImage out(figure.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const int r = scale;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // The silhouette is stamped at every offset inside a disc of radius scale, and the +1
            // admits near-edge offsets. At r=2, offset (2,1) passes (5 ≤ 5) while (2,2) does not
            // (8 > 5).
            if (dx * dx + dy * dy <= r * r + 1) {
                p.drawImage(dx, dy, silhouette);
            }
        }
    }
    p.drawImage(0, 0, figure);
    p.end();
    return out;
}

}  // namespace assetgen
