// The players and rankings part in the running game: the player roster and the two ranking
// lists live here for the whole run. The roster is the engine's player source, the lists the
// first step of a finished game, and the keys and menus open the part's windows.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "players/ui/players_part.h"

#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "pennant/model/pennant_merge.h"
#include "players/model/ranking_hooks.h"
#include "players/ui/data_window.h"
#include "players/ui/file_dialog_window.h"
#include "players/ui/file_merge_window.h"
#include "players/ui/file_set_window.h"
#include "players/ui/menu_actions.h"
#include "players/ui/player_select_window.h"
#include "players/ui/player_window.h"
#include "players/ui/ranking_window.h"
#include "ui/app_parts.h"
#include "ui/main_window.h"

using namespace zephron::core;
using namespace zephron::kit;
using namespace zephron::ui;

namespace zephron::players {
namespace {

constexpr const char* kReplayFilter = "リプレイデータファイル(*.rpy)|*.rpy";
constexpr int kPlayerEntryHelpTopic = 19;
constexpr int kFileSetHelpTopic = 20;

// Acts as the engine's player source and as a game listener, and owns the roster, both ranking
// lists and the part's windows for the run. It must outlive the engine's use of the pointer given
// in wire.
class PlayersPart final : public PlayerSource, public GameListener {
  public:
    // Members are built in declaration order. fileSet_ comes before roster_ and book_, which take
    // it by reference. stepUi_ gets a lambda that builds the host only when it is called.
    explicit PlayersPart(ui::AppParts& parts)
        : engine_(parts.engine),
          settings_(parts.settings),
          window_(parts.window),
          prompter_(parts.prompter),
          programFolder_(parts.programFolder),
          assetFolder_(parts.assetFolder),
          helpFolder_(QDir(parts.assetFolder).filePath(QStringLiteral("help"))),
          fileSet_(parts.settings, parts.prompter, &parts.window, HelpPage(helpFolder_, kFileSetHelpTopic)),
          roster_(parts.settings, parts.prompter, fileSet_),
          book_(parts.settings, parts.prompter, fileSet_),
          stepUi_(
              parts.engine, book_, [this] { return rankingHost(); }, &parts.window),
          ranking_(book_, stepUi_),
          endOfGame_(parts.endOfGame) {}

    void wire() {
        // The files are created before any load, so a first run finds its default files in place.
        createFirstRunFiles();
        // Start-up: both lists, then the roster, are read (a missing file is asked for in that
        // order); the stored player becomes current.
        book_.load(RankingList::Ranking);
        book_.load(RankingList::AllTime);
        // The stored code is looked up only when reading the roster succeeded. Otherwise the
        // roster's current player is shown unchanged.
        if (roster_.load())
            roster_.selectByCode(settings_.playerLookupCode());
        showCurrentPlayer();

        // The engine gets this object as player source and listener only after the data is loaded,
        // so the first batter is the stored player.
        engine_.setPlayerSource(this);
        engine_.addListener(*this);
        kit::AddEndOfGameStep(endOfGame_, EndOfGameStage::Ranking, ranking_);

        // The data window must exist before the entries are provided, because the per-ball list
        // entry, the closing handler and ballJudged use data_ without a null check.
        data_ = new DataWindow(engine_, &window_);
        QObject::connect(&window_, &MainWindow::viewChanged, data_, &DataWindow::sync);
        for (const ui::MenuAction& a : MenuActions())
            window_.registerAction(a);
        window_.provide(kRankingEntry, [this] { openRankingWindow(RankingList::Ranking); });
        window_.provide(kAllTimeRankingEntry, [this] { openRankingWindow(RankingList::AllTime); });
        window_.provide(kPerBallListEntry, [this] {
            // The toggle reads the engine's view, so the entry's checked state follows
            // data.visible rather than the window itself.
            engine_.setDataWindowVisible(!engine_.view().data.visible);
            data_->sync();
        });
        window_.provide(kOpenReplayEntry, [this] { openReplay(); });
        window_.provide(kSaveReplayEntry, [this] { saveReplay(); });
        window_.provide(kFileSettingsEntry, [this] { openFileSettings(); });
        window_.provide(kPlayerEntryEntry, [this] { openPlayerEntry(); });
        window_.provide(kPlayerSelectEntry, [this] { openPlayerSelect(); });
        window_.provide(kMergeRankingsEntry, [this] { openMerge(MergeKind::Ranking); });
        window_.provide(kMergePennantEntry, [this] { openMerge(MergeKind::Pennant); });

        // Every other window closes with the main window.
        QObject::connect(&window_, &MainWindow::closing, data_, [this] {
            data_->hide();
            if (rankingWindow_)
                rankingWindow_->hide();
        });
    }

    // The engine's player source: the chosen player bats.
    Batter currentBatter() override {
        const PlayerRecord& p = roster_.current();
        return {p.playerName, p.handicap, p.playerCode};
    }
    void keepCurrentPlayer() override { kept_ = roster_.current(); }
    void showRecordedPlayer(const std::string& name, int handicap) override {
        PlayerRecord shown = roster_.current();
        shown.playerName = name;
        // Only the name and handicap change; the code and face stay those of the current player.
        shown.handicap = static_cast<std::int16_t>(handicap);
        roster_.setCurrent(shown);
        showCurrentPlayer();
    }
    bool restoreKeptPlayer() override { return restoreKept(); }

    // A replayed ball's controls are back: the windows that show them follow.
    void ballJudged(const BallJudged& ball) override {
        // Only replay steps matter here; live balls leave both windows as they are.
        if (!ball.replayStep)
            return;
        if (rankingWindow_)
            rankingWindow_->refreshControls();
        data_->sync();
    }

  private:
    // A new installation has empty data files at their default places, as the installer would
    // leave them; a file missing from a place the user chose goes through the file dialog.
    // The face dialog opens in the program folder's "bmp": it starts with the shipped faces.
    void shipFacePictures() const {
        const QDir shipped(QDir(assetFolder_).filePath(QStringLiteral("bmp")));
        const QDir faces(QDir(programFolder_).filePath(QStringLiteral("bmp")));
        // Copying happens only once. An existing bmp folder, a missing shipped folder or a failed
        // mkdir skips it, and a failed copy of a single file is ignored.
        if (faces.exists() || !shipped.exists() || !QDir(programFolder_).mkdir(QStringLiteral("bmp")))
            return;
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), faces.filePath(name));
    }

    void createFirstRunFiles() {
        shipFacePictures();
        for (int key : {setting::RankingPath, setting::AllTimeRankingPath, setting::PlayerFilePath}) {
            const std::string& path = settings_.text(key);
            // Only where nothing is: a link, FIFO or folder in the way is named when it is read.
            if (path != settings_.defaultText(key))
                continue;
            if (key == setting::PlayerFilePath)
                CreatePlayerFile(path);
            else
                CreateRankingFile(path);
        }
    }

    void showCurrentPlayer() {
        const PlayerRecord& p = roster_.current();
        window_.setPlayer(QString::fromStdString(p.playerName), p.handicap,
                          QString::fromStdString(p.faceFile));
    }

    bool restoreKept() {
        roster_.setCurrent(kept_);
        showCurrentPlayer();
        // The result reports only whether the kept player's face file exists; the player is
        // restored either way.
        return FaceFileExists(kept_.faceFile);
    }

    RankingWindowHost rankingHost() {
        RankingWindowHost host;
        // In series mode no player is kept or restored, and restorePlayer reports success without
        // touching the roster.
        host.opened = [this] {
            if (engine_.state().gameMode != ModeSeries)
                kept_ = roster_.current();
        };
        host.restorePlayer = [this] {
            if (engine_.state().gameMode == ModeSeries)
                return true;
            if (!restoreKept()) {
                prompter_.ask({"顔ファイルオープンエラー", "顔ファイルが指定の場所にありません",
                               MessageIcon::Warning, MessageButtons::Ok});
                return false;
            }
            return true;
        };
        // Clearing the pointer lets a later menu choice open a new ranking window. The QPointer
        // also clears itself once the window is deleted on close.
        host.releaseMenus = [this] { rankingWindow_ = nullptr; };
        host.saveReplay = [this] { saveReplay(); };
        // The online ranking action is offered only when some part provides that entry; otherwise
        // netRanking stays empty.
        if (window_.provides(ui::kOnlineRankingEntry))
            host.netRanking = [this] { window_.run(ui::kOnlineRankingEntry); };
        return host;
    }

    void openRankingWindow(RankingList list) {
        // Only one ranking window exists at a time. A second request just raises it, even if it
        // asks for the other list.
        if (rankingWindow_) {
            rankingWindow_->raise();
            return;
        }
        rankingWindow_ = new RankingWindow(engine_, book_, list, false, rankingHost(), &window_);
        rankingWindow_->setAttribute(Qt::WA_DeleteOnClose);
        rankingWindow_->selectLevel(engine_.state().menuLevel);
        rankingWindow_->show();
    }

    FileDialogRequest replayDialog(const char* title, const char* defaultName) const {
        FileDialogRequest request =
            DialogStartAt(settings_.replayPath(), programFolder_.toStdString(), defaultName);
        request.title = title;
        request.filter = kReplayFilter;
        return request;
    }

    // A replay file is remembered (record 22), so its path must fit the record.
    std::optional<std::string> askReplayPath(const std::function<std::optional<std::string>()>& ask) {
        return AskStorablePath(settings_, setting::ReplayPath, prompter_, ask);
    }

    void openReplay() {
        const auto path = askReplayPath([this] {
            return AskOpenFile(&window_, replayDialog("リプレイデータの読み込み", "ZEPHRON.RPY"));
        });
        if (!path)
            return;
        engine_.OpenReplayFile(*path);
        data_->sync();
    }

    void saveReplay() {
        // The save dialog is parented to an open ranking window so that it appears over it.
        QWidget* parent = rankingWindow_ ? static_cast<QWidget*>(rankingWindow_.data()) : &window_;
        if (const auto path = askReplayPath(
                [&] { return AskSaveFile(parent, replayDialog("リプレイデータの保存", "ZEPHRON.rpy")); }))
            engine_.SaveReplayFile(*path);
    }

    void openFileSettings() {
        FileSetLoaders loaders;
        // The loaders reread the book's two lists and the roster. The model runs in All mode, and
        // both the model and the dialog live on the stack for this modal call only.
        loaders.ranking = [this] { book_.load(RankingList::Ranking); };
        loaders.allTime = [this] { book_.load(RankingList::AllTime); };
        loaders.players = [this] { roster_.load(); };
        FileSetModel model(FileSetMode::All, settings_, prompter_, loaders);
        FileSetWindow dialog(model, HelpPage(helpFolder_, kFileSetHelpTopic), &window_);
        dialog.exec();
    }

    void openPlayerEntry() {
        PlayerDialogModel model(roster_, prompter_);
        PlayerWindow dialog(
            model, programFolder_, [this] { showCurrentPlayer(); }, &window_,
            HelpPage(helpFolder_, kPlayerEntryHelpTopic));
        dialog.exec();
    }

    void openPlayerSelect() {
        engine_.SelectLevel(engine_.state().menuLevel);
        PlayerSelectModel model(roster_, settings_, prompter_);
        PlayerSelectWindow dialog(
            model,
            [this](const PlayerSelectOutcome& outcome) {
                showCurrentPlayer();
                // A choice may turn recording off, and the main window then stops recording
                // results.
                if (outcome.recordingOff)
                    window_.stopRecordingResults();
            },
            roster_, &window_);
        dialog.exec();
    }

    // The merge window serves both kinds; the league's files are merged by its own rules.
    void openMerge(MergeKind kind) {
        FileMergeModel model(kind, settings_, prompter_, &pennant::MergePennantFiles);
        FileMergeWindow dialog(model, helpFolder_, &window_);
        dialog.exec();
    }

    GameEngine& engine_;
    Settings& settings_;
    MainWindow& window_;
    Prompter& prompter_;
    QString programFolder_;
    QString assetFolder_;
    QString helpFolder_;
    QtFileSetOpener fileSet_;
    PlayerRoster roster_;
    RankingBook book_;
    QtRankingStepUi stepUi_;
    RankingHooks ranking_;
    EndOfGamePipeline& endOfGame_;
    // VisitorPlayer is what restoreKept puts back if nothing has been kept yet.
    PlayerRecord kept_ = VisitorPlayer();
    QPointer<RankingWindow> rankingWindow_;
    DataWindow* data_ = nullptr;
};

}  // namespace

// The returned pointer owns the part. The caller must keep it alive while the engine and main
// window can call back into it, since wire hands them the raw this pointer and lambdas that
// capture it.
std::shared_ptr<void> WirePlayersAndRankings(ui::AppParts& parts) {
    auto part = std::make_shared<PlayersPart>(parts);
    part->wire();
    return part;
}

}  // namespace zephron::players
