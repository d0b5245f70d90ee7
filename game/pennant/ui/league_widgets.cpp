/*
 * Helpers shared by the pennant windows: the system fixed-pitch font, the text colour of each cell
 * colour, styling a label with a text and background colour, and a correction-percentage label
 * coloured by the sign of its value.
 */
#include "pennant/ui/league_widgets.h"

#include <QFontDatabase>

#include "pennant/model/lottery.h"

namespace zephron::pennant {

QFont FixedPitchFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QColor CellQColor(CellColour colour) {
    switch (colour) {
        case CellColour::Blue:
            return QColor(0, 0, 255);
        case CellColour::Red:
            return QColor(255, 0, 0);
        default:
            return QColor(0, 0, 0);
    }
}

// The low byte is red, the next is green and the high byte is blue. For example, 0x112233 gives
// red 0x33, green 0x22, blue 0x11.
QColor BgrColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

void PaintLabel(QLabel* label, const QColor& text, const QColor& background) {
    QString style = QStringLiteral("color: %1;").arg(text.name());
    // A default-constructed QColor is invalid, so leaving out the background keeps the label's
    // own.
    if (background.isValid())
        style += QStringLiteral(" background-color: %1;").arg(background.name());
    label->setStyleSheet(style);
}

void ShowCorrectionPercent(QLabel* label, int percent) {
    label->setText(Q(PercentText(percent)));
    const std::uint32_t colour = percent < 0 ? 0x00FF00 : percent > 0 ? 0x0000FF : 0x80FFFF;
    // Auto-fill is needed for the background colour to be painted on the label.
    label->setAutoFillBackground(true);
    PaintLabel(label, QColor(0, 0, 0), BgrColour(colour));
}

}  // namespace zephron::pennant
