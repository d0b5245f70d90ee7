// The game's pictures (frmPicture): pitcher and batter frames per background set, the
// commentator's faces, the two balloons, the serious-ball sign and the tray icon. Each is read
// once from the "pictures" folder of the assets; a missing file gives a null pixmap and the
// play field draws a simple figure in its place.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

namespace zephron::ui {

class PictureBook {
  public:
    static constexpr int kPitcherFrames = 12;  // 0-11
    static constexpr int kBatterFrames = 7;    // 0-6
    static constexpr int kFaces = 9;           // 0-8

    explicit PictureBook(QString assetFolder);

    // Background 1 水色, 2 黒, 3 白 chooses the set _blu, _blk, _wht.
    QPixmap pitcher(int background, int frame);
    QPixmap batter(int background, int frame);
    QPixmap face(int n);
    QPixmap balloon(int n);  // 0 light, 1 dark
    QPixmap honki();
    QPixmap icon();  // pctIcon: the program's icon, drawn when no file is there

    // The file name a picture is looked up under, without folder and extension.
    static QString pitcherName(int background, int frame);
    static QString batterName(int background, int frame);

  private:
    QPixmap load(const QString& name);

    QString folder_;
    QHash<QString, QPixmap> cache_;
};

}  // namespace zephron::ui
