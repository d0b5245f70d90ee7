// The windows are laid out in twips, 15 to a pixel at the standard 96 dots per inch; Qt's
// device-independent pixels then scale the whole layout on high-density screens.
#pragma once

#include <QRect>
#include <QString>

namespace zephron::kit {

constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr QRect twipRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// Names a child widget (for its window's tests and the focus order) and sets its place in twips.
template <typename W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(twipRect(left, top, width, height));
    return widget;
}

template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
    return place(widget, QString::fromLatin1(name), left, top, width, height);
}

}  // namespace zephron::kit
