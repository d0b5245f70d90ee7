// The comment balloon (206 × 44; 0 light with room for black text, 1 dark for white text),
// the 本気 sign (57 × 19) and the program icon (square, any size).
#pragma once

#include <QImage>

namespace assetgen {

constexpr int kBalloonWidth = 206, kBalloonHeight = 44;
constexpr int kHonkiWidth = 57, kHonkiHeight = 19;

QImage Balloon(int n, int scale);
QImage Honki(int scale);
QImage Icon(int size);

}  // namespace assetgen
