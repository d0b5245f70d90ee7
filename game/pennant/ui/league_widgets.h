// Small pieces the pennant windows share: the fixed-pitch font of the lists, cell colours and
// label backgrounds as 0xBBGGRR values, and dialogs without a close box.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <cstdint>
#include <string>

#include "pennant/model/league_table.h"

namespace zephron::pennant {

QFont FixedPitchFont();
QColor CellQColor(CellColour colour);
// A 0xBBGGRR colour as the game writes it.
QColor BgrColour(std::uint32_t bgr);
void PaintLabel(QLabel* label, const QColor& text, const QColor& background = QColor());
// A "補正率" label: the percentage as the lottery writes it, on green below zero, blue above, and
// light cyan at zero.
void ShowCorrectionPercent(QLabel* label, int percent);
inline QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace zephron::pennant
