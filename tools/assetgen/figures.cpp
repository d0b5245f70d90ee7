#include "figures.h"

#include <QPainterPath>
#include <QtMath>
#include <array>

#include "paint_kit.h"

namespace assetgen {
namespace {

// Joint positions in logical pixels. "Near" limbs are drawn in front of the body.
struct Pose {
    QPointF hip, neck, head;
    QPointF farElbow, farHand, nearElbow, nearHand;
    QPointF farKnee, farFoot, nearKnee, nearFoot;
};

const QColor kSkin(0xFF, 0xD8, 0xB0);
const QColor kSkinShade(0xF0, 0xBC, 0x90);
const QColor kJersey(0xFF, 0xFF, 0xFF);
const QColor kJerseyShade(0xD8, 0xDE, 0xE8);
const QColor kShoe(0x3A, 0x3A, 0x48);
const QColor kCheek(0xFF, 0x90, 0x90, 160);
const QColor kEye(0x1E, 0x1E, 0x2A);

constexpr double kGround = 86.5;

// Pitcher facing right. Throwing arm near, glove arm far; the lifted leg is the near one.
const std::array<Pose, 12> kPitcherPoses = {{
    // 0 standing, hands together at the chest
    {{40, 64},
     {40, 44},
     {41, 29},
     {47, 54},
     {50, 50},
     {35, 54},
     {47, 51},
     {36, 75},
     {34, 86},
     {45, 75},
     {47, 86}},
    // 1 hands rise to the chest
    {{40, 64},
     {40, 44},
     {41, 29},
     {50, 49},
     {46, 42},
     {33, 49},
     {44, 42},
     {36, 75},
     {34, 86},
     {45, 75},
     {47, 86}},
    // 2 hands over the head
    {{40, 64},
     {40, 44},
     {40, 29},
     {52, 26},
     {44, 9},
     {28, 27},
     {40, 9},
     {36, 75},
     {34, 86},
     {45, 75},
     {47, 86}},
    // 3 hands down again, the leg starts to lift
    {{39, 64},
     {39, 44},
     {40, 29},
     {49, 53},
     {46, 46},
     {33, 52},
     {44, 47},
     {36, 75},
     {36, 86},
     {49, 71},
     {46, 81}},
    // 4 knee high
    {{38, 64},
     {37, 44},
     {37, 29},
     {47, 53},
     {44, 46},
     {31, 52},
     {42, 47},
     {37, 75},
     {37, 86},
     {53, 58},
     {45, 72}},
    // 5 hands part: ball back and down, glove out front
    {{38, 64},
     {37, 44},
     {37, 29},
     {52, 44},
     {61, 44},
     {27, 55},
     {18, 61},
     {37, 75},
     {37, 86},
     {54, 60},
     {48, 74}},
    // 6 the stride, throwing arm back and up
    {{42, 66},
     {41, 46},
     {42, 31},
     {54, 47},
     {63, 46},
     {28, 50},
     {15, 41},
     {32, 76},
     {25, 86},
     {58, 73},
     {66, 86}},
    // 7 arm cocked high behind the head
    {{46, 66},
     {48, 46},
     {51, 31},
     {59, 50},
     {57, 57},
     {37, 41},
     {33, 25},
     {36, 77},
     {26, 84},
     {62, 75},
     {69, 86}},
    // 8 arm comes forward over the top
    {{50, 66},
     {55, 47},
     {58, 33},
     {58, 56},
     {50, 60},
     {64, 28},
     {77, 34},
     {40, 75},
     {30, 82},
     {62, 75},
     {69, 86}},
    // 9 the ball is gone, arm out towards the batter
    {{52, 67},
     {59, 48},
     {62, 33},
     {60, 59},
     {52, 63},
     {70, 50},
     {81, 46},
     {43, 72},
     {33, 76},
     {63, 76},
     {69, 86}},
    // 10 the arm sweeps down across the body
    {{52, 67},
     {61, 50},
     {66, 38},
     {60, 60},
     {53, 64},
     {67, 61},
     {58, 72},
     {50, 73},
     {45, 80},
     {63, 76},
     {69, 86}},
    // 11 back on both feet, ready to field
    {{50, 65},
     {50, 45},
     {52, 30},
     {60, 54},
     {64, 60},
     {45, 56},
     {58, 61},
     {43, 75},
     {39, 86},
     {58, 75},
     {62, 86}},
}};

void Shadow(QPainter& p, const Backdrop& b, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(b.shadow);
    p.drawEllipse(QPointF(x, kGround - 0.5), 21, 3.2);
}

void Torso(QPainter& p, const Pose& s, QColor ink, QColor trim) {
    Limb(p, s.hip, s.neck, 17, kJersey, ink);
    // Belt and a stripe down the front, in the team colour.
    const QPointF up = (s.neck - s.hip) / std::hypot(s.neck.x() - s.hip.x(), s.neck.y() - s.hip.y());
    const QPointF side(-up.y(), up.x());
    const QPointF belt = s.hip + up * 3;
    p.setPen(QPen(trim, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(belt - side * 8.2, belt + side * 8.2);
}

void Leg(QPainter& p, QPointF hip, QPointF knee, QPointF foot, QColor sock, QColor ink, bool far) {
    const QColor pants = far ? kJerseyShade : kJersey;
    Limb(p, hip, knee, 8.5, pants, ink);
    const QPointF shin = (knee + foot) / 2;
    Limb(p, knee, shin, 8.0, pants, ink);
    Limb(p, shin, foot, 6.5, far ? sock.darker(125) : sock, ink);
    // A shoe pointing the way the foot was going (forward when planted).
    const double dir = foot.x() >= hip.x() - 4 ? 1 : -1;
    QPainterPath shoe;
    shoe.addRoundedRect(QRectF(foot.x() - 4.5 + dir * 1.5, foot.y() - 3.2, 10, 5.5), 2.6, 2.6);
    p.setPen(QPen(ink, 1.1));
    p.setBrush(kShoe);
    p.drawPath(shoe);
}

void Arm(QPainter& p, QPointF shoulder, QPointF elbow, QPointF hand, QColor sleeve, QColor ink, bool far) {
    Limb(p, shoulder, elbow, 7, far ? kJerseyShade : kJersey, ink);
    Limb(p, elbow, hand, 5.5, far ? sleeve.darker(120) : sleeve, ink);
    Blob(p, hand, 3.0, 3.0, far ? kSkinShade : kSkin, ink, 1.1);
}

// A round chibi head looking along `facing` (+1 right, -1 left).
void Face(QPainter& p, QPointF c, double r, int facing, QColor ink) {
    Blob(p, c + QPointF(-facing * (r - 2), 2), 3.2, 3.8, kSkin, ink, 1.1);  // ear
    Blob(p, c, r, r, kSkin, ink, 1.3);
    const double f = facing;
    for (const QPointF eye : {c + QPointF(f * 2.5, 1.5), c + QPointF(f * 9.0, 1.5)}) {
        Blob(p, eye, 1.7, 2.6, kEye, kEye, 0);
        Blob(p, eye + QPointF(f * 0.5, -1.0), 0.7, 0.7, Qt::white, Qt::white, 0);
    }
    Blob(p, c + QPointF(f * 0.5, 6.5), 2.6, 1.5, kCheek, kCheek, 0);
    p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() + f * 6.5 - 2.2, c.y() + 5.0, 4.4, 3.2), 200 * 16, 140 * 16);
}

void Cap(QPainter& p, QPointF c, double r, int facing, QColor colour, QColor ink) {
    QPainterPath dome;
    dome.moveTo(c + QPointF(-r - 0.6, 0.5));
    dome.arcTo(QRectF(c.x() - r - 0.6, c.y() - r - 1.2, 2 * r + 1.2, 2 * r + 1.6), 180, -180);
    dome.closeSubpath();
    p.setPen(QPen(ink, 1.3));
    p.setBrush(colour);
    p.drawPath(dome);
    // The peak.
    QPainterPath peak;
    const double x0 = c.x() + facing * (r - 3);
    peak.moveTo(x0, c.y() - 1);
    peak.quadTo(x0 + facing * 9, c.y() - 1.5, x0 + facing * 11, c.y() + 1.5);
    peak.lineTo(x0, c.y() + 1.5);
    peak.closeSubpath();
    p.setBrush(colour.darker(115));
    p.drawPath(peak);
    // A shine and the team letter.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - r + 3, c.y() - r + 1.5, 2 * r - 6, 2 * r), 110 * 16, 40 * 16);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF z = c + QPointF(facing * 2 - 2.5, -8.5);
    const QPointF zPts[4] = {z, z + QPointF(5, 0), z + QPointF(0, 4.5), z + QPointF(5, 4.5)};
    p.drawPolyline(zPts, 4);
}

void Ball(QPainter& p, QPointF c, QColor ink) {
    Blob(p, c, 2.6, 2.6, Qt::white, ink, 1.0);
    p.setPen(QPen(QColor(0xE0, 0x30, 0x30), 0.7));
    p.drawArc(QRectF(c.x() - 3.4, c.y() - 2, 2.6, 4), -70 * 16, 140 * 16);
}

QImage Finish(Canvas& canvas, const Backdrop& b, int scale) {
    QImage img = canvas.finish();
    return b.halo ? WithHalo(img, scale, QColor(0xE8, 0xF0, 0xFF, 200)) : img;
}

}  // namespace

QImage Pitcher(int frame, int background, int scale) {
    const Backdrop& b = BackdropFor(background);
    const Pose& s = kPitcherPoses.at(static_cast<std::size_t>(frame));
    const QColor red(0xE8, 0x3A, 0x3A);
    Canvas canvas(kPitcherWidth, kPitcherHeight, scale);
    QPainter& p = canvas.p();
    Shadow(p, b, (s.farFoot.x() + s.nearFoot.x()) / 2);

    const QPointF farShoulder = s.neck + QPointF(4, 2);
    const QPointF nearShoulder = s.neck + QPointF(-3, 2);
    Leg(p, s.hip + QPointF(-2, 0), s.farKnee, s.farFoot, red, b.ink, true);
    Arm(p, farShoulder, s.farElbow, s.farHand, red, b.ink, true);
    // The glove on the far hand.
    Blob(p, s.farHand + QPointF(1.5, 0), 5.2, 4.6, QColor(0xB8, 0x6A, 0x2A), b.ink, 1.2);
    p.setPen(QPen(QColor(0x7A, 0x40, 0x14), 0.8));
    p.drawLine(s.farHand + QPointF(-1, -2), s.farHand + QPointF(3.5, -2));
    Torso(p, s, b.ink, red);
    Leg(p, s.hip + QPointF(2, 0), s.nearKnee, s.nearFoot, red, b.ink, false);
    // While the arm is cocked it passes behind the head.
    const bool armBehind = frame >= 6 && frame <= 8;
    if (armBehind) {
        Arm(p, nearShoulder, s.nearElbow, s.nearHand, red, b.ink, false);
    }
    Face(p, s.head, 13, 1, b.ink);
    Cap(p, s.head, 13, 1, red, b.ink);
    if (!armBehind) {
        Arm(p, nearShoulder, s.nearElbow, s.nearHand, red, b.ink, false);
    }
    if (frame <= 8) {
        // Held in the glove while standing, in the throwing hand once the hands part.
        Ball(p, frame >= 5 ? s.nearHand + QPointF(1.5, -1.5) : s.farHand + QPointF(-1, -3), b.ink);
    }
    if (frame == 9) {
        // A few speed lines where the ball left the hand.
        p.setPen(QPen(b.halo ? QColor(255, 255, 255, 180) : QColor(0x30, 0x60, 0xA0, 150), 1.2, Qt::SolidLine,
                      Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double y = 40 + i * 3.5;
            p.drawLine(QPointF(78 + i, y), QPointF(87, y));
        }
    }
    return Finish(canvas, b, scale);
}

namespace {

struct BatterPose {
    Pose body;
    double batAngle;            // degrees, 0 pointing back (right), 90 up, 180 towards the pitcher
    double batLength;           // shorter while the bat swings towards the viewer
    bool batBehind;             // drawn behind the head and body
    double sweepFrom, sweepTo;  // motion arc, degrees; equal when still
};

// Batter facing left. The head stays still so that a player's face picture fits over it.
const std::array<BatterPose, 7> kBatterPoses = {{
    {{{48, 66},
      {45, 47},
      {40, 33},
      {60, 55},
      {56, 45},
      {52, 56},
      {56, 46},
      {56, 76},
      {60, 86},
      {38, 76},
      {33, 86}},
     72,
     38,
     true,
     72,
     72},
    {{{49, 66},
      {46, 47},
      {40, 33},
      {63, 53},
      {61, 42},
      {55, 55},
      {61, 43},
      {57, 76},
      {61, 86},
      {37, 71},
      {33, 79}},
     38,
     38,
     true,
     38,
     38},
    {{{47, 66},
      {45, 47},
      {40, 33},
      {58, 56},
      {54, 49},
      {50, 58},
      {54, 50},
      {56, 76},
      {61, 86},
      {33, 76},
      {26, 86}},
     18,
     36,
     false,
     38,
     18},
    {{{46, 66},
      {44, 48},
      {40, 33},
      {52, 60},
      {46, 56},
      {44, 60},
      {46, 57},
      {57, 76},
      {62, 86},
      {33, 76},
      {26, 86}},
     -115,
     18,
     false,
     10,
     -100},
    {{{45, 66},
      {44, 48},
      {40, 33},
      {47, 56},
      {39, 53},
      {42, 58},
      {39, 54},
      {58, 76},
      {62, 86},
      {33, 76},
      {26, 86}},
     184,
     40,
     false,
     250,
     184},
    {{{45, 66},
      {43, 48},
      {40, 33},
      {42, 53},
      {34, 46},
      {38, 55},
      {34, 47},
      {58, 75},
      {62, 84},
      {33, 76},
      {26, 86}},
     132,
     36,
     false,
     184,
     132},
    {{{45, 66},
      {43, 48},
      {40, 33},
      {38, 50},
      {31, 41},
      {36, 52},
      {31, 42},
      {58, 75},
      {63, 83},
      {33, 76},
      {26, 86}},
     28,
     38,
     true,
     132,
     40},
}};

void Bat(QPainter& p, QPointF hands, double angle, double length, QColor ink) {
    const double a = qDegreesToRadians(angle);
    const QPointF dir(std::cos(a), -std::sin(a));
    const QPointF side(-dir.y(), dir.x());
    const QPointF knob = hands - dir * 4;
    const double reach = length - 4;
    const double barrel = length < 30 ? 2.6 : 2.9;
    // Half-widths along the bat: thin handle, a flare into the barrel, a rounded end.
    const double stations[][2] = {
        {-4, 1.5}, {reach * 0.40, 1.4}, {reach * 0.62, 2.2}, {reach - barrel, barrel}};
    QPolygonF outline;
    for (const auto& st : stations) {
        outline << hands + dir * st[0] + side * st[1];
    }
    const QPointF end = hands + dir * (reach - barrel);
    for (int k = 1; k < 12; ++k) {
        const double t = M_PI * k / 12;
        outline << end + side * (barrel * std::cos(t)) + dir * (barrel * std::sin(t));
    }
    for (int i = 3; i >= 0; --i) {
        outline << hands + dir * stations[i][0] - side * stations[i][1];
    }
    QLinearGradient wood(hands, hands + dir * reach);
    wood.setColorAt(0, QColor(0xC8, 0x8A, 0x48));
    wood.setColorAt(1, QColor(0xF2, 0xC0, 0x78));
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(wood);
    p.drawPolygon(outline);
    Blob(p, knob, 2.0, 2.0, QColor(0x90, 0x5A, 0x28), ink, 1.0);
    if (length < 30) {
        // Swinging towards the viewer: the end of the barrel shows.
        Blob(p, end, barrel + 1.2, barrel + 1.2, QColor(0xF6, 0xD0, 0x90), ink, 1.1);
    }
}

}  // namespace

QImage Batter(int frame, int background, int scale) {
    const Backdrop& b = BackdropFor(background);
    const BatterPose& bp = kBatterPoses.at(static_cast<std::size_t>(frame));
    const Pose& s = bp.body;
    const QColor navy(0x2A, 0x4C, 0xA8);
    Canvas canvas(kBatterWidth, kBatterHeight, scale);
    QPainter& p = canvas.p();
    Shadow(p, b, (s.farFoot.x() + s.nearFoot.x()) / 2);

    if (bp.sweepFrom != bp.sweepTo) {
        // Motion arcs behind the swing.
        const QColor swoosh = background == 3 ? QColor(0x70, 0x90, 0xC0, 150) : QColor(255, 255, 255, 190);
        p.setBrush(Qt::NoBrush);
        const double lo = std::min(bp.sweepFrom, bp.sweepTo), span = std::abs(bp.sweepFrom - bp.sweepTo);
        for (int i = 0; i < 3; ++i) {
            const double r = 24 + i * 6;
            p.setPen(QPen(swoosh, 1.6 - i * 0.3, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(s.nearHand.x() - r, s.nearHand.y() - r * 0.55, 2 * r, 2 * r * 0.55),
                      static_cast<int>(lo * 16), static_cast<int>(span * 16));
        }
    }

    const QPointF farShoulder = s.neck + QPointF(5, 1);
    const QPointF nearShoulder = s.neck + QPointF(-2, 2);
    Leg(p, s.hip + QPointF(3, 0), s.farKnee, s.farFoot, navy, b.ink, true);
    Arm(p, farShoulder, s.farElbow, s.farHand, navy, b.ink, true);
    if (bp.batBehind) {
        Bat(p, s.nearHand, bp.batAngle, bp.batLength, b.ink);
    }
    Torso(p, s, b.ink, navy);
    Leg(p, s.hip + QPointF(-2, 0), s.nearKnee, s.nearFoot, navy, b.ink, false);
    Face(p, s.head, 14, -1, b.ink);
    // The helmet, with its ear flap towards the viewer and the peak towards the pitcher.
    {
        const QPointF c = s.head;
        const double r = 14;
        QPainterPath helmet;
        helmet.moveTo(c + QPointF(-r - 1, 1));
        helmet.arcTo(QRectF(c.x() - r - 1, c.y() - r - 1.5, 2 * r + 2, 2 * r + 2), 180, -180);
        helmet.lineTo(c + QPointF(r + 1, 6));
        helmet.quadTo(c + QPointF(r - 2, 11), c + QPointF(r - 7, 8));
        helmet.lineTo(c + QPointF(r - 7, 1));
        helmet.closeSubpath();
        p.setPen(QPen(b.ink, 1.3));
        p.setBrush(navy);
        p.drawPath(helmet);
        QPainterPath peak;
        peak.moveTo(c + QPointF(-r + 3, -1));
        peak.quadTo(c + QPointF(-r - 6, -1.5), c + QPointF(-r - 8, 1.5));
        peak.lineTo(c + QPointF(-r + 3, 1.5));
        peak.closeSubpath();
        p.setBrush(navy.darker(120));
        p.drawPath(peak);
        p.setPen(QPen(QColor(255, 255, 255, 160), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(c.x() - r + 3, c.y() - r + 1.5, 2 * r - 6, 2 * r), 40 * 16, 40 * 16);
        Blob(p, c + QPointF(r - 4, 3.5), 1.4, 1.4, QColor(0xC0, 0xC8, 0xE0), b.ink, 0.6);  // ear hole
    }
    if (!bp.batBehind) {
        Bat(p, s.nearHand, bp.batAngle, bp.batLength, b.ink);
    }
    Arm(p, nearShoulder, s.nearElbow, s.nearHand, navy, b.ink, false);
    return Finish(canvas, b, scale);
}

}  // namespace assetgen
