/*
 * Plugs the ranking and notices features into the running game. WireInternet builds one
 * InternetPart, which registers its menu actions and providers on the main window. When the
 * settings say notices are due and the environment does not switch them off, it also schedules the
 * notices load. Every window is opened through a zero-delay timer, so it appears after the event
 * that asked for it has been handled. Transfers run off the window thread through OffWindowThread,
 * and their follow-ups come back on it. The lambdas capture this, so the returned holder must keep
 * the part alive.
 */
#include "internet/ui/internet_part.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <cstdlib>

#include "core/random_source.h"
#include "core/settings_keys.h"
#include "internet/model/curl_file_transfer.h"
#include "internet/model/net_ranking_flow.h"
#include "internet/model/notices.h"
#include "internet/model/web_settings.h"
#include "internet/ui/menu_actions.h"
#include "internet/ui/net_ranking_window.h"
#include "internet/ui/notices_window.h"
#include "internet/ui/qt_browser_opener.h"
#include "internet/ui/user_id_window.h"
#include "kit/background_work.h"
#include "kit/internet_notice.h"
#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "ui/main_window.h"

using namespace zephron::core;
using namespace zephron::kit;
using zephron::ui::AppParts;

namespace zephron::internet {
namespace {

class InternetPart {
  public:
    explicit InternetPart(AppParts& parts) : parts_(parts), folder_(parts.programFolder.toStdString()) {}

    void wire() {
        for (const ui::MenuAction& a : MenuActions())
            parts_.window.registerAction(a);
        // Deferred so the dialog opens after the menu event that chose it has returned.
        parts_.window.provide(kUserIdEntry, [this] { later([this] { openUserId(); }); });
        parts_.window.provide(ui::kOnlineRankingEntry, [this] {
            // Over whichever ranking window asked for it.
            QWidget* over = QApplication::activeModalWidget();
            if (over == nullptr)
                over = QApplication::activeWindow();
            // A QPointer because the asking window may close before the timer fires; the main
            // window then becomes the parent.
            QPointer<QWidget> parent(over != nullptr ? over : &parts_.window);
            later([this, parent] { openNetRanking(parent ? parent.data() : &parts_.window); });
        });
        // Shown once the main window is up and the program's event loop runs.
        if (parts_.settings.noticesDue() && !NoticesSwitchedOff(std::getenv(kNoticesVariable)))
            later([this] { loadNotices(); });
    }

  private:
    // A zero-delay single shot tied to the main window runs f from its event loop, and f never
    // runs if that window is destroyed first.
    void later(std::function<void()> f) { QTimer::singleShot(0, &parts_.window, std::move(f)); }

    // Built anew at each call from the FTP endpoint read from the program folder. It is shared so
    // that a worker lambda can keep it alive after the caller has returned.
    std::shared_ptr<FileTransfer> transfer() const {
        return std::make_shared<CurlFileTransfer>(FtpEndpointFor(folder_));
    }

    void openUserId() {
        auto* dialog = new UserIdWindow(parts_.settings, parts_.prompter, &parts_.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    }

    void openNetRanking(QWidget* parent) {
        // The web base is read again at each opening, so a changed file or variable counts from
        // the next window on.
        auto flow =
            std::make_unique<NetRankingFlow>(parts_.engine.replay(), parts_.settings.userId(), folder_,
                                             WebBaseFor(folder_), parts_.prompter, browser_, random_);
        auto* dialog =
            new NetRankingWindow(std::move(flow), transfer(), kit::OffWindowThread(&parts_.window),
                                 HelpPage(QDir(parts_.assetFolder).filePath(QStringLiteral("help")),
                                          NetRankingWindow::kHelpContext),
                                 parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Application-modal, so no other window takes input while a submission is prepared.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    }

    // The connection notice, the files fetched away from the window thread, then the panel.
    void loadNotices() {
        auto* notice = new InternetNotice(&parts_.window);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        // No game starts while the panel is on its way.
        notice->setWindowModality(Qt::ApplicationModal);
        notice->showNow();
        QPointer<InternetNotice> noticeAlive(notice);
        // Both steps share this content. The worker fills it, and the done step reads it only
        // after the thread has finished, so the two never touch it at the same time.
        auto content = std::make_shared<NoticesContent>();
        // Drawn here on the window thread, so random_ is used only by that thread.
        const int marker = DrawMarkerNumber(random_);
        kit::OffWindowThread (&parts_.window)(
            [transfer = transfer(), folder = folder_, marker, content] {
                *content = LoadNotices(*transfer, folder, marker);
            },
            [this, content, noticeAlive] {
                showNotices(*content);
                // The notice is deleted on close, so the QPointer is null if it was already
                // closed.
                if (noticeAlive)
                    noticeAlive->close();
            });
    }

    void showNotices(const NoticesContent& content) {
        // This is empty when no web base is configured, and the panel then hides its address
        // label.
        const std::string advertising = WebAddress(WebBaseFor(folder_), kAdvertisingPagePath);
        NoticesActions actions;
        // The addresses are copied into the action so it does not depend on content outliving the
        // panel.
        actions.pictureClicked = [this, addresses = content.addresses](int slot) {
            OpenWebPage(browser_, addresses[slot]);
            const int marker = DrawMarkerNumber(random_);
            kit::OffWindowThread (&parts_.window)(
                [transfer = transfer(), folder = folder_, slot, marker] {
                    // The slot is 0-based on the panel and 1-based towards the server: a click on
                    // slot 0 uploads 1.
                    UploadClickMarker(*transfer, folder, slot + 1, marker);
                },
                [] {});
        };
        actions.advertisingPageClicked = [this, advertising] { OpenWebPage(browser_, advertising); };
        // The skip box's state is written as a setting each time the panel closes.
        actions.closed = [this](bool skip) { parts_.settings.writeFlag(setting::SkipNotices, skip); };
        auto* panel = new NoticesWindow(content, QString::fromStdString(advertising), std::move(actions),
                                        &parts_.window);
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setWindowModality(Qt::ApplicationModal);
        panel->show();
    }

    // The lambdas use browser_ and random_ through this, on the window thread only.
    AppParts& parts_;
    std::string folder_;
    QtBrowserOpener browser_;
    ClockSeededRandom random_;
};

}  // namespace

std::shared_ptr<void> WireInternet(AppParts& parts) {
    // The shared_ptr<void> holder hides the part's type while still destroying it properly.
    auto part = std::make_shared<InternetPart>(parts);
    part->wire();
    return part;
}

}  // namespace zephron::internet
