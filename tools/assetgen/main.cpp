// assetgen OUTDIR [PREVIEW.png]: writes every picture of the game into OUTDIR, at 1× under
// its plain name and at 2× as name@2x.png; optionally a contact sheet for checking by eye.
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <functional>

#include "faces.h"
#include "figures.h"
#include "paint_kit.h"
#include "reel.h"
#include "signs.h"

using namespace assetgen;

namespace {

// Writes the image as PNG with quality setting 9. On failure it prints the path to stderr and
// returns false, so callers can fold the result into one overall status.
bool Save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Both resolutions of one picture.
bool SaveBoth(const QDir& dir, const QString& name, const std::function<QImage(int)>& draw) {
    return Save(draw(1), dir.filePath(name + ".png")) && Save(draw(2), dir.filePath(name + "@2x.png"));
}

// Each cell is 90×95 logical pixels at scale 3, so the sheet is 3240×1425. Rows 0-2 hold the 12
// pitcher frames for backgrounds 1-3, and rows 3-4 hold the batters.
QImage Sheet() {
    // Every figure at 3× on its own background, one row per background, then faces and signs.
    const int s = 3;
    QImage sheet(12 * 90 * s, 5 * 95 * s, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&sheet);
    for (int bg = 1; bg <= 3; ++bg) {
        const Backdrop& b = BackdropFor(bg);
        const int y = (bg - 1) * 95 * s;
        // The field colour covers only 92 of the 95 logical rows, leaving a 3-pixel grey band
        // between rows.
        p.fillRect(0, y, sheet.width(), 92 * s, b.field);
        for (int f = 0; f < 12; ++f) {
            p.drawImage(f * 90 * s, y, Pitcher(f, bg, s));
        }
    }
    const int y = 3 * 95 * s;
    for (int bg = 1; bg <= 3; ++bg) {
        const Backdrop& b = BackdropFor(bg);
        // Each background gets a batter block four cells wide at x0 = 0, 1080 or 2160. Inside the
        // block, frames wrap four to a line, so frame 5 lands at x0+270, y+276.
        const int x0 = (bg - 1) * 4 * 90 * s;
        p.fillRect(x0, y, 4 * 90 * s, 2 * 95 * s, b.field);
        for (int f = 0; f < 7; ++f) {
            p.drawImage(x0 + (f % 4) * 90 * s, y + (f / 4) * 92 * s, Batter(f, bg, s));
        }
    }
    return sheet;
}

QImage SignSheet() {
    const int s = 3;
    // The sheet is 1050×420. The top half is cyan and the bottom half is black, so faces, balloons
    // and the honki sign can be checked against both grounds.
    QImage sheet(700 * s / 2, 140 * s, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x80, 0xFF, 0xFF));
    QPainter p(&sheet);
    p.fillRect(0, 70 * s, sheet.width(), 70 * s, Qt::black);
    for (int n = 0; n < kFaceCount; ++n) {
        p.drawImage(n * 36 * s, 2 * s, WithHalo(CommentatorFace(n, s), s, QColor(255, 255, 255, 230)));
        p.drawImage(n * 36 * s, 72 * s, WithHalo(CommentatorFace(n, s), s, QColor(255, 255, 255, 230)));
    }
    p.drawImage(0, 42 * s, Balloon(0, s));
    p.drawImage(210 * s, 42 * s, Honki(s));
    p.drawImage(0, 95 * s, Balloon(1, s));
    p.drawImage(210 * s, 95 * s, Honki(s));
    p.drawImage(280 * s, 42 * s, Icon(64 * s / 2));
    return sheet;
}

QImage ReelSheet() {
    // The blank card, then the cards in use and not in use, one row each.
    const int s = 2;
    // Column 0 of the top row holds the blank card. Columns 1-10 hold levels 1-10, with in use on
    // the top row and not in use below.
    QImage sheet(11 * kReelSide * s, 2 * kReelSide * s, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    p.drawImage(0, 0, ReelBlank(s));
    for (int level = 1; level <= 10; ++level) {
        p.drawImage(level * kReelSide * s, 0, ReelLevel(level, true, s));
        p.drawImage(level * kReelSide * s, kReelSide * s, ReelLevel(level, false, s));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    // This must be set before QGuiApplication is constructed, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR [PREVIEW-PREFIX]\n");
        return 2;
    }
    // The same font on every machine, so that the pictures come out the same.
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"));
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates OUTDIR along with any missing parents. This failure exits with 1, while
    // a usage error exits with 2.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // Results are combined with &=, so one failed write does not stop the rest. The process exits
    // with 1 if any write failed.
    bool ok = true;
    for (int bg = 1; bg <= 3; ++bg) {
        const QString set = BackdropFor(bg).suffix;
        for (int f = 0; f < 12; ++f) {
            // The names use the backdrop suffix, e.g. background 2 gives "pitcher_blk_7". The
            // lambdas capture f and bg by reference, which works because SaveBoth calls them
            // before the loop moves on.
            ok &= SaveBoth(dir, QStringLiteral("pitcher_%1_%2").arg(set).arg(f),
                           [&](int s) { return Pitcher(f, bg, s); });
        }
        for (int f = 0; f < 7; ++f) {
            ok &= SaveBoth(dir, QStringLiteral("batter_%1_%2").arg(set).arg(f),
                           [&](int s) { return Batter(f, bg, s); });
        }
    }
    for (int n = 0; n < kFaceCount; ++n) {
        ok &= SaveBoth(dir, QStringLiteral("face_%1").arg(n),
                       [&](int s) { return WithHalo(CommentatorFace(n, s), s, QColor(255, 255, 255, 230)); });
    }
    for (int n = 0; n < 2; ++n) {
        ok &= SaveBoth(dir, QStringLiteral("fukidashi_%1").arg(n), [&](int s) { return Balloon(n, s); });
    }
    ok &= SaveBoth(dir, QStringLiteral("honki"), [](int s) { return Honki(s); });
    ok &= SaveBoth(dir, QStringLiteral("reel_blank"), [](int s) { return ReelBlank(s); });
    for (int level = 1; level <= 10; ++level) {
        for (const bool inUse : {true, false}) {
            ok &= SaveBoth(dir, QStringLiteral("reel_%1_%2").arg(level).arg(inUse ? "on" : "off"),
                           [&](int s) { return ReelLevel(level, inUse, s); });
        }
    }
    // The icons are written at fixed pixel sizes, each at a single resolution.
    ok &= Save(Icon(32), dir.filePath(QStringLiteral("icon.png")));
    ok &= Save(Icon(48), dir.filePath(QStringLiteral("icon_48.png")));
    ok &= Save(Icon(256), dir.filePath(QStringLiteral("icon_256.png")));
    // The preview sheets are written only when a second argument is given, e.g. prefix "out/p"
    // gives out/p-figures.png, out/p-signs.png and out/p-reel.png.
    if (argc >= 3) {
        const QString prefix = QString::fromLocal8Bit(argv[2]);
        ok &= Save(Sheet(), prefix + "-figures.png");
        ok &= Save(SignSheet(), prefix + "-signs.png");
        ok &= Save(ReelSheet(), prefix + "-reel.png");
    }
    return ok ? 0 : 1;
}
