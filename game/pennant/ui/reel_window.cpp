/*
 * Shows the level lottery reel and drives it in time. ReelPictures gives a pixmap for each reel
 * picture: it loads a @2x file on dense screens, falls back to the plain file or a drawn card, and
 * caches by name. ReelView paints a ReelFrame in twips scaled to pixels, clipped to one cell in
 * the middle of a black area. ReelWindow owns the reel model, asks it for the delay before each
 * next step and runs the steps through the scheduler, rendering each result. When the model gives
 * no further delay, it emits decided with the drawn position and applied steps and closes.
 */
#include "pennant/ui/reel_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "kit/twips.h"
#include "kit/window_placement.h"
#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {
namespace {

// Sizes here are in twips: kit::px turns them into pixels, and paintEvent scales by 1 /
// kTwipsPerPixel.
constexpr int kAreaUnits = 1575;                           // Picture1
// Half the space left around one cell, which puts the cell in the middle of the area.
constexpr int kCellMargin = (kAreaUnits - kReelCell) / 2;  // the cell sits in the middle
constexpr int kFramePx = 5;                                // Shape1's border

}  // namespace

ReelPictures::ReelPictures(QString pictureFolder) : folder_(std::move(pictureFolder)) {}

QString ReelPictures::nameOf(const ReelPicture& which) {
    // Levels outside 1–10 use the blank picture; level 3 in use is named reel_3_on, and out of use
    // reel_3_off.
    if (which.level < 1 || which.level > 10)
        return QStringLiteral("reel_blank");
    return QStringLiteral("reel_%1_%2").arg(which.level).arg(which.inUse ? "on" : "off");
}

QPixmap ReelPictures::picture(const ReelPicture& which) {
    const QString name = nameOf(which);
    // Each name is loaded once per ReelPictures; a drawn fallback is cached too, so a file added
    // later is not seen by this object.
    const auto it = cache_.constFind(name);
    if (it != cache_.constEnd())
        return *it;
    QPixmap pixmap;
    // On a screen with a device pixel ratio above 1, the @2x file is tried first and marked as
    // ratio 2, so it paints at the same logical size.
    const bool dense = qApp != nullptr && qApp->devicePixelRatio() > 1.0;
    if (dense && pixmap.load(folder_ + "/" + name + "@2x.png"))
        pixmap.setDevicePixelRatio(2.0);
    else if (!QFileInfo::exists(folder_ + "/" + name + ".png") || !pixmap.load(folder_ + "/" + name + ".png"))
        pixmap = drawn(which);
    cache_.insert(name, pixmap);
    return pixmap;
}

// A plain stand-in when the picture file is missing: the level's number on a light or dark card.
QPixmap ReelPictures::drawn(const ReelPicture& which) const {
    const int side = kit::px(kReelCell);
    QPixmap pixmap(side, side);
    // Level 0 gives a dark card with no number. Other levels get their number at half the side,
    // red on light when in use and grey on dark otherwise.
    pixmap.fill(which.level == 0 ? QColor(0x30, 0x30, 0x30)
                : which.inUse    ? QColor(0xFF, 0xF0, 0xA0)
                                 : QColor(0x60, 0x60, 0x70));
    if (which.level != 0) {
        QPainter p(&pixmap);
        QFont font = p.font();
        font.setPixelSize(side / 2);
        font.setBold(true);
        p.setFont(font);
        p.setPen(which.inUse ? QColor(0xC0, 0x10, 0x10) : QColor(0xA0, 0xA0, 0xA8));
        p.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(which.level));
    }
    return pixmap;
}

ReelView::ReelView(ReelPictures& pictures, QWidget* parent) : QWidget(parent), pictures_(pictures) {
    setObjectName(QStringLiteral("Picture1"));
    // The area in pixels plus the frame on both sides.
    const int side = kit::px(kAreaUnits) + 2 * kFramePx;
    setFixedSize(side, side);
}

void ReelView::show(const ReelFrame& frame) {
    frame_ = frame;
    // Only stores the frame and asks for a repaint; drawing happens in paintEvent.
    update();
}

void ReelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The black area covers the red fill except for the kFramePx border, so the decision frame
    // shows a red rim.
    if (frame_.decisionFrame)
        p.fillRect(rect(), Qt::red);
    p.translate(kFramePx, kFramePx);
    const double scale = 1.0 / kit::kTwipsPerPixel;
    p.scale(scale, scale);
    p.fillRect(QRect(0, 0, kAreaUnits, kAreaUnits), Qt::black);
    p.setClipRect(QRect(kCellMargin, kCellMargin, kReelCell, kReelCell));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PlacedPicture& placed : frame_.pictures) {
        // A picture whose top lies a full cell or more above or below the cell cannot show through
        // the clip, so it is skipped.
        if (placed.top <= -kReelCell || placed.top >= kReelCell)
            continue;
        // Each picture covers what was drawn before it, its transparent corners showing black.
        const QRectF target(kCellMargin, kCellMargin + placed.top, kReelCell, kReelCell);
        p.fillRect(target, Qt::black);
        // An empty source rectangle draws the whole pixmap into the target.
        p.drawPixmap(target, pictures_.picture(placed.picture), QRectF());
    }
}

ReelWindow::ReelWindow(ReelSetup setup, core::RandomSource& random, core::Scheduler& scheduler, Row row,
                       QWidget* parent)
    : QDialog(parent, kNoCloseBox),
      reel_(std::move(setup), random),
      scheduler_(scheduler),
      row_(std::move(row)),
      pictures_(row_.pictureFolder) {
    setObjectName(QStringLiteral("frmP_Settei_Action"));
    setWindowTitle(QStringLiteral("レベルを決めます"));
    // Application-modal and without a close box, so the lottery holds the program until it ends.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kit::px(3540), kit::px(2640));

    auto* name = kit::place(new QLabel(row_.name, this), "lblName", 120, 90, 1800, 300);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    name->setFont(bold);
    name->adjustSize();
    kit::place(new QLabel(QStringLiteral("さんのレベル"), this), "Label1", 120 + name->width() * 15 + 60, 120,
               1500, 255);

    view_ = new ReelView(pictures_, this);
    view_->move(kit::px(120), kit::px(540));

    lblHosei_ = kit::place(new QLabel(QStringLiteral("補正中"), this), "lblHosei", 2100, 600, 1200, 300);
    QFont red = lblHosei_->font();
    red.setBold(true);
    lblHosei_->setFont(red);
    PaintLabel(lblHosei_, QColor(255, 0, 0));
    lblHosei_->hide();
    kit::place(new QLabel(QStringLiteral("補正率"), this), "Label2", 2100, 1020, 1200, 255);
    lblRitsu_ = kit::place(new QLabel(this), "lblHoseiRitsu", 2100, 1290, 900, 285);
    lblRitsu_->setAlignment(Qt::AlignCenter);
    if (row_.percent)
        ShowCorrectionPercent(lblRitsu_, *row_.percent);
    cmdStop_ =
        kit::place(new QPushButton(QStringLiteral("ストップ"), this), "cmdStop", 2100, 1710, 1215, 375);
    cmdShort_ = kit::place(new QPushButton(QStringLiteral("短縮"), this), "cmdShort", 2100, 2160, 1215, 375);
    // Both buttons stay disabled until a frame enables them, and they are never auto-default, so
    // Enter does nothing until render makes Stop the default.
    for (QPushButton* b : {cmdStop_, cmdShort_}) {
        b->setEnabled(false);
        b->setAutoDefault(false);
    }
    connect(cmdStop_, &QPushButton::clicked, this, [this] { press(false); });
    connect(cmdShort_, &QPushButton::clicked, this, [this] { press(true); });

    // The place the window had last time, when it is still on a screen.
    bool placed = false;
    // The stored position is used only when a point 20 pixels inside its corner lies on a screen;
    // otherwise the window is centred.
    if (row_.settings != nullptr) {
        const QPoint at(kit::px(core::SettingNumber(row_.settings->text(core::setting::LotteryLeft))),
                        kit::px(core::SettingNumber(row_.settings->text(core::setting::LotteryTop))));
        if (QGuiApplication::screenAt(at + QPoint(20, 20)) != nullptr) {
            move(at);
            placed = true;
        }
    }
    if (!placed)
        kit::CentreOnScreen(this);
    render();
}

ReelWindow::~ReelWindow() {
    // Cancelling the pending step keeps the scheduler from calling into a destroyed window.
    if (pending_)
        scheduler_.cancel(*pending_);
}

void ReelWindow::start() {
    schedule();
}

void ReelWindow::schedule() {
    // Any pending step is cancelled first, so at most one is ever queued.
    if (pending_) {
        scheduler_.cancel(*pending_);
        pending_.reset();
    }
    const std::optional<int> delay = reel_.nextDelay();
    if (!delay) {
        finish();
        return;
    }
    pending_ = scheduler_.after(*delay, [this] {
        pending_.reset();
        runStep();
    });
}

void ReelWindow::runStep() {
    // Runs at least one step and then, at once, every following step whose delay is 0, so those
    // steps appear as one rendered frame.
    do {
        reel_.step();
    } while (reel_.nextDelay() == 0);
    render();
    schedule();
}

void ReelWindow::render() {
    const ReelFrame& frame = reel_.frame();
    view_->show(frame);
    lblHosei_->setVisible(reel_.correctingShown());
    const bool wasEnabled = cmdStop_->isEnabled();
    cmdStop_->setEnabled(frame.buttonsEnabled);
    cmdShort_->setEnabled(frame.buttonsEnabled);
    // Stop becomes the default and gets focus only when the buttons go from disabled to enabled,
    // so later renders do not move the focus.
    if (frame.buttonsEnabled && !wasEnabled) {
        cmdStop_->setDefault(true);
        cmdStop_->setFocus();
    }
}

void ReelWindow::press(bool shortForm) {
    if (shortForm)
        reel_.pressShort();
    else
        reel_.pressStop();
    render();
    // Rescheduling replaces the pending timer with the delay the model gives after the press.
    schedule();
}

void ReelWindow::finish() {
    // done_ makes the decision happen once; the place is stored and decided emitted before accept
    // closes the dialog.
    if (done_)
        return;
    done_ = true;
    storePlace();
    emit decided(reel_.drawnPosition(), reel_.appliedSteps());
    accept();
}

void ReelWindow::storePlace() {
    // Nothing is stored while minimised. Coordinates go into the settings in twips, and only when
    // StorableReelCoordinate accepts them.
    if (row_.settings == nullptr || isMinimized())
        return;
    const int left = pos().x() * kit::kTwipsPerPixel;
    const int top = pos().y() * kit::kTwipsPerPixel;
    if (StorableReelCoordinate(left))
        row_.settings->writeNumber(core::setting::LotteryLeft, left);
    if (StorableReelCoordinate(top))
        row_.settings->writeNumber(core::setting::LotteryTop, top);
}

// The draw cannot be abandoned half-way: the window closes itself when the level is decided.
void ReelWindow::closeEvent(QCloseEvent* event) {
    if (!done_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ReelWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is swallowed so that QDialog does not reject the lottery.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zephron::pennant
