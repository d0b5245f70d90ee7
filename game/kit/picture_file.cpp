/*
 * Checks a user-named path before decoding it, then decodes into a temporary, so the caller's
 * pixmap changes only on success.
 */
#include "kit/picture_file.h"

#include <QFileInfo>

namespace zephron::kit {

bool IsLoadablePicture(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.size() <= kPictureMaxBytes;
}

bool LoadPicture(const QString& path, QPixmap& pixmap) {
    if (!IsLoadablePicture(path))
        return false;
    QPixmap loaded;
    if (!loaded.load(path))
        return false;
    pixmap = loaded;
    return true;
}

}  // namespace zephron::kit
