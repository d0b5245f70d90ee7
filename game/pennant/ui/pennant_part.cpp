/*
 * Connects the pennant league to the running game through one PennantPart, which WirePennantLeague
 * makes and wires. The part registers the two pennant menu entries, listens to the engine and sits
 * in the end-of-game pipeline as the league step. Opening a pennant builds a PennantSession and a
 * PennantTurns over it, makes the turns the engine's player source, holds series input and shows
 * the pennant main window. The lottery, the match sub window and the list dialogs open from that
 * window. Dialogs asked for by menus and window buttons are deferred with zero-delay timers so
 * none runs inside the handler that asked, and leavePennant undoes the opening steps.
 */
#include "pennant/ui/pennant_part.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/game_engine.h"
#include "core/random_source.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "kit/qt_scheduler.h"
#include "pennant/model/kojin_table.h"
#include "pennant/model/league_setup.h"
#include "pennant/model/lottery.h"
#include "pennant/model/pennant_controller.h"
#include "pennant/model/pennant_session.h"
#include "pennant/model/pennant_turns.h"
#include "pennant/model/results_list.h"
#include "pennant/model/turn_notices.h"
#include "pennant/ui/handy_window.h"
#include "pennant/ui/legue_window.h"
#include "pennant/ui/list_windows.h"
#include "pennant/ui/lkojin_window.h"
#include "pennant/ui/lmain_window.h"
#include "pennant/ui/lsub_window.h"
#include "pennant/ui/menu_actions.h"
#include "pennant/ui/settei_window.h"
#include "players/model/player_file.h"
#include "players/model/ranking_file.h"
#include "ui/main_window.h"
#include "ui/memo_file.h"

using namespace zephron::core;

namespace zephron::pennant {
namespace {

constexpr char kPennantFilter[] = "ペナントデータファイル(*.sav)";
constexpr char kCommentsFile[] = "komento.txt";
constexpr char kMemoFile[] = "memo.txt";

// Only an existing regular file counts, so an empty path or a directory gives false; the
// error_code overload keeps a filesystem error from throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(core::pathFromUtf8(path), ec);
}

// Holds references to the engine, settings, main window, prompter and end-of-game pipeline taken
// from AppParts, so it must not outlive them.
class PennantPart final : public GameListener, public EndOfGameStep {
  public:
    explicit PennantPart(ui::AppParts& parts)
        : engine_(parts.engine),
          settings_(parts.settings),
          window_(parts.window),
          prompter_(parts.prompter),
          programFolder_(parts.programFolder.toStdString()),
          helpFolder_(QDir(parts.assetFolder).filePath(QStringLiteral("help"))),
          pictureFolder_(QDir(parts.assetFolder).filePath(QStringLiteral("pictures"))),
          endOfGame_(parts.endOfGame) {}

    // Must run once after construction. It registers this object with the engine and the pipeline,
    // adds the menu entries and gives each its action; a view change redraws the sub window, which
    // renderMatch skips when no match is open.
    void wire() {
        engine_.addListener(*this);
        kit::AddEndOfGameStep(endOfGame_, kit::EndOfGameStage::League, *this);
        // Opened once the key or menu has been handled, so that no dialog runs inside it.
        for (const ui::MenuAction& a : MenuActions())
            window_.registerAction(a);
        window_.provide(kNewPennantEntry,
                        [this] { QTimer::singleShot(0, &window_, [this] { newPennant(); }); });
        window_.provide(kContinuePennantEntry,
                        [this] { QTimer::singleShot(0, &window_, [this] { continuePennant(); }); });
        QObject::connect(&window_, &ui::MainWindow::viewChanged, &window_, [this] { renderMatch(); });
    }

    // The league's step at the end of a game: the open pennant's turns decide.
    StepDecision dropped(const GameFinished& game) override {
        // Without an open pennant a value-initialised StepDecision is returned.
        return turns_ ? turns_->dropped(game) : StepDecision{};
    }
    StepDecision finished(const GameFinished& game) override {
        return turns_ ? turns_->finished(game) : StepDecision{};
    }

    // The windows follow what the engine reports.
    void ballCounted(const BallCounted& ball) override {
        // Only series-mode balls reach the turns and redraw the match window.
        if (ball.mode != ModeSeries)
            return;
        if (turns_)
            turns_->ballCounted(ball);
        renderMatch();
    }
    void gameDropped(const GameFinished&) override { afterTurn(); }
    void gameFinished(const GameFinished&) override { afterTurn(); }

  private:
    // Read from the settings on every call, so a changed player file takes effect at its next use.
    std::string playerFilePath() const { return settings_.text(setting::PlayerFilePath); }
    std::string commentsPath() const { return programFolder_ + "/" + kCommentsFile; }

    // Shows a message with only an Ok button; the icon is a warning unless another is given.
    void say(const char* title, const std::string& text, MessageIcon icon = MessageIcon::Warning) {
        prompter_.ask(Message{title, text, icon, MessageButtons::Ok, false});
    }
    bool askYesNo(const char* title, const std::string& text) {
        return prompter_.ask(Message{title, text, MessageIcon::Question, MessageButtons::YesNo, false}) ==
               MessageAnswer::Yes;
    }
    void openHelp(int context) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(kit::HelpPage(helpFolder_, context)));
    }

    // The folder and name a pennant file dialog starts with: the remembered file, or the program
    // folder and ZEPHRON.SAV when it is gone.
    QString dialogStart() const {
        const std::string remembered = settings_.pennantPath();
        if (Exists(remembered))
            return QString::fromStdString(remembered);
        return QDir(QString::fromStdString(programFolder_))
            .filePath(QString::fromUtf8(kDefaultPennantFileName));
    }
    void rememberPath(const std::string& path) { settings_.write(setting::PennantPath, path); }

    // Collects the playable levels from 1 to 10 in ascending order; if only levels 1, 2 and 5 are
    // playable, the result is {1, 2, 5}.
    std::vector<int> unlockedLevels() const {
        std::vector<int> levels;
        for (int level = 1; level <= 10; ++level) {
            if (LevelPlayable(engine_.state(), level))
                levels.push_back(level);
        }
        return levels;
    }

    // "最初から": the settings, the file to keep the pennant in, the pennant main window.
    void newPennant() {
        const std::vector<std::string> comments = LoadComments(commentsPath());
        LeagueSetup model = LeagueSetup::ForNew(ActivePlayers(playerFilePath()), unlockedLevels(),
                                                static_cast<int>(comments.size()));
        LegueWindow dialog(
            model, comments, prompter_, [this] { openHelp(LegueWindow::kHelpContext); }, &window_);
        // Each accepted settings dialog asks for a save path. Cancelling the save dialog loops
        // back to the still-open settings, and rejecting the settings ends without creating
        // anything.
        while (dialog.exec() == QDialog::Accepted) {
            const SetupResult& result = *dialog.result();
            const std::optional<std::string> path = askSavePath(&dialog);
            if (!path)
                continue;  // the settings stay open
            const std::vector<Participant> participants =
                ParticipantsOf(result.participantCodes, ReadPlayerDirectory(playerFilePath()));
            // The path is remembered before the file is written, so later dialogs start there even
            // when creation fails.
            rememberPath(*path);
            if (Outcome out = PennantStore(*path).CreatePennant(result.header, participants); !out) {
                say(out.error->title.c_str(), out.error->text, MessageIcon::Error);
                return;
            }
            openPennant(*path);
            return;
        }
    }

    // The save dialog of a new pennant with the game's own overwrite question.
    std::optional<std::string> askSavePath(QWidget* parent) {
        // Qt's own overwrite question is switched off, because askYesNo below asks it instead.
        const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("ペナントデータの保存"),
                                                            dialogStart(), QString::fromUtf8(kPennantFilter),
                                                            nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
            return std::nullopt;
        const std::string path = chosen.toStdString();
        // Checked before anything is written, so no pennant is created under a path the settings
        // could not keep.
        if (!settings_.canStore(setting::PennantPath, path)) {
            prompter_.ask(PathTooLongMessage(path));  // the pennant file must be found next time
            return std::nullopt;
        }
        // The new file replaces the old one in one step when it is written, so a failed write
        // leaves the old pennant as it was.
        if (Exists(path) && !askYesNo("同名のファイルが存在します", "上書きしますか？"))
            return std::nullopt;
        return path;
    }

    // "続きから (P)".
    void continuePennant() {
        // AskStorablePath runs the open dialog through the lambda, which gives no path on cancel;
        // without a path nothing is remembered or opened.
        const auto chosen = AskStorablePath(settings_, setting::PennantPath, prompter_, [this] {
            const QString path =
                QFileDialog::getOpenFileName(&window_, QStringLiteral("ペナントデータの読み込み"),
                                             dialogStart(), QString::fromUtf8(kPennantFilter));
            return path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString());
        });
        if (!chosen)
            return;
        rememberPath(*chosen);
        openPennant(*chosen);
    }

    void openPennant(const std::string& path) {
        // The session is built aside and kept only when refresh succeeds, so a failed open leaves
        // session_ and the engine as they were.
        auto session = std::make_unique<PennantSession>(path, playerFilePath(), notices_, random_);
        if (!session->refresh())
            return;
        session_ = std::move(session);
        turns_ = std::make_unique<PennantTurns>(engine_, *session_, &notices_);
        // The engine's previous player source is saved before turns_ replaces it, and leavePennant
        // puts it back.
        previousSource_ = engine_.playerSource();
        engine_.setPlayerSource(turns_.get());
        engine_.EnterSeriesTurn(engine_.state().level);
        engine_.holdInput(InputHold::Series);

        LMainWindow::Actions actions;
        // Each action is queued with main_ as the timer's context, so a call still pending when
        // the main window is deleted is dropped.
        actions.nextMatch = [this] { QTimer::singleShot(0, main_, [this] { nextMatch(); }); };
        actions.skipped = [this] { QTimer::singleShot(0, main_, [this] { openSkipped(); }); };
        actions.results = [this] { QTimer::singleShot(0, main_, [this] { openResults(); }); };
        actions.personal = [this] { QTimer::singleShot(0, main_, [this] { openPersonal(); }); };
        actions.handicap = [this] { QTimer::singleShot(0, main_, [this] { openHandicaps(); }); };
        actions.settings = [this] { QTimer::singleShot(0, main_, [this] { changeSettings(); }); };
        // Closing deletes the main window (WA_DeleteOnClose below), and its closed signal runs
        // leavePennant.
        actions.leave = [this] { main_->close(); };
        main_ = new LMainWindow(actions, &window_);
        main_->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(main_, &LMainWindow::closed, &window_, [this] { leavePennant(); });
        // The sub window starts hidden and only startMatchWindow shows it; its buttons run
        // skipPlayer and backToMain.
        sub_ = new LSubWindow([this] { skipPlayer(); }, [this] { backToMain(); }, &window_);
        showOverview();
        main_->show();
        main_->raise();
        main_->activateWindow();
        // Runs after the main window is up, so a finished pennant's champion message appears over
        // it.
        announceChampion();
    }

    void showOverview() {
        if (main_ && session_)
            main_->render(session_->overview(), session_->state().header);
    }

    void announceChampion() {
        if (session_ && session_->overview().champion)
            say("ペナント終了", *session_->overview().champion, MessageIcon::Information);
    }

    // Undoes openPennant in turn. The sub window is hidden and deleted later, and main_ is cleared
    // because the main window deletes itself on close. The engine then gets back its player
    // source, leaves the series and releases the input hold.
    void leavePennant() {
        if (!session_)
            return;
        if (sub_) {
            sub_->hide();
            sub_->deleteLater();
            sub_ = nullptr;
        }
        main_ = nullptr;
        engine_.setPlayerSource(previousSource_);
        engine_.LeaveSeries();
        engine_.releaseInput(InputHold::Series);
        // turns_ refers to *session_, so it is dropped first.
        turns_.reset();
        session_.reset();
        showBatter();
    }

    // The batter of the game on the main window: name, handicap and face pictures.
    void showBatter() {
        const Batter b = engine_.currentBatter();
        const std::string face = FacePictureOf(playerFilePath(), b.code);
        // An empty face path means no picture and gives no warning; a named but missing file warns
        // and is still passed on.
        if (!face.empty() && !Exists(face))
            say("顔ファイルオープンエラー", "顔ファイルが指定の場所にありません");
        window_.setPlayer(QString::fromStdString(b.name), b.handicap, QString::fromStdString(face));
    }

    void nextMatch() {
        if (!session_)
            return;
        const PennantState& state = session_->state();
        std::vector<std::string> comments;
        // Comments are loaded only when the header's free-handicap flag is '1'; otherwise the
        // dialog gets an empty list.
        if (state.header.freeHandicapOn == '1')
            comments = LoadComments(commentsPath());
        std::unique_ptr<LevelLottery> lottery = session_->newLottery(commentsPath());
        SetteiWindow::Hooks hooks;
        hooks.toggleMemo = [this] { window_.toggleMemo(); };
        // The reference state is captured by value, so the hook keeps its own copy of the pennant
        // state taken when the dialog opened.
        hooks.memoReady = [this, state](const std::string& text) { pasteMemo(state, text); };
        hooks.pictureFolder = pictureFolder_;
        hooks.settings = &settings_;
        SetteiWindow dialog(*lottery, state, comments, scheduler_, prompter_, hooks, main_);
        dialog.start();
        if (dialog.exec() != QDialog::Accepted)
            return;
        const std::string today = players::TodayText(98, false, players::DateFromDayNumber(engine_.today()));
        // When play does not begin, the session is reloaded and the overview redrawn instead of
        // opening the match window.
        if (session_->playBall(*lottery, today)) {
            startMatchWindow();
            return;
        }
        session_->refresh();
        showOverview();
    }

    // The memo text goes to memo.txt or the clipboard.
    void pasteMemo(const PennantState& state, const std::string& text) {
        if (MemoPasteTarget(state.header) == MemoTarget::MemoFile) {
            const auto file = core::pathFromUtf8(programFolder_) / kMemoFile;
            std::string memo = ui::MemoFile_Read(file);
            // Surrounding blanks are trimmed before appending. For "  abc \n", first is 2 and last
            // is 4, so "abc" and a newline are added; text of only blanks adds nothing, though the
            // file is still rewritten.
            const auto first = text.find_first_not_of(" \t\r\n");
            const auto last = text.find_last_not_of(" \t\r\n");
            if (first != std::string::npos)
                memo += text.substr(first, last - first + 1) + "\n";
            ui::MemoFile_Write(file, memo);
            return;
        }
        // Any other target puts the untrimmed text on the clipboard.
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

    // Needs an open session with a match and both windows; the turns follow the match before the
    // batter and the sub window are drawn.
    void startMatchWindow() {
        main_->hide();
        turns_->follow();
        showBatter();
        renderMatch();
        // Beside the game, so that the live ranking stays in view while the balls fly.
        sub_->adjustSize();
        // Placed 8 pixels right of the main window's outer top-right corner; the main window is
        // then raised and activated so it keeps the keyboard.
        sub_->move(window_.frameGeometry().topRight() + QPoint(8, 0));
        sub_->show();
        window_.raise();
        window_.activateWindow();
    }

    void renderMatch() {
        // Skipped when the sub window, the session or its match is missing, since view changes and
        // counted balls can arrive with no pennant open.
        if (sub_ && session_ && session_->match())
            sub_->render(*session_->match(), session_->players());
    }

    // The windows show the game that ended (or the turn skipped), then the match says what
    // comes next: the main window's redraw is already queued, the notices go after it.
    void afterTurn() {
        if (session_ && session_->match()) {
            renderMatch();
            showBatter();
            window_.raise();
            window_.activateWindow();
        }
        // Waiting notices are released one event-loop pass later so the queued redraw runs first;
        // otherwise they are released at once.
        if (notices_.waiting())
            QTimer::singleShot(0, &window_, [this] { notices_.release(); });
        else
            notices_.release();
    }

    void skipPlayer() {
        PennantMatch* match = session_ ? session_->match() : nullptr;
        // CanSkip gets the match, which may be null, and whether a ball is in play; a refusal
        // returns silently.
        if (!CanSkip(match, engine_.state().ballInPlay != core::BallInPlay::None))
            return;
        if (!askYesNo("スキップの確認", "スキップしてよろしいですか"))
            return;
        // Notices are held so those raised by the skip wait until afterTurn releases them after
        // the redraw.
        notices_.hold();
        match->skip();
        // The engine re-enters a series turn at its current level before the turns follow the
        // match again.
        engine_.EnterSeriesTurn(engine_.state().level);
        turns_->follow();
        afterTurn();
    }

    void backToMain() {
        PennantMatch* match = session_ ? session_->match() : nullptr;
        const LeaveStep step = LeavingTheMatch(match, engine_.state().ballInPlay != core::BallInPlay::None);
        // NotNow returns without a word, AskFirst needs a Yes before the remaining players are
        // skipped, and any other step leaves at once.
        if (step == LeaveStep::NotNow)
            return;
        if (step == LeaveStep::AskFirst &&
            !askYesNo("試合が終了していません", "残りのプレーヤーをスキップしても\nよろしいですか？"))
            return;
        sub_->hide();
        // After the match closes, the engine goes back to a series turn with input held, as right
        // after openPennant, and the overview is redrawn.
        session_->closeMatch();
        engine_.EnterSeriesTurn(engine_.state().level);
        engine_.holdInput(InputHold::Series);
        showOverview();
        main_->show();
        main_->raise();
        announceChampion();
    }

    void openSkipped() {
        // The pennant file is read afresh from the store; a read error is shown and nothing opens.
        PennantLoad load = session_->store().Read();
        if (!load.pennant) {
            say(load.error->title.c_str(), load.error->text, MessageIcon::Error);
            return;
        }
        SkipWindow dialog(SkippedGames(*load.pennant, session_->players()), main_);
        if (dialog.exec() != QDialog::Accepted || !dialog.chosenMatch())
            return;
        // Only a successful resume opens the match window.
        if (session_->resume(*dialog.chosenMatch()))
            startMatchWindow();
    }

    void openResults() {
        PennantLoad load = session_->store().Read();
        if (!load.pennant) {
            say(load.error->title.c_str(), load.error->text, MessageIcon::Error);
            return;
        }
        // The file is read once, and every round of the loop shows the same lines.
        const std::vector<ResultLine> lines = ResultsList(load.pennant->image, session_->players());
        int selected = -1;
        // The list reopens after each result window with the last chosen line selected again. The
        // loop ends when the list is cancelled or closed without a choice.
        for (;;) {
            EndGameWindow list(lines, main_);
            if (selected >= 0)
                list.list()->setCurrentRow(selected);
            if (list.exec() != QDialog::Accepted || !list.chosenResult())
                return;
            selected = list.chosenLine();
            const ResultLine line = *list.chosenResult();
            KekkaWindow result(line.matchNumber,
                               MatchResultEntries(load.pennant->image, line.matchNumber, line.firstDate),
                               session_->players(), main_);
            result.exec();
        }
    }

    // "ハンデ設定" of a finished pennant.
    void openHandicaps() {
        const PennantOverview& overview = session_->overview();
        HandicapModel model(overview.standings, overview.matchCount, session_->players(), prompter_);
        HandyWindow window(
            model, playerFilePath(), [this] { openHelp(HandyWindow::kHelpContext); }, main_);
        if (window.exec() != QDialog::Accepted)
            return;
        // After an accepted handicap window, the session is reloaded and the overview and any
        // champion are shown again.
        session_->refresh();
        showOverview();
        announceChampion();
    }

    // "個人データの表示": the participants in roster order.
    void openPersonal() {
        // Overview and state are copied, and the lambda keeps those copies, so the figures come
        // from the pennant as it was when the window opened.
        const PennantOverview overview = session_->overview();
        const PennantState state = session_->state();
        LKojinWindow window(
            PersonalList(overview),
            [overview, state](int code) { return PersonalFigures(overview, state, code); }, main_);
        window.exec();
    }

    // "設定の変更": the open pennant's settings, or only its titles for a merged file.
    void changeSettings() {
        const PennantState state = session_->state();
        const std::vector<std::string> comments = LoadComments(commentsPath());
        Outcome error;
        // When no change can be prepared, the reason is read from error and shown.
        const std::optional<SettingsChange> change = PrepareSettingsChange(*session_, error);
        if (!change) {
            say(error.error->title.c_str(), error.error->text, MessageIcon::Error);
            return;
        }
        LeagueSetup model = LeagueSetup::ForChange(state.header, change->roster, unlockedLevels(),
                                                   static_cast<int>(comments.size()), state.isMerged());
        LegueWindow dialog(
            model, comments, prompter_, [this] { openHelp(LegueWindow::kHelpContext); }, main_);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The path is remembered again before the change is applied; a failed apply is reported,
        // and the session is reloaded either way.
        rememberPath(session_->store().path());
        if (Outcome out = ApplySettingsChange(*session_, model.mode(), *change, *dialog.result()); !out)
            say(out.error->title.c_str(), out.error->text, MessageIcon::Error);
        session_->refresh();
        showOverview();
        announceChampion();
    }

    GameEngine& engine_;
    Settings& settings_;
    ui::MainWindow& window_;
    Prompter& prompter_;
    std::string programFolder_;
    QString helpFolder_;
    QString pictureFolder_;
    ClockSeededRandom random_;
    // Built with prompter_, which is declared, and so initialised, before it.
    TurnNotices notices_{prompter_};
    kit::QtScheduler scheduler_;
    // Declared before turns_, which refers to it, so turns_ is destroyed first when the part goes
    // away.
    std::unique_ptr<PennantSession> session_;
    std::unique_ptr<PennantTurns> turns_;
    EndOfGamePipeline& endOfGame_;
    // The engine's player source from before the pennant opened, restored by leavePennant.
    PlayerSource* previousSource_ = nullptr;
    // These QPointer fields turn null once their window is deleted, which the checks on main_ and
    // sub_ rely on.
    QPointer<LMainWindow> main_;
    QPointer<LSubWindow> sub_;
};

}  // namespace

// The part is returned type-erased, and the shared_ptr still runs PennantPart's destructor. The
// caller must keep it alive as long as the engine and windows can call back into it.
std::shared_ptr<void> WirePennantLeague(ui::AppParts& parts) {
    auto part = std::make_shared<PennantPart>(parts);
    part->wire();
    return part;
}

}  // namespace zephron::pennant
