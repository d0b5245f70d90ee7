/*
 * Draws the comment balloon, the 本気 sign and the program icon. Balloon and Honki paint on a Canvas
 * in logical pixels at the given scale. Icon paints straight into a size × size image and scales a
 * 64-unit grid to fit. Each one builds its shapes as painter paths, fills them with linear or
 * radial gradients and outlines them.
 */
#include "signs.h"

#include <QFont>
#include <QPainterPath>
#include <QtMath>

#include "paint_kit.h"

namespace assetgen {

QImage Balloon(int n, int scale) {
    // Only n == 1 gives the dark balloon; every other n draws the light one.
    const bool dark = n == 1;
    Canvas canvas(kBalloonWidth, kBalloonHeight, scale);
    QPainter& p = canvas.p();
    // A rounded bubble whose tail points left, at the commentator's mouth.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(24.5, 2.5, 179, 39), 17, 17);
    QPainterPath tail;
    tail.moveTo(28, 19);
    tail.quadTo(16, 26, 3, 31);
    tail.quadTo(18, 32, 31, 29);
    tail.closeSubpath();
    // Uniting bubble and tail gives one outline, with no stroke across the tail's root.
    const QPainterPath shape = bubble.united(tail);

    const QColor fill = dark ? QColor(0x20, 0x2C, 0x50) : QColor(0xFF, 0xFF, 0xFF);
    const QColor edge = dark ? QColor(0xF0, 0xE0, 0x70) : QColor(0x30, 0x30, 0x40);
    p.setPen(Qt::NoPen);
    // The drop shadow is fully transparent for the dark balloon, so only the light balloon shows
    // one.
    p.setBrush(QColor(0, 0, 0, dark ? 0 : 40));
    p.drawPath(shape.translated(1.5, 1.5));
    QLinearGradient g(0, 2, 0, 42);
    g.setColorAt(0, fill);
    g.setColorAt(1, dark ? fill.lighter(130) : QColor(0xF0, 0xF6, 0xFF));
    p.setPen(QPen(edge, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(shape);
    // A little shine in the corner.
    p.setPen(
        QPen(dark ? QColor(255, 255, 255, 70) : QColor(0xC8, 0xDC, 0xF0), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(30, 6, 26, 26), 100 * 16, 60 * 16);
    return canvas.finish();
}

QImage Honki(int scale) {
    Canvas canvas(kHonkiWidth, kHonkiHeight, scale);
    QPainter& p = canvas.p();
    // Flames behind a red plate.
    QPainterPath flames;
    flames.moveTo(2, 17);
    const double tips[][2] = {{3, 1}, {10.5, 0}, {18, 1.5}, {28.5, 0}, {39, 1.5}, {46.5, 0}, {54, 1}};
    double x = 2;
    // Each tip adds two curves: one from the current point up to the tip, with its control at (x +
    // 3, 8), then one down to 4 units right of the tip. From the start (2, 17), the first tip
    // gives a curve to (3, 1) and then one to (7, 8), leaving x at 7.
    for (const auto& t : tips) {
        flames.quadTo(x + 3, 8, t[0], t[1]);
        x = t[0];
        flames.quadTo(x + 2, 6, x + 4, 8);
        x += 4;
    }
    flames.lineTo(55, 17);
    flames.closeSubpath();
    QLinearGradient fire(0, 0, 0, 18);
    fire.setColorAt(0, QColor(0xFF, 0xE0, 0x40));
    fire.setColorAt(1, QColor(0xFF, 0x70, 0x10));
    p.setPen(QPen(QColor(0xC0, 0x40, 0x00), 0.8));
    p.setBrush(fire);
    p.drawPath(flames);

    QPainterPath plate;
    // The plate covers y 7 to 18.5, which hides the flames' bases so that only the tips above it
    // show.
    plate.addRoundedRect(QRectF(1, 7, 55, 11.5), 4, 4);
    QLinearGradient red(0, 7, 0, 18.5);
    red.setColorAt(0, QColor(0xF0, 0x30, 0x30));
    red.setColorAt(1, QColor(0xB0, 0x10, 0x18));
    p.setPen(QPen(QColor(0xFF, 0xE6, 0x60), 1.2));
    p.setBrush(red);
    p.drawPath(plate);

    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("本気"));
    const QRectF box = text.boundingRect();
    // Centres the text on the plate: 28.5 is the plate's horizontal middle (1 + 55 / 2), and 12.9
    // sits just below its vertical middle of 12.75.
    text.translate(28.5 - box.center().x(), 12.9 - box.center().y());
    p.setPen(QPen(QColor(0x50, 0x00, 0x08), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(text);
    return canvas.finish();
}

QImage Icon(int size) {
    // Drawn on a 64-unit grid: a ball flying off a bat on a round sky-blue badge.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is in 64-unit coordinates; for size 32, each unit is half a pixel.
    p.scale(size / 64.0, size / 64.0);
    const QColor ink(0x22, 0x22, 0x33);

    QRadialGradient sky(QPointF(26, 22), 40);
    sky.setColorAt(0, QColor(0xB0, 0xFF, 0xFF));
    sky.setColorAt(1, QColor(0x30, 0xB8, 0xE8));
    p.setPen(QPen(ink, 2.2));
    p.setBrush(sky);
    p.drawEllipse(QPointF(32, 32), 29.5, 29.5);

    // The bat, across the badge.
    p.save();
    p.translate(18, 48);
    p.rotate(-40);
    QPainterPath bat;
    bat.moveTo(-6, -2);
    bat.lineTo(14, -2.2);
    bat.quadTo(26, -5.5, 40, -5.5);
    bat.arcTo(QRectF(35, -5.5, 11, 11), 90, -180);
    bat.quadTo(26, 5.5, 14, 2.2);
    bat.lineTo(-6, 2);
    bat.closeSubpath();
    QLinearGradient wood(0, 0, 44, 0);
    wood.setColorAt(0, QColor(0xC0, 0x80, 0x40));
    wood.setColorAt(1, QColor(0xF6, 0xC8, 0x80));
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(wood);
    p.drawPath(bat);
    p.setBrush(QColor(0x90, 0x58, 0x28));
    p.drawEllipse(QPointF(-6, 0), 3, 3.4);
    p.restore();

    // Speed lines and the ball.
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 24), QPointF(32, 28));
    p.drawLine(QPointF(20, 31), QPointF(31, 33));
    p.drawLine(QPointF(26, 17), QPointF(35, 23));
    p.setPen(QPen(ink, 2.0));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(42, 22), 11, 11);
    p.setPen(QPen(QColor(0xE0, 0x28, 0x28), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(28.5, 14, 11, 16), -60 * 16, 120 * 16);
    p.drawArc(QRectF(44.5, 14, 11, 16), 120 * 16, 120 * 16);
    // end() finishes painting on image before it is handed back.
    p.end();
    return image;
}

}  // namespace assetgen
