// Pictures named by the user (face pictures): loaded only from regular files of a sane size, so
// a FIFO cannot block the game and a huge file cannot fill its memory.
#pragma once

#include <QPixmap>
#include <QString>
#include <cstdint>

namespace zephron::kit {

// Far more than any face or photo needs.
constexpr std::int64_t kPictureMaxBytes = 16 << 20;

// Whether `path` names a regular file (a link to one counts) of at most kPictureMaxBytes.
bool IsLoadablePicture(const QString& path);
// Loads `path` into `pixmap` when it is loadable; false (and `pixmap` untouched) otherwise.
bool LoadPicture(const QString& path, QPixmap& pixmap);

}  // namespace zephron::kit
