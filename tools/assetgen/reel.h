// The pictures of the level lottery's reel (100 × 100): a blank card, and per level 1-10 one
// card for a level in use and a greyed one for a level the pennant does not use.
#pragma once

#include <QImage>

namespace assetgen {

constexpr int kReelSide = 100;

QImage ReelBlank(int scale);
QImage ReelLevel(int level, bool inUse, int scale);

}  // namespace assetgen
