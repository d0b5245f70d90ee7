/*
 * Builds the Qt file dialogs the players windows use and holds their shared painting helpers. A
 * FileDialogRequest's folder, file name, title and filter, written as "caption|*.a;*.b", become a
 * QFileDialog through QtFilter and DefaultSuffix. ask returns the chosen path with native
 * separators. The colour helpers map point classes and swatches to colours and apply them through
 * a widget's palette.
 */
#include "players/ui/file_dialog_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPalette>
#include <algorithm>

#include "core/pitch_tables.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

QString startPath(const FileDialogRequest& request) {
    return QDir(QString::fromStdString(request.folder)).filePath(QString::fromStdString(request.fileName));
}

std::optional<std::string> ask(QWidget* parent, const FileDialogRequest& request,
                               QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString::fromStdString(request.title), startPath(request),
                       QtFilter(request.filter));
    dialog.setAcceptMode(mode);
    // A save dialog, or an open dialog that may create a new file, accepts names that do not exist
    // yet; otherwise only existing files can be chosen.
    const bool anyName = mode == QFileDialog::AcceptSave || request.newFileAllowed;
    dialog.setFileMode(anyName ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (anyName)
        dialog.setDefaultSuffix(DefaultSuffix(request.filter));
    // The game asks about replacing a file in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Both Cancel and an accepted dialog with no selection give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

QString DefaultSuffix(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    // Example: in "Ranking|*.rnk;*.rk2" the search finds "|*." and keeps "rnk;*.rk2" up to the
    // first semicolon, giving "rnk". A filter without "|*." gives an empty suffix.
    const qsizetype dot = text.indexOf(QStringLiteral("|*."));
    if (dot < 0)
        return {};
    return text.mid(dot + 3).section(QLatin1Char(';'), 0, 0);
}

QString QtFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return text;
    QString patterns = text.mid(bar + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString caption = text.left(bar);
    // The game's captions already name their patterns, "…(*.rpy)": Qt reads the last brackets,
    // so they are replaced instead of repeated.
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    // open > 0 requires some caption text before the bracket. Example: "Replay(*.rpy)|*.rpy"
    // becomes "Replay(*.rpy)", while "Replay|*.rpy;*.rk2" becomes "Replay (*.rpy *.rk2)".
    if (caption.endsWith(QLatin1Char(')')) && open > 0)
        return caption.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')');
    return caption + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

std::optional<std::string> AskOpenFile(QWidget* parent, const FileDialogRequest& request) {
    return ask(parent, request, QFileDialog::AcceptOpen);
}

std::optional<std::string> AskSaveFile(QWidget* parent, const FileDialogRequest& request) {
    return ask(parent, request, QFileDialog::AcceptSave);
}

void FitLongestPitchName(QWidget* label) {
    // The widest width is kept across calls and recomputed only when a label arrives with a font
    // different from the one last measured.
    static int widest = 0;
    static QFont measuredWith;
    if (widest == 0 || measuredWith != label->font()) {
        const QFontMetrics metrics(label->font());
        widest = 0;
        // Every combination of these speed codes, stops 0-3 and special 0-9 is named and measured;
        // the widest name plus 8 pixels becomes each label's minimum width.
        for (int speed : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}) {
            for (int stops = 0; stops <= 3; ++stops) {
                for (int special = 0; special <= 9; ++special) {
                    const PitchRecord pitch{static_cast<std::int16_t>(speed),
                                            static_cast<std::int16_t>(stops),
                                            static_cast<std::int16_t>(special)};
                    const QString name = QString::fromStdString(PitchName(pitch));
                    widest = std::max(widest, metrics.horizontalAdvance(name));
                }
            }
        }
        measuredWith = label->font();
    }
    label->setMinimumWidth(widest + 8);
}

QColor ClassColour(PointClass pointClass) {
    switch (pointClass) {
        case PointClass::HomeRun:
            return Qt::red;
        case PointClass::Strong:
            return Qt::yellow;
        case PointClass::Hit:
            return Qt::green;
        case PointClass::Weak:
            return Qt::cyan;
        case PointClass::Miss:
            return Qt::magenta;
    }
    // Reached only for a value outside the five enumerators.
    return Qt::magenta;
}

QColor SwatchColour(Swatch swatch) {
    switch (swatch) {
        case Swatch::Magenta:
            return Qt::magenta;
        case Swatch::Cyan:
            return Qt::cyan;
        case Swatch::Green:
            return Qt::green;
        case Swatch::Yellow:
            return Qt::yellow;
        case Swatch::Red:
            return Qt::red;
        case Swatch::ButtonFace:
            break;
    }
    // ButtonFace takes the default palette's button colour, so it follows the platform style.
    return QPalette().color(QPalette::Button);
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    // Without auto-fill a label paints no background, so the Window colour set here would not
    // show.
    widget->setAutoFillBackground(true);
    widget->setPalette(p);
}

void PaintText(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

}  // namespace zephron::players
