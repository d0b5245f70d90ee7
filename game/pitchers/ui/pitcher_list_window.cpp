/*
 * Shows downloadable pitchers in a modal dialog driven by a PitcherListFlow, with transfers going
 * through the WorkRunner. The constructor runs fetchList as work; when that ends, it closes the
 * notice, lets the flow show the result and fills the list. downloadAndPlay asks the flow which
 * file the selected row means, fetches it the same way, takes the pitcher from playDownloaded,
 * passes it to play_ and accepts the dialog. Each finishing step checks a QPointer, so it does
 * nothing to a window already destroyed, and a shared bool carries the transfer result from the
 * work to that step.
 */
#include "pitchers/ui/pitcher_list_window.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include "kit/twips.h"

using namespace zephron::kit;

namespace zephron::pitchers {

PitcherListWindow::PitcherListWindow(std::shared_ptr<PitcherListFlow> flow, kit::WorkRunner run,
                                     InternetNotice* notice, const QString& helpPage,
                                     std::function<void(const LoadedPitcher&)> play, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      flow_(std::move(flow)),
      run_(std::move(run)),
      helpPage_(helpPage),
      play_(std::move(play)) {
    setObjectName(QStringLiteral("frmOrgPitchList"));
    setWindowTitle(QStringLiteral("オリジナルピッチャー一覧"));
    setModal(true);
    setFixedSize(px(11400), px(6600));

    lstOrgPitch_ = new QListWidget(this);
    lstOrgPitch_->setObjectName(QStringLiteral("lstOrgPitch"));
    lstOrgPitch_->setGeometry(twipRect(120, 120, 11160, 4560));
    // The rows line up in columns only in a fixed-width font.
    lstOrgPitch_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* note = new QLabel(
        QStringLiteral("一度ダウンロードしたデータはＰＣ上に保存されるので次回からはオリジナルピッチャー"
                       "モードでファイルを開いて対決出来ます。"),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setGeometry(twipRect(120, 4800, 11160, 600));

    cmdDownload_ = new QPushButton(QStringLiteral("ダウンロードして対決"), this);
    cmdDownload_->setObjectName(QStringLiteral("cmdDownload"));
    cmdDownload_->setGeometry(twipRect(2400, 5640, 2600, 480));
    cmdCancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(twipRect(5200, 5640, 1800, 480));
    cmdHelp_ = new QPushButton(QStringLiteral("ヘルプ"), this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp_->setGeometry(twipRect(7200, 5640, 1800, 480));
    for (QPushButton* b : {cmdDownload_, cmdCancel_, cmdHelp_})
        b->setAutoDefault(false);

    connect(cmdDownload_, &QPushButton::clicked, this, &PitcherListWindow::downloadAndPlay);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpPage_)); });

    // Loading: the list is fetched while the notice says so; the rows come when it ends.
    cmdDownload_->setEnabled(false);
    // connected is shared because the finishing lambda reads it later, after the constructor has
    // returned.
    auto connected = std::make_shared<bool>(false);
    QPointer<PitcherListWindow> self(this);
    QPointer<InternetNotice> shownNotice(notice);
    // The work lambda holds its own copy of the flow pointer, so the flow stays alive even if the
    // window is deleted first.
    run_([flow = flow_, connected] { *connected = flow->fetchList(); },
         [self, shownNotice, connected] {
             // The notice is closed before the window check, so it closes even when the window is
             // already gone.
             if (shownNotice)
                 shownNotice->close();
             if (!self)
                 return;
             self->flow_->showList(*connected);
             for (const std::string& row : self->flow_->rows())
                 self->lstOrgPitch_->addItem(QString::fromStdString(row));
             // Download becomes possible only now, once the rows are in the list.
             self->cmdDownload_->setEnabled(true);
         });
}

void PitcherListWindow::downloadAndPlay() {
    // No selection gives -1 for the flow to handle; currentRow alone can name a row that is not
    // selected.
    const int row = lstOrgPitch_->selectedItems().isEmpty() ? -1 : lstOrgPitch_->currentRow();
    const auto fileName = flow_->chooseDownload(row);
    if (!fileName)
        return;
    // Disabled during the transfer so a second click cannot start another; it is re-enabled before
    // playing, so after a failed download the button works again.
    cmdDownload_->setEnabled(false);
    auto connected = std::make_shared<bool>(false);
    QPointer<PitcherListWindow> self(this);
    run_([flow = flow_, name = *fileName, connected] { *connected = flow->fetchPitcher(name); },
         [self, name = *fileName, connected] {
             if (!self)
                 return;  // closed meanwhile: the pitcher is not played
             self->cmdDownload_->setEnabled(true);
             const auto pitcher = self->flow_->playDownloaded(name, *connected);
             if (!pitcher)
                 return;
             if (self->play_)
                 self->play_(*pitcher);
             // The dialog closes only after a pitcher was obtained and handed to play_.
             self->accept();
         });
}

}  // namespace zephron::pitchers
