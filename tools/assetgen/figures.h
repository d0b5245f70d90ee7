// The pitcher (frames 0-11: 0 standing, 1-8 windup, 9-11 follow-through) and the batter
// (frames 0-6: 0 ready, 1 bat raised during the windup, 2-6 the swing, 4 meeting the ball).
#pragma once

#include <QImage>

namespace assetgen {

constexpr int kPitcherWidth = 89, kPitcherHeight = 90;
constexpr int kBatterWidth = 90, kBatterHeight = 90;

QImage Pitcher(int frame, int background, int scale);
QImage Batter(int frame, int background, int scale);

}  // namespace assetgen
