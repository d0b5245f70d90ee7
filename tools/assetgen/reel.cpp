/*
 * Draws the level lottery reel's cards on a Canvas. Every card starts from the same rounded,
 * vertically shaded frame that Card draws, and all text goes through OutlinedText, which centres a
 * glyph path on a point and strokes it before filling it. ReelBlank shows a ball with a question
 * mark. ReelLevel shows a level plate and the level number: coloured by LevelHue for a level in
 * use, or grey with a dashed edge and a strike line for one left out.
 */
#include "reel.h"

#include <QFont>
#include <QPainterPath>

#include "paint_kit.h"

namespace assetgen {
namespace {

const QColor kInk(0x22, 0x22, 0x33);
// Inset by 3.5 so that the 2.4-wide edge pen, centred on the border, stays inside the 100 × 100
// picture, reaching from 2.3 to 97.7.
const QRectF kCard(3.5, 3.5, 93, 93);

// Outlined text centred on `centre`.
void OutlinedText(QPainter& p, const QString& text, int pixelSize, QPointF centre, QColor fill, QColor edge,
                  double edgeWidth) {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    // The text is laid out at the origin, then moved so that its bounding box's centre lands on
    // centre; a box centred at (20, -8) with centre (50, 64) moves by (30, 72).
    path.translate(centre.x() - box.center().x(), centre.y() - box.center().y());
    p.setPen(QPen(edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The fill goes on after the stroke and covers the stroke's inner half, so only the outer half
    // of edgeWidth shows around the letters.
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Easy levels are cool, hard ones hot: sky blue at 1 through green and gold to crimson at 10.
QColor LevelHue(int level) {
    const int hues[] = {195, 175, 140, 95, 60, 45, 30, 15, 0, 340};
    // Level 1 takes index 0 (hue 195) and level 10 takes index 9 (hue 340); the modulo wraps 11
    // back to level 1's hue.
    return QColor::fromHsv(hues[(level - 1) % 10], 170, 245);
}

void Card(QPainter& p, QColor top, QColor bottom, QColor edge, bool dashed) {
    QLinearGradient g(0, kCard.top(), 0, kCard.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPen pen(edge, 2.4, dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(g);
    p.drawRoundedRect(kCard, 9, 9);
}

}  // namespace

QImage ReelBlank(int scale) {
    Canvas canvas(kReelSide, kReelSide, scale);
    QPainter& p = canvas.p();
    Card(p, QColor(0x34, 0x44, 0x7A), QColor(0x18, 0x20, 0x40), QColor(0x8C, 0x9C, 0xD0), false);
    // A ball with its seams, and the question the reel is about to answer.
    p.setPen(QPen(kInk, 2.0));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 50), 27, 27);
    p.setPen(QPen(QColor(0xE0, 0x28, 0x28), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, and each seam is a 110° arc. The left seam runs from
    // −55° to 55° on the right side of its box, and the right seam runs from 125° to 235° on the
    // left side of its box, so both bow towards the ball's centre.
    p.drawArc(QRectF(10, 30, 30, 40), -55 * 16, 110 * 16);
    p.drawArc(QRectF(60, 30, 30, 40), 125 * 16, 110 * 16);
    OutlinedText(p, QStringLiteral("？"), 34, QPointF(50, 51), QColor(0x34, 0x44, 0x7A), Qt::white, 3.0);
    return canvas.finish();
}

QImage ReelLevel(int level, bool inUse, int scale) {
    Canvas canvas(kReelSide, kReelSide, scale);
    QPainter& p = canvas.p();
    const QColor hue = LevelHue(level);
    if (inUse)
        Card(p, hue.lighter(135), hue, kInk, false);
    else
        Card(p, QColor(0x70, 0x70, 0x78), QColor(0x48, 0x48, 0x50), QColor(0x90, 0x90, 0x98), true);

    // The plate with "レベル" across the top.
    QPainterPath plate;
    plate.addRoundedRect(QRectF(14, 10, 72, 20), 6, 6);
    p.setPen(QPen(inUse ? kInk : QColor(0x88, 0x88, 0x90), 1.6));
    p.setBrush(inUse ? QColor(0xFF, 0xFF, 0xFF, 235) : QColor(0x5C, 0x5C, 0x64));
    p.drawPath(plate);
    OutlinedText(p, QStringLiteral("レベル"), 14, QPointF(50, 20.5), inUse ? kInk : QColor(0x98, 0x98, 0xA0),
                 inUse ? Qt::white : QColor(0x5C, 0x5C, 0x64), 0.5);

    // The number, large.
    const QString number = QString::number(level);
    // The two-digit 10 gets a smaller size than the single digits.
    const int size = level == 10 ? 50 : 60;
    if (inUse) {
        // A soft shadow: the same number offset 1.5 down and to the right, with a fully
        // transparent edge so that only the 60-alpha fill shows.
        OutlinedText(p, number, size, QPointF(51.5, 65.5), QColor(0, 0, 0, 60), QColor(0, 0, 0, 0), 0.1);
        OutlinedText(p, number, size, QPointF(50, 64), Qt::white, kInk, 5.0);
    } else {
        OutlinedText(p, number, size, QPointF(50, 64), QColor(0x88, 0x88, 0x90), QColor(0x3A, 0x3A, 0x42),
                     4.0);
        // A level the pennant leaves out: struck through.
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB8, 200), 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 86), QPointF(78, 40));
    }
    return canvas.finish();
}

}  // namespace assetgen
