// The commentator's faces 0-8 (33 × 38): 0 shouting advice, 1 calm, 2 surprised, 3 sad,
// 4 delighted, 5 unimpressed, 6 frustrated, 7 angry, 8 laughing.
#pragma once

#include <QImage>

namespace assetgen {

constexpr int kFaceWidth = 33, kFaceHeight = 38, kFaceCount = 9;

QImage CommentatorFace(int n, int scale);

}  // namespace assetgen
