/*
 * Loads the game's pictures by name from the "pictures" folder and keeps each result, a null one
 * included, so each name is looked up on disk once. The public getters build the name from the
 * background set and a clamped index, then go through load(). When icon() finds no file, it draws
 * its own picture.
 */
#include "ui/picture_book.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace zephron::ui {
namespace {

// 2 gives "blk" and 3 gives "wht". Any other value gives "blu", including 1, 0 and values out of
// range, e.g. 7.
const char* setSuffix(int background) {
    switch (background) {
        case 2:
            return "blk";
        case 3:
            return "wht";
        default:
            return "blu";
    }
}

}  // namespace

PictureBook::PictureBook(QString assetFolder) : folder_(QDir(assetFolder).absoluteFilePath("pictures")) {}

// The frame is not clamped here: pitcherName(2, 5) gives "pitcher_blk_5", and pitcherName(2, 20)
// gives "pitcher_blk_20".
QString PictureBook::pitcherName(int background, int frame) {
    return QStringLiteral("pitcher_%1_%2").arg(setSuffix(background)).arg(frame);
}

QString PictureBook::batterName(int background, int frame) {
    return QStringLiteral("batter_%1_%2").arg(setSuffix(background)).arg(frame);
}

// The frame is clamped first, so 15 loads frame 11 and -1 loads frame 0.
QPixmap PictureBook::pitcher(int background, int frame) {
    return load(pitcherName(background, std::clamp(frame, 0, kPitcherFrames - 1)));
}

QPixmap PictureBook::batter(int background, int frame) {
    return load(batterName(background, std::clamp(frame, 0, kBatterFrames - 1)));
}

QPixmap PictureBook::face(int n) {
    return load(QStringLiteral("face_%1").arg(std::clamp(n, 0, kFaces - 1)));
}

// Any n other than 1 loads picture 0.
QPixmap PictureBook::balloon(int n) {
    return load(QStringLiteral("fukidashi_%1").arg(n == 1 ? 1 : 0));
}

QPixmap PictureBook::honki() {
    return load(QStringLiteral("honki"));
}

// The loaded file wins. Otherwise a transparent 64 by 64 pixmap is painted: a bat as a four-point
// polygon, a white ball and two red arcs as its seams. Qt arc angles are in sixteenths of a
// degree.
QPixmap PictureBook::icon() {
    QPixmap file = load(QStringLiteral("icon"));
    if (!file.isNull())
        return file;
    // A ball on a bat, drawn once.
    QPixmap drawn(64, 64);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x50, 0x20), 1));
    p.setBrush(QColor(0xC0, 0x80, 0x40));
    QPainterPath bat;
    bat.moveTo(8, 56);
    bat.lineTo(14, 60);
    bat.lineTo(58, 18);
    bat.lineTo(48, 10);
    bat.closeSubpath();
    p.drawPath(bat);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6, 6, 26, 26));
    p.setPen(QPen(Qt::red, 2));
    p.drawArc(QRectF(2, 10, 14, 18), -60 * 16, 120 * 16);
    p.drawArc(QRectF(22, 10, 14, 18), 120 * 16, 120 * 16);
    return drawn;
}

// A name that failed to load is stored as a null pixmap, so later calls return null without
// touching the disk.
QPixmap PictureBook::load(const QString& name) {
    const auto it = cache_.constFind(name);
    if (it != cache_.constEnd())
        return *it;
    QPixmap pixmap;
    // A double-size picture serves every scaled screen or zoom: shrinking it stays crisp where
    // enlarging the plain one would blur.
    const bool dense = qApp != nullptr && qApp->devicePixelRatio() > 1.0;
    // The @2x file is given a pixel ratio of 2, so it takes the size of the plain picture in
    // device-independent pixels.
    if (dense && pixmap.load(folder_ + "/" + name + "@2x.png")) {
        pixmap.setDevicePixelRatio(2.0);
    } else {
        // The extensions are tried in this order, and the first file that exists and loads wins.
        // If none does, the pixmap stays null.
        for (const char* ext : {"png", "gif", "bmp", "jpg"}) {
            const QString path = folder_ + "/" + name + "." + ext;
            if (QFileInfo::exists(path) && pixmap.load(path))
                break;
        }
    }
    cache_.insert(name, pixmap);
    return pixmap;
}

}  // namespace zephron::ui
