#include "players/ui/file_dialog_window.h"

#include <QDir>
#include <QFileDialog>
#include <QPalette>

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
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The game asks about replacing a file in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

QString QtFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return text;
    QString patterns = text.mid(bar + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return text.left(bar) + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

std::optional<std::string> AskOpenFile(QWidget* parent, const FileDialogRequest& request) {
    return ask(parent, request, QFileDialog::AcceptOpen);
}

std::optional<std::string> AskSaveFile(QWidget* parent, const FileDialogRequest& request) {
    return ask(parent, request, QFileDialog::AcceptSave);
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
    return QPalette().color(QPalette::Button);
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setAutoFillBackground(true);
    widget->setPalette(p);
}

void PaintText(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

}  // namespace zephron::players
