// The windows are laid out in twips, 15 to a pixel at the standard 96 dots per inch; Qt's
// device-independent pixels then scale the whole layout on high-density screens.
#pragma once

#include <QRect>

namespace zephron::kit {

constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr QRect twipRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace zephron::kit
