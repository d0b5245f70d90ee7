/*
 * Runs a modal, non-native file dialog for pitcher files in open or save mode and returns the
 * chosen path or nullopt; the two public functions differ only in title and mode.
 */
#include "pitchers/ui/pitcher_file_dialog.h"

#include <QFileDialog>

namespace zephron::pitchers {
namespace {

// "ピッチャーファイル(*.pit)", matching either case as the game's files are named "….PIT".
const QString kFilter = QStringLiteral("ピッチャーファイル(*.pit) (*.pit *.PIT)");

// The dialog starts in startPath's folder with its file preselected. Save mode accepts a new name,
// adds PIT when no suffix is typed and does not confirm overwriting. Cancel or an empty selection
// gives nullopt; otherwise the first file comes back with surrounding whitespace trimmed.
std::optional<std::string> ask(QWidget* parent, const char* title, const std::string& startPath, bool save) {
    QFileDialog dialog(parent, QString::fromUtf8(title), QString::fromStdString(startPath), kFilter);
    dialog.setObjectName(QStringLiteral("cdlPitcher"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("PIT"));
    dialog.selectFile(QString::fromStdString(startPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().trimmed().toStdString();
}

}  // namespace

std::optional<std::string> AskPitcherFileToOpen(QWidget* parent, const std::string& startPath) {
    return ask(parent, kPitcherOpenTitle, startPath, false);
}

std::optional<std::string> AskPitcherFileToSave(QWidget* parent, const std::string& startPath) {
    return ask(parent, kPitcherSaveTitle, startPath, true);
}

}  // namespace zephron::pitchers
