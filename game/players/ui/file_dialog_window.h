// What the windows of the players part share: the open and save dialogs built from a
// FileDialogRequest, the colours of the point classes, and a window without a close box.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "core/view_state.h"
#include "players/model/file_set_model.h"
#include "players/model/ranking_rows.h"

namespace zephron::players {

// "caption|*.a;*.b" as Qt writes a filter: "caption (*.a *.b)".
QString QtFilter(const std::string& filter);
// The extension a typed name without one gets: the filter's first pattern ("rnk").
QString DefaultSuffix(const std::string& filter);

// The open and save dialogs; nullopt when cancelled. The save dialog does not ask about an
// existing file itself: the caller asks in the game's words.
std::optional<std::string> AskOpenFile(QWidget* parent, const FileDialogRequest& request);
std::optional<std::string> AskSaveFile(QWidget* parent, const FileDialogRequest& request);

// Room for the longest pitch name a per-ball list can show, so no name is cut.
void FitLongestPitchName(QWidget* label);

QColor ClassColour(PointClass pointClass);
QColor SwatchColour(core::Swatch swatch);
// The background of a label.
void PaintBackground(QWidget* widget, const QColor& colour);
void PaintText(QWidget* widget, const QColor& colour);

// Dialogs that the game's windows show without a close box.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace zephron::players
