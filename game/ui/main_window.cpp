/*
 * The game's main window: it builds a fixed-size form laid out in twips, with labels, a speed
 * slider, the play field and a five-panel status bar, and passes keyboard, mouse and menu input to
 * the GameEngine. Every input handler ends in syncView, which copies the engine's ViewState into
 * the widgets and menu states, but only when the view's revision has changed; the engine's
 * view-changed handler queues the same call. Other parts register MenuActions by id, and
 * refreshActions enables and checks them from the current view. load sets loaded_, and only after
 * that does minimising hide the window in the tray.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "core/settings_keys.h"
#include "kit/display_zoom.h"
#include "kit/picture_file.h"
#include "kit/program_paths.h"
#include "kit/twips.h"
#include "ui/about_window.h"
#include "ui/memo_window.h"
#include "ui/self_checks.h"
#include "ui/training_dialog.h"
#include "ui/training_selection.h"
#include "ui/tray_panic.h"

using namespace zephron::core;
using namespace zephron::kit;

namespace zephron::ui {
namespace {

// Height of the form's client area in twips; the width comes from the engine's view.
constexpr int kFormHeight = 3615;  // the bottom of Picture1
// Subtracted from the engine's window width to get the form's width.
constexpr int kBorderTwips = 120;  // the frame of the window around its client area
// The slider's value until syncView takes over the engine's value.
constexpr int kDefaultSlider = 14;

// Settings store on/off choices as "1" or "0".
std::string flag(bool on) {
    return on ? "1" : "0";
}

// Positions are given in twips and converted with twipRect, so they follow the display scale like
// the rest of the form.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& twips) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(twipRect(twips.left(), twips.top(), twips.width(), twips.height()));
    return label;
}

// Sets the text colour through the palette's WindowText role; syncView reads that same role to
// decide whether the colour needs changing.
void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

// Order matters: the menus must exist before wireMenus connects them and before refreshActions
// runs, and the tray needs the popup menu. SetFixedSize makes the window follow the form's fixed
// size, so setClientWidth resizes the whole window.
MainWindow::MainWindow(GameEngine& engine, PictureBook& pictures, WindowEnvironment environment,
                       QWidget* parent)
    : QMainWindow(parent), engine_(engine), pictures_(pictures), env_(std::move(environment)) {
    setObjectName("frmmain");
    setWindowIcon(QIcon(pictures_.icon()));
    menu_ = BuildMainMenu(menuBar());
    buildForm();
    wireMenus();
    applyAvailability();
    tray_ = std::make_unique<TrayPanic>(this, QIcon(pictures_.icon()), menu_.popup);
    auto* selfCheck = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    connect(selfCheck, &QShortcut::activated, this, &MainWindow::showSelfChecks);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Whatever changes the game, the window redraws once the event that changed it is handled;
    // the parts never ask for it.
    engine_.setViewChangedHandler([this] {
        // syncPending_ merges every view change made during one event into a single queued
        // syncView; the queued connection runs it only after the current event has been handled.
        if (syncPending_)
            return;
        syncPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                syncPending_ = false;
                syncView();
            },
            Qt::QueuedConnection);
    });
}

// Clears the handler so that the engine no longer calls into a window that is being destroyed.
MainWindow::~MainWindow() {
    engine_.setViewChangedHandler({});
}

void MainWindow::buildForm() {
    form_ = new QWidget(this);
    form_->setObjectName("form");
    // Strong focus lets the form receive keys; load and the mouse handlers give focus back to it.
    form_->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(form_);

    auto* rule = new QFrame(form_);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(twipRect(0, 0, 10575, 50));

    makeLabel(form_, "Label1", QStringLiteral("プレーヤー"), QRect(120, 105, 1095, 180));
    lblPlayer_ = makeLabel(form_, "lblPlayer", QString(), QRect(120, 360, 1095, 240));
    auto* face = makeLabel(form_, "imgFace", QString(), QRect(1320, 60, 525, 630));
    face->setScaledContents(true);
    makeLabel(form_, "Label4", QStringLiteral("ハンデ"), QRect(1920, 120, 615, 180));
    lblHandy_ = makeLabel(form_, "lblHandy", QString(), QRect(1920, 360, 495, 240));
    lblRestart_ =
        makeLabel(form_, "lblRestart", QStringLiteral("リスタート無効"), QRect(2520, 300, 1695, 255));
    setColour(lblRestart_, Qt::red);
    lblRestart_->hide();

    QFont large = font();
    large.setPointSizeF(12);
    lblLevel_ = makeLabel(form_, "lblLevel", QString(), QRect(4320, 240, 1575, 375));
    lblLevel_->setFont(large);
    lblTokuten_ = makeLabel(form_, "lblTokuten", QString(), QRect(5880, 240, 3495, 375));
    lblTokuten_->setFont(large);

    auto* speed = makeLabel(form_, "Label3", QStringLiteral("速度"), QRect(9480, 600, 975, 255));
    setColour(speed, Qt::blue);
    slider_ = new QSlider(Qt::Vertical, form_);
    slider_->setObjectName("Slider1");
    slider_->setGeometry(twipRect(9480, 840, 495, 2775));
    slider_->setRange(kSliderMin, kSliderMax);
    slider_->setValue(kDefaultSlider);
    // Smaller values appear at the top.
    slider_->setInvertedAppearance(true);  // "通常" (short periods) at the top, "遅く" at the bottom
    slider_->setTickPosition(QSlider::TicksBothSides);
    slider_->setTickInterval(10);
    slider_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the game
    // Moving the slider updates the engine and then the view; syncView blocks the slider's signals
    // when it writes the value, so the two cannot call each other in a loop.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        engine_.setSlider(value);
        syncView();
    });
    makeLabel(form_, "Label2_0", QStringLiteral("通常"), QRect(9960, 915, 615, 255));
    makeLabel(form_, "Label2_1", QStringLiteral("遅く"), QRect(9960, 3300, 615, 255));

    // Placed 720 twips down, below the label row.
    field_ = new PlayField(engine_.view(), pictures_, form_);
    field_->move(0, px(720));
    // Both the field and the form are filtered, so keys and mouse buttons on either reach
    // handleKey and handleMouse.
    field_->installEventFilter(this);
    form_->installEventFilter(this);

    auto* bar = new QStatusBar(this);
    bar->setObjectName("stb1");
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet("QStatusBar::item { border: none; }");
    setStatusBar(bar);
    // Widths in twips, indexed by panel number; slot 0 is unused, and panel 1 stretches, so its
    // width is ignored.
    static constexpr int kPanelWidths[6] = {0, 0, 1900, 1100, 1100, 1200};
    for (int i = 1; i <= 5; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("stb1_panel%1").arg(i));
        if (i == 1) {
            bar->addWidget(label, 1);
        } else {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            label->setFixedWidth(px(kPanelWidths[i]));
            bar->addWidget(label);
        }
        panels_[i] = label;
    }
    // Takes the starting width from the engine's view; syncView later changes it only when the
    // view's width changes.
    setClientWidth(engine_.view().windowWidth);
}

// Records the width shown so that syncView resizes only on a change.
void MainWindow::setClientWidth(int windowWidthTwips) {
    shownWidth_ = windowWidthTwips;
    form_->setFixedSize(px(windowWidthTwips - kBorderTwips), px(kFormHeight));
}

// Finds a label among the form's children by its object name, for labels that have no member of
// their own.
QLabel* MainWindow::label(const char* objectName) const {
    return form_->findChild<QLabel*>(QString::fromLatin1(objectName));
}

// Connects the window's own menu entries. Most of them call the engine or a choose method and then
// syncView; the choice entries pass keep=true so that the choice is stored.
void MainWindow::wireMenus() {
    connect(menu_.quit, &QAction::triggered, this, &QWidget::close);
    connect(menu_.popupQuit, &QAction::triggered, this, &QWidget::close);
    for (int level = 1; level <= 10; ++level) {
        connect(menu_.level[level], &QAction::triggered, this, [this, level] {
            engine_.SelectLevel(level);
            syncView();
        });
    }
    // The menu takes the way of F2-F4, so it throws nothing while a ball is on its way.
    static constexpr Key kReplayKeys[3] = {Key::F2, Key::F3, Key::F4};
    // Each replay entry sends the same key to the engine that F2, F3 or F4 would.
    for (int speed = 0; speed < 3; ++speed) {
        connect(menu_.oneReplay[speed], &QAction::triggered, this, [this, speed] {
            engine_.keyDown(kReplayKeys[speed]);
            syncView();
        });
    }
    connect(menu_.training, &QAction::triggered, this, &MainWindow::openTraining);
    connect(menu_.komento, &QAction::triggered, this, [this](bool on) { chooseComment(on, true); });
    connect(menu_.memo, &QAction::triggered, this, &MainWindow::toggleMemo);
    for (int i = 1; i <= 5; ++i)
        connect(menu_.ballSize[i], &QAction::triggered, this, [this, i] { chooseBallSize(i, true); });
    for (int i = 1; i <= 3; ++i) {
        connect(menu_.ballColour[i], &QAction::triggered, this, [this, i] { chooseBallColour(i, true); });
        connect(menu_.background[i], &QAction::triggered, this, [this, i] { chooseBackground(i, true); });
    }
    // Entry i of the zoom menu stands for kZoomChoices[i], matching the order in which
    // BuildMainMenu made them.
    for (std::size_t i = 0; i < kit::kZoomChoices.size(); ++i)
        connect(menu_.zoom[i], &QAction::triggered, this, [this, i] { chooseZoom(kit::kZoomChoices[i]); });
    connect(menu_.sound[0], &QAction::triggered, this, [this] { chooseSound(true, true); });
    connect(menu_.sound[1], &QAction::triggered, this, [this] { chooseSound(false, true); });
    // Recording and panic mode take effect in the engine and are stored at once, without a view
    // refresh.
    connect(menu_.resultRec, &QAction::triggered, this, [this](bool on) {
        engine_.setRecordResults(on);
        store(setting::RecordResults, flag(on));
    });
    connect(menu_.panic, &QAction::triggered, this, [this](bool on) {
        engine_.setPanicMode(on);
        store(setting::PanicMode, flag(on));
    });
    connect(menu_.homePage, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(QStringLiteral(ZEPHRON_MAKER_URL))); });
    connect(menu_.version, &QAction::triggered, this, &MainWindow::showAbout);
    // Opens the same contents page whose existence applyAvailability checks.
    connect(menu_.helpContents, &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(HelpPage(env_.helpFolder, -1))); });
}

// The help contents need their pages, and ON needs a sound device.
void MainWindow::applyAvailability() {
    // Only ON is disabled without a sound device; load also turns a stored ON off in that case.
    menu_.helpContents->setEnabled(QFileInfo::exists(HelpPage(env_.helpFolder, -1)));
    menu_.sound[0]->setEnabled(env_.soundAvailable);
    refreshActions();
}

// The first registration of an id creates its QAction, connects it to run(id) by id, so that a
// later run function needs no new connection, and places it in the menus. A later registration
// with the same id updates the text, checkability and MenuAction of that same QAction and returns
// it.
QAction* MainWindow::registerAction(MenuAction action) {
    auto it = actions_.find(action.id);
    if (it == actions_.end()) {
        auto* entry = new QAction(action.text, this);
        entry->setObjectName(action.id);
        const QString id = action.id;
        connect(entry, &QAction::triggered, this, [this, id] {
            run(id);
            syncView();
        });
        it = actions_.emplace(action.id, Registered{{}, entry}).first;
        // With no path the entry goes into no menu; it is still reachable through action(id) and
        // through its shortcut in command.
        if (!action.path.isEmpty()) {
            QMenu* menu = PlaceEntry(menu_, action.path, action.place, entry, action.submenuId);
            // When no top menu has the path's caption, PlaceEntry adds the entry nowhere, and the
            // window keeps ownership of it.
            entry->setParent(menu != nullptr ? static_cast<QObject*>(menu) : this);
        }
    }
    Registered& r = it->second;
    // Keeps the run function given earlier when the new registration brings none, so registering
    // and providing can come in either order.
    if (!action.run)
        action.run = std::move(r.action.run);
    r.entry->setText(action.text);
    r.entry->setCheckable(action.checkable);
    r.action = std::move(action);
    refreshActions();
    return r.entry;
}

// An unknown id is ignored; for a known one the entry becomes enabled on the refresh if its
// enabled check allows it.
void MainWindow::provide(const QString& id, std::function<void()> run) {
    const auto it = actions_.find(id);
    if (it == actions_.end())
        return;
    it->second.action.run = std::move(run);
    refreshActions();
}

bool MainWindow::provides(const QString& id) const {
    const auto it = actions_.find(id);
    return it != actions_.end() && it->second.action.run != nullptr;
}

// An unknown id or an entry with nothing to run does nothing.
void MainWindow::run(const QString& id) {
    // A copy: what runs may register or replace entries.
    if (const auto it = actions_.find(id); it != actions_.end() && it->second.action.run) {
        const std::function<void()> f = it->second.action.run;
        f();
    }
}

QAction* MainWindow::action(const QString& id) const {
    const auto it = actions_.find(id);
    return it != actions_.end() ? it->second.entry : nullptr;
}

// An entry is available when something runs it and the game's state allows it.
void MainWindow::refreshActions() {
    // With no enabled check, an entry is enabled whenever something runs it; the checked state is
    // written only for entries that have a checked check.
    const ViewState& v = engine_.view();
    for (auto& [id, r] : actions_) {
        const MenuAction& a = r.action;
        r.entry->setEnabled(a.run != nullptr && (!a.enabled || a.enabled(v)));
        if (a.checked)
            r.entry->setChecked(a.checked(v));
    }
}

// Does nothing when the environment gives no way to store settings.
void MainWindow::store(int key, const std::string& value) {
    if (env_.storeSetting)
        env_.storeSetting(key, value);
}

// Resets the game and loads the window before applying the choices. The menus are checked from the
// applied values, which index the menu arrays directly, so the menus and the engine agree. loaded_
// is set here, which makes minimising hide the window from then on.
void MainWindow::load(const DisplayChoices& choices) {
    engine_.ResetGame();
    engine_.LoadWindow();
    // The engine takes them the one way stored settings reach it; the menus show the same.
    DisplayChoices applied = core::Clamped(choices);
    applied.sound = applied.sound && env_.soundAvailable;
    core::ApplyChoices(applied, engine_);
    menu_.ballSize[applied.ballSize]->setChecked(true);
    menu_.ballColour[applied.ballColour]->setChecked(true);
    menu_.background[applied.background]->setChecked(true);
    menu_.komento->setChecked(applied.comment);
    menu_.resultRec->setChecked(applied.recordResults);
    menu_.panic->setChecked(applied.panic);
    menu_.sound[applied.sound ? 0 : 1]->setChecked(true);
    showZoomChoice();
    loaded_ = true;
    syncView();
    form_->setFocus();
}

// Turns recording off in the menu and the engine without storing it, so the stored setting keeps
// its value.
void MainWindow::stopRecordingResults() {
    menu_.resultRec->setChecked(false);
    engine_.setRecordResults(false);
}

// An empty picture path leaves the pixmap empty, which clears the face in both the label and the
// field.
void MainWindow::setPlayer(const QString& name, int handicap, const QString& facePicture) {
    lblPlayer_->setText(name);
    lblHandy_->setText(QString::number(handicap));
    QPixmap face;
    if (!facePicture.isEmpty())
        kit::LoadPicture(facePicture, face);
    label("imgFace")->setPixmap(face);
    field_->setPlayerFace(face);
}

// A value outside 1-5 falls back to 1; for example 7 shows and applies size 1. keep=false applies
// the choice without storing it.
void MainWindow::chooseBallSize(int size, bool keep) {
    if (size < 1 || size > 5)
        size = 1;
    menu_.ballSize[size]->setChecked(true);
    engine_.setBallSize(size);
    if (keep)
        store(setting::BallSize, std::to_string(size));
    syncView();
}

// Same pattern as chooseBallSize, with 1-3 as the range.
void MainWindow::chooseBallColour(int colourChoice, bool keep) {
    if (colourChoice < 1 || colourChoice > 3)
        colourChoice = 1;
    menu_.ballColour[colourChoice]->setChecked(true);
    engine_.setBallColour(colourChoice);
    if (keep)
        store(setting::BallColour, std::to_string(colourChoice));
    syncView();
}

void MainWindow::chooseBackground(int background, bool keep) {
    if (background < 1 || background > 3)
        background = 1;
    menu_.background[background]->setChecked(true);
    engine_.setBackground(background);
    if (keep)
        store(setting::Background, std::to_string(background));
    syncView();
}

// Checks the menu itself, so it also works when called from a key rather than from the menu.
void MainWindow::chooseComment(bool on, bool keep) {
    menu_.komento->setChecked(on);
    engine_.setComment(on);
    if (keep)
        store(setting::Comment, flag(on));
    syncView();
}

void MainWindow::chooseSound(bool on, bool keep) {
    menu_.sound[on ? 0 : 1]->setChecked(true);
    engine_.setSoundOn(on);
    if (keep)
        store(setting::Sound, flag(on));
}

// Returns early when the revision has not changed, so calling it after every event is cheap; any
// change that should appear on screen has to change the view's revision.
void MainWindow::syncView() {
    const ViewState& v = engine_.view();
    if (v.revision == shownRevision_)
        return;
    shownRevision_ = v.revision;
    const GameState& s = engine_.state();

    setWindowTitle(QString::fromStdString(v.title));
    if (v.windowWidth != shownWidth_)
        setClientWidth(v.windowWidth);
    if (slider_->value() != engine_.sliderValue()) {
        // Blocking the signal stops the valueChanged handler from writing the engine's own value
        // back to it.
        const QSignalBlocker block(slider_);  // a new game puts it back to the default
        slider_->setValue(engine_.sliderValue());
    }
    lblLevel_->setText(QString::fromStdString(v.level));
    lblTokuten_->setText(QString::fromStdString(v.tokuten));
    // Red when the view asks for it, otherwise the window's normal text colour; the palette is set
    // only when the colour differs.
    const QColor tokutenColour = v.tokutenRed ? QColor(Qt::red) : palette().color(QPalette::WindowText);
    if (lblTokuten_->palette().color(QPalette::WindowText) != tokutenColour)
        setColour(lblTokuten_, tokutenColour);
    if (lblTokuten_->font().bold() != v.tokutenBold) {
        QFont tokuten = lblTokuten_->font();
        tokuten.setBold(v.tokutenBold);
        lblTokuten_->setFont(tokuten);
    }
    lblRestart_->setVisible(v.restartVisible);
    for (int i = 1; i <= 5; ++i)
        panels_[i]->setText(QString::fromStdString(v.panels[i]));

    // The level entries' enabled and checked states come from the view on every change, so a
    // choice made in the menu shows only as the engine reports it.
    for (int level = 1; level <= 10; ++level) {
        menu_.level[level]->setEnabled(v.menus.levelEnabled[level]);
        menu_.level[level]->setChecked(v.menus.levelChecked[level]);
    }
    for (QAction* a : menu_.oneReplay)
        a->setEnabled(v.menus.oneReplay);
    menu_.oneReplayMenu->setEnabled(v.menus.oneReplay);
    menu_.resultRec->setEnabled(v.menus.resultRec);
    // The top entries themselves, so that a held menu cannot even be opened.
    menu_.file->menuAction()->setEnabled(v.menus.file);
    menu_.game->menuAction()->setEnabled(v.menus.game);
    menu_.view->menuAction()->setEnabled(v.menus.view);
    menu_.tools->menuAction()->setEnabled(v.menus.tools);
    menu_.help->menuAction()->setEnabled(v.menus.help);
    // The comment entry follows the game state, which can change through a key as well as through
    // the menu.
    menu_.komento->setChecked(s.commentOn == 1);
    refreshActions();
    if (field_->background() != s.backgroundColour)
        field_->setBackground(s.backgroundColour);
    field_->update();
    emit viewChanged();
}

// Carries out commands that the game raises. Commands without a case of their own run the first
// registered entry, in actions_ order, whose shortcut matches, stopping right after run, since run
// may change actions_.
void MainWindow::command(UiCommand command) {
    switch (command) {
        case UiCommand::Panic:
            panic();
            break;
        case UiCommand::CommentToggled:
            // The engine has already toggled the comment; this mirrors its state into the menu and
            // stores it.
            chooseComment(engine_.state().commentOn == 1, true);
            break;
        case UiCommand::Memo:
            toggleMemo();
            break;
        case UiCommand::Training:
            // Opened once the key has been handled, so that the dialog is not shown from inside it.
            QTimer::singleShot(0, this, &MainWindow::openTraining);
            break;
        default:
            for (const auto& [id, r] : actions_) {
                if (r.action.shortcut == command) {
                    run(id);
                    break;
                }
            }
            break;
    }
}

void MainWindow::panic() {
    tray_->hideWindow();
}

// The engine enters training and the view is refreshed before the modal dialog opens. The dialog's
// choice reaches the engine whatever the outcome, while the level text is set only on OK.
void MainWindow::openTraining() {
    engine_.EnterTraining();
    syncView();
    const GameState& s = engine_.state();
    TrainingSelection model(s.pitch, s.seriousFlag, s.chanceBall, s.unlockedLevels);
    TrainingDialog dialog(model, HelpPage(env_.helpFolder, TrainingDialog::kHelpContext), this);
    const TrainingDialog::Outcome outcome = dialog.run();
    engine_.setTrainingChoice(model.choice());
    if (outcome == TrainingDialog::Outcome::Ok)
        engine_.setTrainingLevelText(model.okLevelText());
    syncView();
    form_->setFocus();
}

void MainWindow::toggleMemo() {
    // Closing the open memo also unchecks its entry; the window is kept for the next open.
    if (memo_ && memo_->isVisible()) {
        memo_->close();
        menu_.memo->setChecked(false);
        return;
    }
    if (!memo_) {
        // Made once, on first use, on the file memo.txt in the program folder; its closed signal
        // keeps the menu entry in step when the user closes it directly.
        memo_ = new MemoWindow(QDir(env_.programFolder).filePath("memo.txt"), this);
        connect(memo_, &MemoWindow::closed, this, [this] { menu_.memo->setChecked(false); });
    }
    memo_->open();
    menu_.memo->setChecked(true);
}

// Checks the entry that matches the stored zoom; a stored value that is not among the choices
// leaves every entry unchecked.
void MainWindow::showZoomChoice() {
    const int stored = kit::StoredZoomPercent();
    for (std::size_t i = 0; i < kit::kZoomChoices.size(); ++i)
        menu_.zoom[i]->setChecked(kit::kZoomChoices[i] == stored);
}

// Choosing the current zoom does nothing. If storing fails, the check goes back to the stored
// value, undoing the one the group moved to the clicked entry.
void MainWindow::chooseZoom(int percent) {
    if (percent == kit::StoredZoomPercent())
        return;
    if (!kit::StoreZoomPercent(percent)) {
        showZoomChoice();
        return;
    }
    showZoomChoice();
    // Qt fixes the scale of its windows when the program starts.
    auto* note = new QMessageBox(QMessageBox::Information, QStringLiteral("表示倍率"),
                                 QStringLiteral("表示倍率は次回の起動から %1% になります").arg(percent),
                                 QMessageBox::Ok, this);
    note->setObjectName(QStringLiteral("zoomNote"));
    // A non-modal note that deletes itself when closed, so repeated choices leave no dialogs
    // behind.
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->open();
}

void MainWindow::showAbout() {
    // The about window shows an empty line when the environment gives no text.
    const QString tickLine = env_.tickSchedulingText ? env_.tickSchedulingText() : QString();
    AboutWindow about(QIcon(pictures_.icon()), tickLine, this);
    about.exec();
}

void MainWindow::showSelfChecks() {
    // Shows each check's result lines joined by newlines in its own modal box, one after the
    // other.
    const auto show = [this](const QString& title, const std::vector<std::string>& lines) {
        QStringList text;
        for (const std::string& line : lines)
            text << QString::fromStdString(line);
        QMessageBox::information(this, title, text.join('\n'));
    };
    show(QStringLiteral("ホームランチェック"), HomeRunWindowCheck());
    show(QStringLiteral("球種エラーチェック"), PitchKindCheck());
}

bool MainWindow::handleKey(QKeyEvent* event, bool down) {
    // A release goes through the repeat filter before the modifier test, so the filter's held
    // state stays right even for keys used with Ctrl or Alt. On X a held space gives a release and
    // a press with the same time: the release reaches the engine as keyUp, and the press is
    // dropped.
    const auto time = static_cast<std::uint64_t>(event->timestamp());
    if (!down && !repeats_.release(event->key(), time, event->isAutoRepeat()))
        return true;
    // Returning false lets Qt pass the key on to shortcuts and the menu bar.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;  // shortcuts and the menu bar
    if (down && !repeats_.press(event->key(), time, event->isAutoRepeat()))
        return true;  // a held key presses once, as the engine's hold flag expects
    Key key = Key::Other;
    switch (event->key()) {
        case Qt::Key_Space:
            key = Key::Space;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = Key::Return;
            break;
        case Qt::Key_F2:
            key = Key::F2;
            break;
        case Qt::Key_F3:
            key = Key::F3;
            break;
        case Qt::Key_F4:
            key = Key::F4;
            break;
        case Qt::Key_F10:
            key = Key::F10;
            break;
        default:
            break;
    }
    if (down) {
        engine_.keyDown(key);
        const QString text = event->text();
        // Only one printable ASCII character other than space, from 0x21 to 0x7E, is also given to
        // the engine as a character; keys with a Key of their own are not.
        if (key == Key::Other && text.size() == 1 && text[0].unicode() > 0x20 && text[0].unicode() < 0x7F)
            engine_.characterKey(static_cast<char>(text[0].unicode()));
    } else {
        engine_.keyUp(key);
    }
    syncView();
    return true;
}

bool MainWindow::handleMouse(QMouseEvent* event, bool down) {
    // The button is worked out before the test below, but any button other than left or right
    // returns false before it is used.
    const MouseButton button = event->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return false;
    // Clicking takes the focus back to the form, so that keys reach the game after a click on the
    // field.
    form_->setFocus();
    if (down)
        engine_.mouseDown(button);
    else
        engine_.mouseUp(button);
    syncView();
    return true;
}

// Filters both the form and the play field; returning true means the event was handled and goes no
// further.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return handleKey(static_cast<QKeyEvent*>(event), true);
        case QEvent::KeyRelease:
            return handleKey(static_cast<QKeyEvent*>(event), false);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the second click of a quick pair is a press too
            return handleMouse(static_cast<QMouseEvent*>(event), true);
        case QEvent::MouseButtonRelease:
            return handleMouse(static_cast<QMouseEvent*>(event), false);
        default:
            return QMainWindow::eventFilter(watched, event);
    }
}

// Keys sent to the window itself take the same path as the filtered ones; only those handleKey
// does not take go to QMainWindow.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event, true))
        QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!handleKey(event, false))
        QMainWindow::keyReleaseEvent(event);
}

// The hide is queued so that it runs after the state change has been handled; loaded_ keeps it
// from happening while the window is still being set up.
void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        repeats_.forgetHeldKeys();  // the release of a key held now goes to another window
    // Minimising always hides the window in the notification area.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && loaded_)
        QTimer::singleShot(0, this, [this] { tray_->hideWindow(); });
}

// Tells listeners first, removes the tray icon and closes the memo, then quits the application
// instead of only closing this window.
void MainWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    tray_->removeIcon();
    if (memo_)
        memo_->close();
    event->accept();
    QCoreApplication::quit();
}

}  // namespace zephron::ui
