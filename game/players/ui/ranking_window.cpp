/*
 * Builds and runs the modal ranking dialog: a tab per level over a ten-row table filled from the
 * RankingBook, a per-ball detail panel, and a replay column that a rank button reveals. The
 * constructor holds engine input and calls the host's opened hook, and done() undoes both exactly
 * once, so each opening is paired with one teardown. A 50 ms timer and each play click re-read the
 * engine's replay state to enable or disable buttons. The window takes its content's size and
 * scrolls only when the screen's available area is smaller. QtRankingStepUi runs the name entry
 * and this window modally for the ranking step.
 */
#include "players/ui/ranking_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/pitch_tables.h"
#include "kit/window_placement.h"
#include "players/model/ranking_rows.h"
#include "players/ui/file_dialog_window.h"
#include "players/ui/rankin_window.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

// Captions for the ten rank buttons, indexed by rank - 1.
constexpr const char* kRankCaptions[] = {"１位", "２位", "３位", "４位", "５位",
                                         "６位", "７位", "８位", "９位", "10位"};
// Poll period for refreshControls; the end of a replayed ball is noticed only through this timer.
constexpr int kRefreshMs = 50;

// Names the label "column_row" (for example cellLabel(this, "score", 3) gives "score_3"), the key
// by which cell() finds it again, so every column/row pair must stay unique in the window.
QLabel* cellLabel(QWidget* parent, const char* column, int row) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(column)).arg(row));
    label->setMinimumWidth(24);
    return label;
}

// Every Japanese literal in this file goes through here so that it is read as UTF-8.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

RankingWindow::RankingWindow(GameEngine& engine, RankingBook& book, RankingList list, bool fromStep,
                             RankingWindowHost host, QWidget* parent)
    : QDialog(parent),
      engine_(engine),
      book_(book),
      list_(list),
      fromStep_(fromStep),
      host_(std::move(host)) {
    setObjectName(QStringLiteral("frmRank"));
    // Beside the main window, so that the replayed ball stays in sight.
    new kit::BesideParent(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The hold taken here is released only in done(), together with the host's release hooks.
    engine_.holdInput(InputHold::Ranking);
    if (host_.opened)
        host_.opened();
    const bool allTime = list_ == RankingList::AllTime;
    // Loaded before the title, build() and fillTable(), which read the path, the step state and
    // the table from the book.
    book_.load(list_);
    setWindowTitle(text(allTime ? "歴代ランキング - " : "ランキング - ") +
                   QString::fromStdString(book_.path(list_)));
    // Widgets must exist before fillTable() looks its labels up by name; the Narrow layout then
    // hides the detail panel and replay column and sizes the window.
    build();
    fillTable();
    setLayoutMode(RankLayout::Narrow);
    connect(&refresh_, &QTimer::timeout, this, &RankingWindow::refreshControls);
    refresh_.start(kRefreshMs);
}

void RankingWindow::build() {
    // The content is always as large as its current layout: Qt would otherwise squeeze the tabs
    // and the pitch names. It scrolls only where the screen is too small for it (a large zoom).
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    auto* outer = new QHBoxLayout(content_);
    // With SetFixedSize, content_ follows its layout's size hint whenever panels are shown or
    // hidden, and fitToScreen() reads that size.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content_);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(scroll_);
    auto* tablePane = new QVBoxLayout;
    outer->addLayout(tablePane);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->setUsesScrollButtons(false);
    // Tab index is level - 1, which level() and selectLevel() both rely on.
    for (int level = 1; level <= kRankingLevels; ++level)
        tabs_->addTab(QStringLiteral("Lv%1").arg(level));
    tablePane->addWidget(tabs_);
    // The shown balls belong to an entry of the old level, so a tab change collapses to Narrow,
    // clearing detailRank_, and refills the rows.
    connect(tabs_, &QTabBar::currentChanged, this, [this] {
        setLayoutMode(RankLayout::Narrow);
        fillTable();
    });

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("Label6"));
    // Read once at construction; rankClicked() makes the same check on every click.
    const bool stepRunning = book_.stepInProgress();
    hint_->setText(text(stepRunning ? "↓今は使用できません" : "↓詳細データ表示ボタン"));
    PaintText(hint_, stepRunning ? QColor(Qt::red) : QColor(Qt::blue));
    tablePane->addWidget(hint_);

    auto* grid = new QGridLayout;
    tablePane->addLayout(grid);
    // One heading per grid column 0-9: rank button, score, its unit, name, five counts, date.
    const char* headings[] = {"", "点数", "", "名前", "ホ", "強", "ヒ", "ヘ", "空", "記録日"};
    for (int c = 0; c < 10; ++c)
        grid->addWidget(new QLabel(text(headings[c]), this), 0, c);
    for (int rank = 1; rank <= kRanksPerLevel; ++rank) {
        auto* button = new QPushButton(text(kRankCaptions[rank - 1]), this);
        button->setObjectName(QStringLiteral("cmdJuni_%1").arg(rank));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, rank] { rankClicked(rank); });
        rankButtons_[rank - 1] = button;
        grid->addWidget(button, rank, 0);
        grid->addWidget(cellLabel(this, "score", rank), rank, 1, Qt::AlignRight);
        grid->addWidget(new QLabel(text("点"), this), rank, 2);
        // Columns 0-2 hold the button, score and unit, so the seven labels fill columns 3 to 9.
        int column = 3;
        for (const char* name : {"name", "ho", "kyo", "hit", "hebo", "kara", "date"})
            grid->addWidget(cellLabel(this, name, rank), rank, column++);
    }
    ok_ = new QPushButton(text("ＯＫ"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->installEventFilter(this);
    // accept() goes through done(), which refuses to close while a replayed ball is in flight.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    tablePane->addWidget(ok_);
    // The panel beside is taller than the table: the table stays where it is, at the top, so a
    // second click on the same rank button finds that button under the pointer.
    tablePane->addStretch(1);
    tabs_->installEventFilter(this);

    // The per-ball list with its legend.
    detail_ = new QWidget(this);
    // Rows 0-9 hold the ten balls, row 10 stays empty, rows 11-15 are the legend.
    auto* balls = new QGridLayout(detail_);
    for (int ball = 1; ball <= 10; ++ball) {
        auto* number = new QLabel(QString::number(ball), detail_);
        number->setObjectName(QStringLiteral("Label1_%1").arg(ball - 1));
        balls->addWidget(number, ball - 1, 0);
        auto* points = cellLabel(detail_, "ten", ball);
        points->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        balls->addWidget(points, ball - 1, 1);
        balls->addWidget(new QLabel(text("点"), detail_), ball - 1, 2);
        balls->addWidget(cellLabel(detail_, "kyushu", ball), ball - 1, 3);
    }
    // One legend row for each PointClass value cast from 0 to 4.
    for (int c = 0; c < 5; ++c) {
        const auto pointClass = static_cast<PointClass>(c);
        auto* box = new QLabel(detail_);
        box->setFixedSize(14, 14);
        PaintBackground(box, ClassColour(pointClass));
        balls->addWidget(box, 11 + c, 0);
        balls->addWidget(new QLabel(text(PointClassCaption(pointClass)), detail_), 11 + c, 1, 1, 3);
    }
    outer->addWidget(detail_, 0, Qt::AlignTop);

    // The replay column.
    replayColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(replayColumn_);
    lblJuni_ = new QLabel(replayColumn_);
    lblJuni_->setObjectName(QStringLiteral("lblJuni"));
    column->addWidget(lblJuni_);
    netRanking_ = new QPushButton(text("ｲﾝﾀｰﾈｯﾄﾗﾝｷﾝｸﾞに応募"), replayColumn_);
    netRanking_->setObjectName(QStringLiteral("cmdNetRanking"));
    // The click handler checks netRanking again, so the button does nothing if it is unset.
    netRanking_->setEnabled(static_cast<bool>(host_.netRanking));
    connect(netRanking_, &QPushButton::clicked, this, [this] {
        if (host_.netRanking)
            host_.netRanking();
    });
    column->addWidget(netRanking_);
    for (int ball = 1; ball <= 10; ++ball) {
        auto* play = new QPushButton(QString::number(ball) + text("球目再生"), replayColumn_);
        play->setObjectName(QStringLiteral("cmdPlay_%1").arg(ball - 1));
        // Refreshing at once disables the buttons before the next timer tick could.
        connect(play, &QPushButton::clicked, this, [this, ball] {
            engine_.PlayRecordedBall(ball);
            refreshControls();
        });
        playButtons_[ball - 1] = play;
        column->addWidget(play);
    }
    playAll_ = new QPushButton(text("全て再生"), replayColumn_);
    playAll_->setObjectName(QStringLiteral("cmdPlay_All"));
    // One button both starts and stops play-all; refreshControls keeps it enabled while play-all
    // runs.
    connect(playAll_, &QPushButton::clicked, this, [this] {
        engine_.TogglePlayAll();
        refreshControls();
    });
    column->addWidget(playAll_);
    save_ = new QPushButton(text("ﾌｧｲﾙに保存"), replayColumn_);
    save_->setObjectName(QStringLiteral("cmdSave"));
    connect(save_, &QPushButton::clicked, this, [this] {
        if (host_.saveReplay)
            host_.saveReplay();
    });
    column->addWidget(save_);
    column->addStretch();
    outer->addWidget(replayColumn_, 0, Qt::AlignTop);
}

// findChild searches all descendants; callers dereference the result unchecked, so the column must
// be one of the names built and the row 1 to 10.
QLabel* RankingWindow::cell(const char* column, int row) const {
    return findChild<QLabel*>(QStringLiteral("%1_%2").arg(QLatin1String(column)).arg(row));
}

// Changing the index emits currentChanged, which refills the table; selecting the tab already
// current emits nothing.
void RankingWindow::selectLevel(int level) {
    tabs_->setCurrentIndex(level - 1);
}

void RankingWindow::fillTable() {
    // Only the ranks in the returned rows are written; cells of other ranks are left as they were.
    const auto rows = RankingRows(book_.table(list_), level());
    for (const RankingRow& row : rows) {
        cell("score", row.rank)->setText(QString::number(row.score));
        cell("name", row.rank)->setText(QString::fromStdString(row.name));
        // counts[0..4] go to ho, kyo, hit, hebo, kara in that order.
        int c = 0;
        for (const char* column : {"ho", "kyo", "hit", "hebo", "kara"})
            cell(column, row.rank)->setText(QString::number(row.counts[static_cast<std::size_t>(c++)]));
        cell("date", row.rank)->setText(QString::fromStdString(row.date));
    }
}

// The entry's arrays are read at indexes 1 to 10, one per ball.
void RankingWindow::fillBalls(const RankingEntry& entry) {
    for (int ball = 1; ball <= 10; ++ball) {
        const auto b = static_cast<std::size_t>(ball);
        QLabel* points = cell("ten", ball);
        points->setText(QString::number(entry.points[b]));
        PaintBackground(points, ClassColour(ClassifyBall(entry.points[b], ball)));
        const int speed = SpeedCodeToType(entry.speedCode[b]);
        // Stop and special codes are stored as digit characters, so subtracting '0' turns '3' into
        // 3.
        const PitchRecord pitch{static_cast<std::int16_t>(speed),
                                static_cast<std::int16_t>(entry.stopCode[b] - '0'),
                                static_cast<std::int16_t>(entry.specialCode[b] - '0')};
        QLabel* name = cell("kyushu", ball);
        name->setText(QString::fromStdString(PitchName(pitch)));
        // Speed types from 10 upwards are drawn red.
        PaintText(name, speed >= 10 ? QColor(Qt::red) : QColor(Qt::black));
    }
}

void RankingWindow::rankClicked(int rank) {
    // Clicks are ignored while a ranking step runs, matching the red hint.
    if (book_.stepInProgress())
        return;
    lblJuni_->setText(QString::number(rank) + text("位"));
    // Called before the toggle check, so a click that only collapses the panel still reaches the
    // engine.
    engine_.MarkEntryReplay();
    // A second click on the rank already detailed collapses to Narrow; a click on another rank
    // switches the detail to it.
    if (detailRank_ == rank && layout_ != RankLayout::Narrow) {
        setLayoutMode(RankLayout::Narrow);
        return;
    }
    const RankingTable& table = book_.table(list_);
    const RankingEntry& entry = table.entry(level(), rank);
    const ReplayRecord& replay = table.replay(level(), rank);
    detailRank_ = rank;
    fillBalls(entry);
    const bool replayable = EntryReplayable(entry, replay);
    // Middle shows the balls without the replay column when the entry cannot be replayed.
    setLayoutMode(replayable ? RankLayout::Full : RankLayout::Middle);
    engine_.EnterEntryReplay(replay, replayable);
    refreshControls();
}

void RankingWindow::setLayoutMode(RankLayout mode) {
    layout_ = mode;
    if (mode == RankLayout::Narrow)
        detailRank_.reset();
    detail_->setVisible(mode != RankLayout::Narrow);
    replayColumn_->setVisible(mode == RankLayout::Full);
    fitToScreen();
}

void RankingWindow::fitToScreen() {
    // activate() applies pending visibility changes so that content_->size() is already the new
    // size.
    content_->layout()->activate();
    const QSize wanted = content_->size();
    QSize room = wanted;
    if (const QScreen* s = screen()) {
        // Less the frame the desktop adds around the window (known once it has been shown).
        const QSize frame = frameGeometry().size() - size();
        room = s->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
    }
    QSize fitted = wanted.boundedTo(room);
    // A scroll bar along one side takes room from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    // Example: wanted 900×700 and room 800×1000; the width overflows, so the height becomes
    // min(1000, 700 + bar) and the width 800.
    if (wanted.width() > room.width())
        fitted.setHeight(std::min(room.height(), wanted.height() + bar));
    if (wanted.height() > room.height())
        fitted.setWidth(std::min(room.width(), wanted.width() + bar));
    // A fixed size also keeps the user from resizing; each layout change computes it again.
    setFixedSize(fitted);
}

void RankingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The constructor's fit ran before a screen and frame were known.
    fitToScreen();  // on the screen it opens on, with its frame
}

void RankingWindow::refreshControls() {
    // A single replayed ball or play-all counts as playing; ＯＫ and save are locked out until it
    // ends.
    const bool playing = engine_.state().replaySound == 1 || engine_.playAllRunning();
    for (QPushButton* b : playButtons_)
        b->setEnabled(!playing);
    // While play-all runs, its button stays enabled so that it can stop it.
    playAll_->setEnabled(!playing || engine_.playAllRunning());
    playAll_->setText(QString::fromStdString(engine_.view().data.playAllCaption));
    ok_->setEnabled(!playing);
    save_->setEnabled(!playing);
}

// Key_1 to Key_9 select levels 1 to 9 and Key_0 selects 10; for example key 5 selects tab index 4.
bool RankingWindow::digitKey(int key) {
    if (key < Qt::Key_0 || key > Qt::Key_9)
        return false;
    selectLevel(key == Qt::Key_0 ? 10 : key - Qt::Key_0);
    return true;
}

// The digit keys choose a tab wherever the focus is among the tabs, OK and the rank buttons.
bool RankingWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the digit from reaching the watched widget.
    if (event->type() == QEvent::KeyPress && digitKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void RankingWindow::keyPressEvent(QKeyEvent* event) {
    if (digitKey(event->key()))
        return;
    QDialog::keyPressEvent(event);  // Esc closes
}

void RankingWindow::done(int result) {
    // While a replayed ball is in flight, close requests are dropped; once closing_ is set, later
    // calls go straight to QDialog::done.
    if (engine_.state().replaySound == 1 && !closing_)
        return;  // a replayed ball is on its way
    if (!closing_) {
        // Set first, so the teardown below runs at most once.
        closing_ = true;
        refresh_.stop();
        engine_.LeaveEntryReplay(!fromStep_);
        engine_.releaseInput(InputHold::Ranking);
        // The bool that restorePlayer returns is not used here.
        if (host_.restorePlayer)
            host_.restorePlayer();
        if (host_.releaseMenus)
            host_.releaseMenus();
    }
    QDialog::done(result);
}

std::string QtRankingStepUi::askRankInName(const RankInNotice& notice) {
    // An empty host factory yields an empty netRanking, so the name dialog disables its button;
    // name() is read after exec() returns.
    RankInWindow dialog(notice, host_ ? host_().netRanking : std::function<void()>{}, parent_);
    dialog.exec();
    return dialog.name();
}

void QtRankingStepUi::showRankingWindow(RankingList list, int level) {
    // fromStep is true here; selectLevel() before exec() switches the tab and refills the rows
    // through currentChanged.
    RankingWindow window(engine_, book_, list, true, host_ ? host_() : RankingWindowHost{}, parent_);
    window.selectLevel(level);
    window.exec();
}

}  // namespace zephron::players
