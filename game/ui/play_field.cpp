/*
 * Paints the play field from the engine's view state, which is read anew on every repaint; the
 * background set and the player's face are the widget's own settings. Places are kept in twips.
 * After the background fill, the painter is scaled by 1/kTwipsPerPixel, so shapes are drawn in
 * twip coordinates. Pictures and text reset the transform and place themselves through twipRect in
 * device-independent pixels. Each picture comes from PictureBook, and where it is null a simple
 * figure is drawn instead.
 */
#include "ui/play_field.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "kit/twips.h"

using namespace zephron::core;
using namespace zephron::kit;

namespace zephron::ui {
namespace {

// Each place is given in twips on the field as left, top, width and height.
const QRect kPitcher(195, 1350, 1335, 1350);
const QRect kBatter(8100, 1230, 1350, 1350);
const QRect kPlayerFace(8507, 1505, 400, 450);
const QRect kHonki(480, 960, 855, 285);
const QRect kPitchName(0, 2520, 2295, 255);
const QRect kBalloon(6360, 0, 3090, 660);
const QRect kComment(6960, 195, 2175, 255);
const QRect kCommentFace(5880, 120, 495, 570);
// The two clones of a ball are drawn this many twips behind and ahead of its x, at the same top.
constexpr float kCloneOffset = 300;

struct StripShape {
    int left;
    int width;
    QColor colour;
};
// The bands' lefts and widths are in twips from the zoom panel's left edge. The colours mirror
// each other around the red band at 875–954. Any twip between two bands shows the panel's window
// colour.
const StripShape kTimingStrip[9] = {
    {0, 405, Qt::magenta},  {406, 166, Qt::cyan},  {573, 215, Qt::green},
    {786, 85, Qt::yellow},  {875, 79, Qt::red},    {955, 96, Qt::yellow},
    {1052, 188, Qt::green}, {1241, 179, Qt::cyan}, {1425, 615, Qt::magenta},
};

// Unpacks 0xRRGGBB: for example, 0x80C0FF gives red 128, green 192 and blue 255.
QColor rgb(std::uint32_t c) {
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>(c & 0xFF));
}

}  // namespace

// The size is fixed from the field's size in twips. The widget paints its whole area itself, and
// it never takes keyboard focus, so keys stay with the window around it.
PlayField::PlayField(const ViewState& view, PictureBook& pictures, QWidget* parent)
    : QWidget(parent), view_(view), pictures_(pictures) {
    setObjectName("Picture1");
    setFixedSize(px(kWidth), px(kHeight));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Values outside 1–3, such as 0 or 4, fall back to set 1.
void PlayField::setBackground(int background) {
    background_ = background >= 1 && background <= 3 ? background : 1;
    update();
}

void PlayField::setPlayerFace(const QPixmap& face) {
    playerFace_ = face;
    update();
}

QColor PlayField::backgroundColour() const {
    switch (background_) {
        case 2:
            return Qt::black;
        case 3:
            return Qt::white;
        default:
            return rgb(colour::kLightCyan);
    }
}

// The text is white only on the black background (2). It is black on light cyan and on white.
QColor PlayField::commentColour() const {
    return background_ == 2 ? Qt::white : Qt::black;
}

void PlayField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // rect() is in pixels, so the fill has to come before the twips scale.
    p.fillRect(rect(), backgroundColour());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);

    // Pictures and labels first; the ball shapes are in front of them; Picture2 is a window
    // of its own and covers everything under it.
    drawPitcher(p);
    drawBatter(p);
    // A null face, when none was set or it could not be loaded, leaves its place empty.
    if (!playerFace_.isNull())
        drawPicture(p, kPlayerFace, playerFace_);
    if (view_.honkiVisible) {
        const QPixmap honki = pictures_.honki();
        if (!honki.isNull()) {
            drawPicture(p, kHonki, honki);
        } else {
            p.setPen(QPen(Qt::darkRed, 15));
            p.setBrush(Qt::red);
            p.drawRoundedRect(kHonki, 60, 60);
            drawText(p, kHonki, QStringLiteral("本気"), Qt::white, Qt::AlignCenter);
        }
    }
    if (view_.pitcherNameVisible)
        drawText(p, kPitchName, QString::fromStdString(view_.pitcherName), commentColour());
    drawComment(p);
    drawBalls(p);
    if (view_.zoomPanelVisible)
        drawZoomPanel(p);
}

void PlayField::drawPitcher(QPainter& p) {
    const QPixmap picture = pictures_.pitcher(background_, view_.pitcherFrame);
    if (!picture.isNull()) {
        drawPicture(p, kPitcher, picture);
        return;
    }
    // A figure whose throwing arm goes round with the frames: back over the head during the
    // windup (1-8), forward at the release and down in the follow-through (9-11).
    const int frame = std::clamp(view_.pitcherFrame, 0, PictureBook::kPitcherFrames - 1);
    const QColor ink = background_ == 2 ? QColor(230, 230, 230) : QColor(30, 30, 60);
    const QPointF shoulder(kPitcher.left() + 640, kPitcher.top() + 560);
    const QPointF hip(kPitcher.left() + 640, kPitcher.top() + 960);
    p.setPen(QPen(ink, 90, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hip);
    p.drawLine(hip, QPointF(hip.x() - 220, kPitcher.bottom() - 20));
    p.drawLine(hip, QPointF(hip.x() + 220, kPitcher.bottom() - 20));
    const double angle = frame == 0 ? 200.0 : frame <= 8 ? 200.0 - frame * 25.0 : 20.0 - (frame - 8) * 40.0;
    const double rad = qDegreesToRadians(angle);
    // The y part is negated because screen y grows downward, so positive angles point up.
    p.drawLine(shoulder, shoulder + QPointF(std::cos(rad) * 380, -std::sin(rad) * 380));
    p.drawLine(shoulder, shoulder + QPointF(-260, 200));
    p.setBrush(ink);
    p.drawEllipse(QPointF(shoulder.x(), shoulder.y() - 230), 150, 150);
    p.setBrush(QColor(40, 80, 200));
    p.setPen(Qt::NoPen);
    // The upper half of an ellipse over the head forms the cap: blue for the pitcher, red for the
    // batter.
    p.drawChord(QRectF(shoulder.x() - 170, shoulder.y() - 420, 340, 260), 0, 180 * 16);
}

void PlayField::drawBatter(QPainter& p) {
    const QPixmap picture = pictures_.batter(background_, view_.batterFrame);
    if (!picture.isNull()) {
        drawPicture(p, kBatter, picture);
        return;
    }
    // Facing the pitcher; the bat goes from over the shoulder (0-1) round to the front (2-6).
    const int frame = std::clamp(view_.batterFrame, 0, PictureBook::kBatterFrames - 1);
    const QColor ink = background_ == 2 ? QColor(230, 230, 230) : QColor(60, 30, 30);
    const QPointF shoulder(kBatter.left() + 760, kBatter.top() + 560);
    const QPointF hip(kBatter.left() + 760, kBatter.top() + 960);
    p.setPen(QPen(ink, 90, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hip);
    p.drawLine(hip, QPointF(hip.x() - 260, kBatter.bottom() - 20));
    p.drawLine(hip, QPointF(hip.x() + 220, kBatter.bottom() - 20));
    static constexpr double kBatAngles[7] = {60, 80, 120, 160, 180, 215, 250};
    const double rad = qDegreesToRadians(kBatAngles[frame]);
    // The bat starts at the hands, set below and in front of the shoulder, and reaches 620 twips
    // along the frame's angle.
    const QPointF hands = shoulder + QPointF(-120, 120);
    p.drawLine(shoulder, hands);
    p.setPen(QPen(QColor(190, 130, 60), 70, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hands, hands + QPointF(std::cos(rad) * 620, -std::sin(rad) * 620));
    p.setPen(QPen(ink, 15));
    p.setBrush(ink);
    p.drawEllipse(QPointF(shoulder.x(), shoulder.y() - 230), 150, 150);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawChord(QRectF(shoulder.x() - 170, shoulder.y() - 420, 340, 260), 0, 180 * 16);
}

void PlayField::drawComment(QPainter& p) {
    if (view_.balloonVisible) {
        const QPixmap balloon = pictures_.balloon(balloonPicture());
        if (!balloon.isNull()) {
            drawPicture(p, kBalloon, balloon);
        } else {
            // The fallback balloon joins a rounded body with a tail pointing left toward the
            // commentator's face. The two are united so that no outline crosses the join.
            const bool dark = balloonPicture() == 1;
            p.setPen(QPen(dark ? QColor(200, 200, 200) : QColor(60, 60, 60), 15));
            p.setBrush(dark ? QColor(60, 60, 90) : QColor(255, 255, 255));
            QPainterPath path;
            path.addRoundedRect(QRectF(kBalloon.left() + 450, kBalloon.top() + 60, 2580, 480), 200, 200);
            QPainterPath tail;
            tail.moveTo(kBalloon.left() + 520, kBalloon.top() + 250);
            tail.lineTo(kBalloon.left() + 30, kBalloon.top() + 330);
            tail.lineTo(kBalloon.left() + 520, kBalloon.top() + 400);
            tail.closeSubpath();
            p.drawPath(path.united(tail));
        }
    }
    if (view_.commentFaceVisible) {
        const QPixmap face = pictures_.face(view_.commentFace);
        if (!face.isNull()) {
            drawPicture(p, kCommentFace, face);
        } else {
            p.setPen(QPen(Qt::black, 15));
            p.setBrush(QColor(255, 220, 170));
            // The face is the place inset by 40 twips at the top and bottom.
            p.drawEllipse(kCommentFace.adjusted(0, 40, 0, -40));
            p.setBrush(Qt::black);
            const QPointF c = QRectF(kCommentFace).center();
            p.drawEllipse(QPointF(c.x() - 110, c.y() - 70), 30, 40);
            p.drawEllipse(QPointF(c.x() + 110, c.y() - 70), 30, 40);
            // Faces 4 and 5 are pleased and teasing, the others stern: the mouth says which.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, 30));
            const QRectF mouth(c.x() - 120, c.y() + 20, 240, 150);
            // Qt arc angles start at three o'clock and run counter-clockwise. The 200°–340° arc is
            // the lower part of the ellipse, which makes a smile. The 20°–160° arc is the upper
            // part, which makes a frown.
            if (view_.commentFace == 4 || view_.commentFace == 5)
                p.drawArc(mouth.translated(0, -60), 200 * 16, 140 * 16);
            else
                p.drawArc(mouth.translated(0, 60), 20 * 16, 140 * 16);
        }
    }
    if (view_.commentVisible)
        drawText(p, kComment, QString::fromStdString(view_.comment), commentColour());
}

// Each of the kBallShapes slots can show the ball itself and its two clones. Each trail dot is
// drawn at its own position. All of them share the view's size in twips and its fill colour.
void PlayField::drawBalls(QPainter& p) {
    const float size = static_cast<float>(view_.ballSize);
    p.setPen(QPen(Qt::black, 15));
    p.setBrush(rgb(view_.ballFill));
    const auto ballAt = [&](float x, float y) { p.drawEllipse(QRectF(x, y, size, size)); };
    for (int i = 0; i < kBallShapes; ++i) {
        if (view_.ball[i])
            ballAt(view_.ballX[i], view_.ballTop);
        if (view_.cloneBehind[i])
            ballAt(view_.ballX[i] - kCloneOffset, view_.ballTop);
        if (view_.cloneAhead[i])
            ballAt(view_.ballX[i] + kCloneOffset, view_.ballTop);
    }
    for (int i = 0; i < kTrailDots; ++i) {
        if (view_.dot[i])
            ballAt(view_.dotPosition[i].x, view_.dotPosition[i].y);
    }
}

void PlayField::drawZoomPanel(QPainter& p) {
    const QRect panel = zoomPanelRect();
    p.save();
    // The clip keeps the bands and the timing bar inside the panel.
    p.setClipRect(panel);
    p.fillRect(panel, palette().color(QPalette::Window));
    p.setPen(Qt::NoPen);
    for (const StripShape& s : kTimingStrip) {
        p.setBrush(s.colour);
        p.drawRect(QRect(panel.left() + s.left, panel.top(), s.width, panel.height()));
    }
    p.setPen(QPen(Qt::black, 30));
    // zoomBarX is counted in twips from the panel's left edge.
    const double x = panel.left() + static_cast<double>(view_.zoomBarX);
    p.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
    p.restore();
    // The outline is drawn after restore, outside the clip, so its pen width shows on both sides
    // of the edge.
    p.setPen(QPen(Qt::darkGray, 15));
    p.setBrush(Qt::NoBrush);
    p.drawRect(panel);
}

void PlayField::drawPicture(QPainter& p, const QRect& twips, const QPixmap& picture) {
    // In device-independent pixels: a picture made at its place's size is then copied as it
    // is, where through the twips scale it would be resampled on every repaint.
    p.save();
    p.resetTransform();
    const QRect place = twipRect(twips.left(), twips.top(), twips.width(), twips.height());
    // A picture whose device-independent size matches the place is copied at its top-left without
    // scaling. Any other picture is stretched to fill the place.
    if (picture.deviceIndependentSize().toSize() == place.size())
        p.drawPixmap(place.topLeft(), picture);
    else
        p.drawPixmap(place, picture);
    p.restore();
}

void PlayField::drawText(QPainter& p, const QRect& twips, const QString& text, const QColor& colour,
                         Qt::Alignment align) {
    // Text is laid out in device-independent pixels so that its point size stays true.
    p.save();
    p.resetTransform();
    p.setPen(colour);
    p.setFont(font());
    // The text stays on one line in its place and is not wrapped. It uses the widget's font.
    p.drawText(twipRect(twips.left(), twips.top(), twips.width(), twips.height()), align | Qt::TextSingleLine,
               text);
    p.restore();
}

}  // namespace zephron::ui
