/*
 * Draws one of the commentator's face images by looking up an expression row by index and painting
 * on a Canvas built at the face size and the given scale. Ears, head, hair and headset come first,
 * then the brows tilted by the row's value, then the eyes and mouth through two switch-based
 * helpers, then cheeks. Finally the optional extras are added: sweat, tears, sparkles and a vein
 * mark. All coordinates are in the face's own units around a fixed head centre, and later strokes
 * paint over earlier ones, so the drawing order decides what shows.
 */
#include "faces.h"

#include <QPainterPath>
#include <array>

#include "paint_kit.h"

namespace assetgen {
namespace {

// Each value selects one case in Eye, and every eye in the face uses the same kind.
enum class Eyes { Dots, Wide, Happy, Half, Squeezed, Sad };
// Each value selects one case in Mouth; Grin and Laugh share one drawing and differ only in size.
enum class Mouth { Smile, Grin, Shout, Flat, Wavy, Oh, Teeth, Laugh, Frown };

// One row per face: the eye and mouth shapes, the brow tilt, and flags for the extras drawn last.
struct Expression {
    Eyes eyes;
    Mouth mouth;
    double browTilt;  // + inner ends down (cross), - inner ends up (worried)
    bool sweat, vein, sparkle, tears, flushed;
};

// The face index chooses the row; nine rows are listed here.
const std::array<Expression, kFaceCount> kExpressions = {{
    {Eyes::Dots, Mouth::Shout, 3.0, false, false, false, false, false},
    {Eyes::Dots, Mouth::Smile, 0.0, false, false, false, false, false},
    {Eyes::Wide, Mouth::Oh, -1.5, false, false, false, false, false},
    {Eyes::Sad, Mouth::Frown, -3.0, false, false, false, true, false},
    {Eyes::Happy, Mouth::Grin, -1.0, false, false, true, false, false},
    {Eyes::Half, Mouth::Wavy, 0.5, true, false, false, false, false},
    {Eyes::Wide, Mouth::Teeth, 2.5, true, false, false, false, false},
    {Eyes::Dots, Mouth::Shout, 3.5, false, true, false, false, true},
    {Eyes::Squeezed, Mouth::Laugh, -1.0, true, false, false, true, false},
}};

const QColor kInk(0x22, 0x22, 0x33);
const QColor kSkin(0xFF, 0xD8, 0xB0);
const QColor kHair(0x5A, 0x3A, 0x22);

// Draws a teardrop hanging from its top point: two cubic curves meet 1.8 × size below it, so a
// size of 2.4 gives a drop about 4.3 units tall.
void Drop(QPainter& p, QPointF top, double size, QColor fill) {
    QPainterPath d;
    d.moveTo(top);
    d.cubicTo(top + QPointF(size * 0.9, size * 1.1), top + QPointF(size * 0.7, size * 1.8),
              top + QPointF(0, size * 1.8));
    d.cubicTo(top + QPointF(-size * 0.7, size * 1.8), top + QPointF(-size * 0.9, size * 1.1), top);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(fill);
    p.drawPath(d);
}

// A four-point star with tips r from the centre; each edge is a quadratic curve pulled towards the
// centre, which pinches the sides inward.
void Sparkle(QPainter& p, QPointF c, double r) {
    QPainterPath s;
    s.moveTo(c + QPointF(0, -r));
    s.quadTo(c, c + QPointF(r, 0));
    s.quadTo(c, c + QPointF(0, r));
    s.quadTo(c, c + QPointF(-r, 0));
    s.quadTo(c, c + QPointF(0, -r));
    p.setPen(QPen(QColor(0xD0, 0x90, 0x00), 0.6));
    p.setBrush(QColor(0xFF, 0xE0, 0x30));
    p.drawPath(s);
}

// The left flag matters only for Squeezed, where it mirrors the chevron so that both eyes point
// towards the nose.
void Eye(QPainter& p, QPointF c, Eyes kind, bool left) {
    p.setBrush(Qt::NoBrush);
    QPen line(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
        case Eyes::Dots:
            Blob(p, c, 1.6, 2.2, kInk, kInk, 0);
            Blob(p, c + QPointF(0.5, -0.8), 0.6, 0.6, Qt::white, Qt::white, 0);
            break;
        case Eyes::Wide:
            Blob(p, c, 2.6, 2.9, Qt::white, kInk, 0.9);
            Blob(p, c, 1.1, 1.1, kInk, kInk, 0);
            break;
        case Eyes::Happy:
            p.setPen(line);
            // Qt arc angles are in sixteenths of a degree; 20° to 160° is the upper part of the
            // ellipse, which gives the upturned happy eye.
            p.drawArc(QRectF(c.x() - 2.4, c.y() - 1.2, 4.8, 4.4), 20 * 16, 140 * 16);
            break;
        case Eyes::Half:
            Blob(p, c + QPointF(0, 0.6), 1.6, 1.4, kInk, kInk, 0);
            p.setPen(line);
            p.drawLine(c + QPointF(-2.6, -0.2), c + QPointF(2.6, -0.2));
            break;
        case Eyes::Squeezed: {
            p.setPen(line);
            // For the left eye the side points sit at -2.2 and the tip at +1.8, so the tip points
            // right; the right eye flips the signs.
            const double d = left ? 1 : -1;
            const QPointF pts[3] = {c + QPointF(-d * 2.2, -1.8), c + QPointF(d * 1.8, 0),
                                    c + QPointF(-d * 2.2, 1.8)};
            p.drawPolyline(pts, 3);
            break;
        }
        case Eyes::Sad:
            Blob(p, c + QPointF(0, 0.5), 1.5, 1.8, kInk, kInk, 0);
            Blob(p, c + QPointF(0.4, -0.1), 0.6, 0.6, Qt::white, Qt::white, 0);
            break;
    }
}

// The function shares its name with the enum, so the parameter needs the elaborated enum Mouth to
// name the type.
void Mouth(QPainter& p, QPointF c, enum Mouth kind) {
    QPen line(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor inside(0xB0, 0x30, 0x38);
    const QColor tongue(0xFF, 0x88, 0x88);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
        case Mouth::Smile:
            p.setPen(line);
            // The span from 200° to 340° is the lower part of the ellipse, which curves into a
            // smile.
            p.drawArc(QRectF(c.x() - 3.5, c.y() - 3, 7, 5), 200 * 16, 140 * 16);
            break;
        case Mouth::Grin:
        case Mouth::Laugh: {
            // Laugh is wider (5.5 against 5.0) and its curve dips deeper (9 against 8).
            const double w = kind == Mouth::Laugh ? 5.5 : 5.0;
            QPainterPath m;
            m.moveTo(c + QPointF(-w, -1));
            m.quadTo(c + QPointF(0, kind == Mouth::Laugh ? 9 : 8), c + QPointF(w, -1));
            m.closeSubpath();
            p.setPen(line);
            p.setBrush(inside);
            p.drawPath(m);
            p.setPen(Qt::NoPen);
            p.setBrush(tongue);
            p.drawEllipse(c + QPointF(0, 2.6), 2.4, 1.3);
            break;
        }
        case Mouth::Shout: {
            QPainterPath m;
            m.addRoundedRect(QRectF(c.x() - 4, c.y() - 2, 8, 7.5), 3.5, 3.5);
            p.setPen(line);
            p.setBrush(inside);
            p.drawPath(m);
            p.setPen(Qt::NoPen);
            p.setBrush(tongue);
            p.drawEllipse(c + QPointF(0, 4), 2.4, 1.3);
            p.setBrush(Qt::white);
            // The white strip of upper teeth is drawn last, over the inside of the mouth.
            p.drawRect(QRectF(c.x() - 3, c.y() - 1.3, 6, 1.3));
            break;
        }
        case Mouth::Flat:
            p.setPen(line);
            p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
            break;
        case Mouth::Wavy: {
            QPainterPath m;
            m.moveTo(c + QPointF(-4, 0));
            m.quadTo(c + QPointF(-2, -1.8), c + QPointF(0, 0));
            m.quadTo(c + QPointF(2, 1.8), c + QPointF(4, 0));
            p.setPen(line);
            p.drawPath(m);
            break;
        }
        case Mouth::Oh:
            p.setPen(line);
            p.setBrush(inside);
            p.drawEllipse(c + QPointF(0, 1), 2.2, 2.8);
            break;
        case Mouth::Teeth: {
            p.setPen(line);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 1.5, 9, 4.4), 1.5, 1.5);
            p.setPen(QPen(kInk, 0.7));
            p.drawLine(c + QPointF(-4.3, 0.7), c + QPointF(4.3, 0.7));
            // Two vertical lines split the teeth into three blocks.
            for (double x : {-1.5, 1.5}) {
                p.drawLine(c + QPointF(x, -1.4), c + QPointF(x, 2.8));
            }
            break;
        }
        case Mouth::Frown:
            p.setPen(line);
            // The same 20° to 160° span as the happy eye, on a box starting at the mouth centre,
            // gives a downturned arch.
            p.drawArc(QRectF(c.x() - 3.5, c.y(), 7, 5), 20 * 16, 140 * 16);
            break;
    }
}

}  // namespace

QImage CommentatorFace(int n, int scale) {
    // at() throws std::out_of_range for an index outside the table instead of reading past it.
    const Expression& e = kExpressions.at(static_cast<std::size_t>(n));
    Canvas canvas(kFaceWidth, kFaceHeight, scale);
    QPainter& p = canvas.p();
    const QPointF c(16.5, 21.5);
    const double r = 13.5;

    // Ears, head and hair.
    for (double side : {-1.0, 1.0}) {
        // The ears are drawn before the head, so the head covers their inner half.
        Blob(p, c + QPointF(side * r, 1.5), 2.8, 3.6, kSkin, kInk, 1.0);
    }
    Blob(p, c, r, r + 0.5, e.flushed ? QColor(0xFF, 0xA8, 0x88) : kSkin, kInk, 1.3);
    QPainterPath hair;
    hair.moveTo(c + QPointF(-r + 0.5, -2));
    // A cubic curve over the top of the head, then three quadratic curves back along the forehead,
    // form the fringe.
    hair.cubicTo(c + QPointF(-r, -r - 4), c + QPointF(r, -r - 4), c + QPointF(r - 0.5, -2));
    hair.quadTo(c + QPointF(6, -8), c + QPointF(2, -7.5));
    hair.quadTo(c + QPointF(0, -10), c + QPointF(-3, -7));
    hair.quadTo(c + QPointF(-8, -8), c + QPointF(-r + 0.5, -2));
    p.setPen(QPen(kInk, 1.1));
    p.setBrush(kHair);
    p.drawPath(hair);

    // Headset: band over the hair, ear cup on the left, microphone towards the mouth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x40, 0x40, 0x50), 2.0, Qt::SolidLine, Qt::RoundCap));
    // The band spans 10° to 160° past that, on a box slightly larger than the head, so it sits
    // over the hair.
    p.drawArc(QRectF(c.x() - r - 1, c.y() - r - 3.5, 2 * r + 2, 2 * r + 4), 10 * 16, 160 * 16);
    p.setPen(QPen(QColor(0x40, 0x40, 0x50), 1.3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath boom;
    boom.moveTo(c + QPointF(-r, 3));
    boom.quadTo(c + QPointF(-r + 1, 10), c + QPointF(-6.5, 10));
    p.drawPath(boom);
    Blob(p, c + QPointF(-6, 10), 1.7, 1.5, QColor(0x30, 0x30, 0x38), kInk, 0.6);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(QColor(0xE8, 0x44, 0x44));
    // The ear cup is drawn after the band and the boom, so it covers their left ends.
    p.drawRoundedRect(QRectF(c.x() - r - 3, c.y() - 2.5, 5, 8), 2, 2);

    // Brows, eyes, cheeks, mouth.
    const QPointF leftEye = c + QPointF(-5, 0.5);
    const QPointF rightEye = c + QPointF(5, 0.5);
    p.setPen(QPen(kHair, 1.5, Qt::SolidLine, Qt::RoundCap));
    for (double side : {-1.0, 1.0}) {
        const QPointF eye = side < 0 ? leftEye : rightEye;
        // A tilt moves the inner end down and the outer end up by half its value: 3.0 puts the
        // inner end at -2.5 and the outer at -5.5 from the eye (cross), and -3.0 reverses them
        // (worried).
        const QPointF inner = eye + QPointF(-side * 2.2, -4.0 + e.browTilt * 0.5);
        const QPointF outer = eye + QPointF(side * 2.6, -4.0 - e.browTilt * 0.5);
        p.drawLine(inner, outer);
    }
    Eye(p, leftEye, e.eyes, true);
    Eye(p, rightEye, e.eyes, false);
    // A flushed face is already reddened all over, so its cheek patches get zero alpha and vanish.
    const QColor cheek(0xFF, 0x80, 0x80, e.flushed ? 0 : 140);
    Blob(p, c + QPointF(-8.5, 5.5), 2.5, 1.5, cheek, cheek, 0);
    Blob(p, c + QPointF(8.5, 5.5), 2.5, 1.5, cheek, cheek, 0);
    Mouth(p, c + QPointF(0, 7.0), e.mouth);

    // Extras that make the mood plain even at this size.
    if (e.sweat) {
        Drop(p, c + QPointF(r - 2.5, -9), 2.4, QColor(0x80, 0xC8, 0xFF));
    }
    if (e.tears) {
        Drop(p, leftEye + QPointF(-1.2, 2.5), 1.6, QColor(0x90, 0xD0, 0xFF));
        Drop(p, rightEye + QPointF(1.2, 2.5), 1.6, QColor(0x90, 0xD0, 0xFF));
    }
    if (e.sparkle) {
        // The sparkles sit at fixed canvas points near the upper corners, not relative to the head
        // centre.
        Sparkle(p, QPointF(4, 6), 3.6);
        Sparkle(p, QPointF(29.5, 9), 2.6);
    }
    if (e.vein) {
        // The cross-shaped "angry" mark on the temple.
        p.setPen(QPen(QColor(0xD0, 0x10, 0x20), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QPointF v = c + QPointF(7.5, -8);
        // Four quarter arcs, each bowed towards the centre point, leave a cross-shaped gap between
        // them.
        p.drawArc(QRectF(v.x() - 3, v.y() - 3, 2.6, 2.6), 270 * 16, 90 * 16);
        p.drawArc(QRectF(v.x() + 0.4, v.y() - 3, 2.6, 2.6), 180 * 16, 90 * 16);
        p.drawArc(QRectF(v.x() - 3, v.y() + 0.4, 2.6, 2.6), 0, 90 * 16);
        p.drawArc(QRectF(v.x() + 0.4, v.y() + 0.4, 2.6, 2.6), 90 * 16, 90 * 16);
    }
    return canvas.finish();
}

}  // namespace assetgen
