// Two programs' match stations on 127.0.0.1 and 127.0.0.2 with real sockets play a whole match
// through their windows on Qt's offscreen platform, timers on a virtual clock: the request with
// a long name, the conditions, every pitch chosen in the pitch choice window (or left to the free
// choice), the batter's swings scripted, both boards, the winner, the records and the released input.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QUdpSocket>
#include <filesystem>
#include <optional>

#include "core/virtual_clock.h"
#include "loopback.h"
#include "network/ui/match_station.h"
#include "well_timed.h"

using namespace zephron::network;
using namespace zephron::network::test;
namespace core = zephron::core;

namespace {

struct Player final : MatchGame {
    explicit Player(std::string n) : name(std::move(n)) {}
    bool ballInPlay() override { return false; }
    void holdInput() override { held = true; }
    void releaseInput() override { held = false; }
    std::string playerName() override { return name; }
    void storeAccepting(bool) override {}
    std::string name;
    bool held = false;
};

constexpr int kSwingWell = -2;

// A program: its folder, player, station; its batter swings 0.7 s after each pitch at
// `swingTick` (kSwingWell: into the home-run zone).
struct Side {
    Side(const char* address, quint16 port, std::string player, core::VirtualClock& c, int swingTick)
        : clock(c),
          folder(std::filesystem::temp_directory_path() /
                 ("zephron_play_" + std::string(address) + "_" + std::to_string(port))),
          game(std::move(player)) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        station =
            std::make_unique<MatchStation>(game, prompter, clock, MatchEndpoint{ParseDotted(address), port},
                                           QString::fromStdString(folder.string()), nullptr);
        station->setBallPlayer(
            [this, swingTick](int, const PitchChoice& choice, bool, std::function<void(int)> swung) {
                ++balls;
                const int tick = swingTick == kSwingWell ? WellTimedTick(choice) : swingTick;
                clock.after(700, [swung, tick] { swung(tick); });
            });
        station->session().start(true);
    }
    ~Side() {
        station.reset();
        std::filesystem::remove_all(folder);
    }
    bool ended() { return station->play() && station->play()->end() != PlayEnd::None; }
    BoardWindow* board() { return station->windows().boardWindow(); }

    core::VirtualClock& clock;
    std::filesystem::path folder;
    Player game;
    core::RecordingPrompter prompter;
    std::unique_ptr<MatchStation> station;
    int balls = 0;
};

// Runs Qt's events and the virtual clock together until `done` holds.
bool Play(core::VirtualClock& clock, const std::function<bool()>& done,
          const std::function<void()>& each = {}) {
    for (int i = 0; i < 400000; ++i) {
        QCoreApplication::processEvents();
        if (each)
            each();
        if (done())
            return true;
        clock.advance(2);
    }
    return false;
}

// A asks B, B accepts, A sends the conditions (B bats first) and B agrees: both boards open.
void Agree(core::VirtualClock& clock, Side& a, Side& b, const QString& askingText) {
    a.station->session().request(OpponentRow(ParseDotted(kAddressB)->padded(), "ちはる    "));
    ASSERT_TRUE(Play(clock, [&] { return b.station->windows().requestPrompt() != nullptr; }));
    const QLabel* asking = b.station->windows().requestPrompt()->findChild<QLabel*>("Label1_0");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->text(), askingText);
    b.station->windows().requestPrompt()->findChild<QPushButton*>("cmdYes")->click();
    ASSERT_TRUE(Play(clock, [&] { return a.station->session().step() == MatchStep::SettingConditions; }));
    a.station->session().sendConditions({false, 30, 100, 60, "よろしく"});
    ASSERT_TRUE(Play(clock, [&] {
        const auto* w = b.station->windows().confirmationWindow();
        return w && w->findChild<QPushButton*>("cmdYes")->isEnabled();
    }));
    b.station->windows().confirmationWindow()->findChild<QPushButton*>("cmdYes")->click();
}

TEST(MatchPlayWindows, TwoProgramsPlayAWholeMatchToTheSameBoards) {
    const quint16 port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    core::VirtualClock clock;
    // A's name is long and broken by a line break: B shows it cut to five characters.
    Side a(kAddressA, port, std::string(240, 'x') + "\r\n", clock, kSwingWell);
    Side b(kAddressB, port, "ちはる", clock, -1);

    Agree(clock, a, b, QStringLiteral("xxxxx(127.0.0.1      )さん"));
    if (HasFatalFailure())
        return;

    // A throws the last row of each table it can afford; B leaves every other choice to the clock.
    // With ZEPHRON_SCREENSHOTS set, the windows are also saved there as pictures for the manual.
    const QString pictures = qEnvironmentVariable("ZEPHRON_SCREENSHOTS");
    int aThrows = 0, bFree = 0;
    const auto choose = [&] {
        if (PitchChoiceWindow* w =
                a.station->playScreens() ? a.station->playScreens()->choiceWindow() : nullptr) {
            if (!pictures.isEmpty() && a.station->play()->turn() == 4)
                w->grab().save(pictures + "/lan-match-pitch-choice.png");
            for (QButtonGroup* group : {w->speeds(), w->stops(), w->specials()}) {
                const auto buttons = group->buttons();
                for (int i = static_cast<int>(buttons.size()) - 1; i >= 0; --i) {
                    if (buttons[i]->isEnabled()) {
                        buttons[i]->click();
                        break;
                    }
                }
            }
            auto* throwIt = w->findChild<QPushButton*>("cmdNageru");
            if (throwIt->isEnabled()) {
                throwIt->click();
                ++aThrows;
            } else {
                w->findChild<QPushButton*>("cmdOmakase")->click();
            }
        }
        if (PitchChoiceWindow* w =
                b.station->playScreens() ? b.station->playScreens()->choiceWindow() : nullptr) {
            if (b.station->play()->turn() % 4 == 1) {
                w->findChild<QPushButton*>("cmdOmakase")->click();
                ++bFree;
            }
        }
    };
    ASSERT_TRUE(Play(
        clock, [&] { return a.ended() && b.ended(); }, choose));

    EXPECT_EQ(a.station->play()->end(), PlayEnd::Finished) << a.station->play()->endMessage();
    EXPECT_EQ(b.station->play()->end(), PlayEnd::Finished) << b.station->play()->endMessage();
    EXPECT_EQ(a.balls, 10);
    EXPECT_EQ(b.balls, 10);
    EXPECT_GT(aThrows, 0);
    EXPECT_GT(bFree, 0);
    // Both boards, cell by cell; B bats first (row 1) and shows A's name cut.
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(a.board()->points(row)->text(), b.board()->points(row)->text());
        EXPECT_EQ(a.board()->handy(row)->text(), b.board()->handy(row)->text());
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(a.board()->tensu(row, i)->text(), b.board()->tensu(row, i)->text()) << row << "/" << i;
    }
    EXPECT_EQ(b.board()->name(2)->text(), QStringLiteral("xxxxx"));
    EXPECT_GT(a.board()->tensu(2, 11)->text().toInt(), 30);  // A's well-timed swings scored
    EXPECT_EQ(a.board()->handy(1)->text(), QStringLiteral("100"));
    EXPECT_EQ(a.board()->handy(2)->text(), QStringLiteral("30"));
    const QString result = b.board()->status()->text();
    EXPECT_TRUE(result.endsWith(QStringLiteral("さんの勝ちです")) || result == QStringLiteral("引き分けです"))
        << result.toStdString();
    // The menus and the ball start are back on both sides, each with a record that checks.
    EXPECT_FALSE(a.game.held);
    EXPECT_FALSE(b.game.held);
    const auto recordA = LoadMatchRecord(a.station->matchRecordPath().toStdString());
    const auto recordB = LoadMatchRecord(b.station->matchRecordPath().toStdString());
    ASSERT_TRUE(recordA && recordB);
    EXPECT_TRUE(CheckMatchRecord(*recordA).empty());
    EXPECT_EQ(FormatMatchRecord(*recordA), FormatMatchRecord(*recordB));
    ASSERT_TRUE(Play(clock, [&] { return !a.prompter.shown.empty() && !b.prompter.shown.empty(); }));
    EXPECT_EQ(a.prompter.shown.back().title, "対戦終了");
    EXPECT_EQ(a.prompter.shown.back().text, result.toStdString());
    if (!pictures.isEmpty())
        b.board()->grab().save(pictures + "/lan-match-board.png");

    // The match watched again from B's record: it plays a ball at a time, steps by hand, and
    // ends on the board as it was.
    MatchWatchWindow* watch = b.station->watchLastMatch();
    ASSERT_NE(watch, nullptr);
    BoardWindow* again = watch->board();
    EXPECT_EQ(again->objectName(), QStringLiteral("frmKansen"));
    EXPECT_TRUE(again->tensu(1, 1)->text().isEmpty());
    const auto started = clock.now();
    ASSERT_TRUE(Play(clock, [&] { return !again->tensu(1, 1)->text().isEmpty(); }));
    EXPECT_GE(clock.now() - started, MatchWatchWindow::kBallMillis);
    EXPECT_EQ(again->tensu(1, 1)->text(), b.board()->tensu(1, 1)->text());
    EXPECT_TRUE(again->tensu(2, 1)->text().isEmpty());
    again->findChild<QPushButton*>("cmdSaigo")->click();
    EXPECT_FALSE(watch->playing());
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(again->points(row)->text(), b.board()->points(row)->text());
        for (int i = 1; i <= 11; ++i)
            EXPECT_EQ(again->tensu(row, i)->text(), b.board()->tensu(row, i)->text()) << row << "/" << i;
    }
    EXPECT_TRUE(again->status()->text().endsWith(result)) << again->status()->text().toStdString();
    EXPECT_FALSE(again->findChild<QPushButton*>("cmdTsugi")->isEnabled());
    if (!pictures.isEmpty())
        again->grab().save(pictures + "/lan-match-watch.png");
    again->findChild<QPushButton*>("cmdMae")->click();
    EXPECT_TRUE(again->tensu(2, 10)->text().isEmpty());
    EXPECT_TRUE(again->status()->text().startsWith(QStringLiteral("10球目 ")));
    again->close();
    std::filesystem::remove(b.station->matchRecordPath().toStdString());
    EXPECT_EQ(b.station->watchLastMatch(), nullptr);
    EXPECT_EQ(b.prompter.shown.back().title, "対戦の記録");
}

// A (あきら) and B (ちはる) on a free port, neither batter swinging.
class MatchPlayPair : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(port, 0); }

    quint16 port = FreeLoopbackPort();
    core::VirtualClock clock;
    Side a{kAddressA, port, "あきら", clock, -1};
    Side b{kAddressB, port, "ちはる", clock, -1};
};

// A closes its board during the match and the quit it sends is lost once: A's link repeats it
// after the board has closed, so both records say the match was invalid (never abandoned on B's
// side after 30 silent seconds).
TEST_F(MatchPlayPair, AQuitLostOnceIsRepeatedAfterTheBoardCloses) {
    int quitsDropped = 0;
    b.station->link().setReceiver([&](std::string_view d, const Ipv4& from) {
        if (d.substr(0, 6) == "tmbad " && quitsDropped++ == 0)
            return;
        b.station->session().received(d, from);
    });
    Agree(clock, a, b, QStringLiteral("あきら(127.0.0.1      )さん"));
    if (HasFatalFailure())
        return;
    // B bats first: A chooses the first pitch.
    ASSERT_TRUE(Play(clock, [&] {
        return b.station->play() && a.station->playScreens() && a.station->playScreens()->choiceWindow();
    }));

    a.board()->close();
    ASSERT_TRUE(Play(clock, [&] { return b.ended(); }));
    EXPECT_GE(quitsDropped, 2);  // the first one lost, then repeated
    EXPECT_EQ(b.station->play()->end(), PlayEnd::Invalid) << b.station->play()->endMessage();
    EXPECT_NE(b.station->play()->endMessage().find("相手が対戦を途中でやめました"), std::string::npos);
    const auto recordA = LoadMatchRecord(a.station->matchRecordPath().toStdString());
    const auto recordB = LoadMatchRecord(b.station->matchRecordPath().toStdString());
    ASSERT_TRUE(recordA && recordB);
    EXPECT_EQ(recordA->end, PlayEnd::Invalid);
    EXPECT_EQ(recordB->end, PlayEnd::Invalid);
}

// A record that cannot be saved (its name is taken by a folder) is reported; what was there stays.
TEST_F(MatchPlayPair, ARecordThatCannotBeSavedIsReported) {
    const std::filesystem::path record = a.station->matchRecordPath().toStdString();
    std::filesystem::create_directory(record);
    Agree(clock, a, b, QStringLiteral("あきら(127.0.0.1      )さん"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Play(clock, [&] { return a.station->play() != nullptr; }));

    a.board()->close();
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_EQ(a.prompter.shown.back().title, "対戦の記録");
    EXPECT_EQ(a.prompter.shown.back().text,
              "対戦の記録を保存できませんでした（TAISEN.DAT）\n前の対戦の記録はそのまま残ります");
    EXPECT_TRUE(std::filesystem::is_directory(record));
    EXPECT_FALSE(a.game.held);  // the menus come back all the same
}

// During the match a third machine (127.0.0.3) sends B a quit that names A (127.0.0.1) as its
// sender, with the match's id and A's next sequence number: B's play ignores it.
TEST_F(MatchPlayPair, APlayMessageFromAnotherMachineNamingTheOpponentIsIgnored) {
    const Ipv4 third = *ParseDotted("127.0.0.3");
    std::optional<PlayEnvelope> lastFromA;
    bool forgedArrived = false;
    b.station->link().setReceiver([&](std::string_view d, const Ipv4& from) {
        const auto m = ParseDatagram(d);
        if (m && IsPlayKind(m->kind) && from == *ParseDotted(kAddressA))
            if (const auto e = ParseEnvelope(m->payload); e && e->sequence != 0)
                lastFromA = e;
        forgedArrived = forgedArrived || from == third;
        b.station->session().received(d, from);
    });
    Agree(clock, a, b, QStringLiteral("あきら(127.0.0.1      )さん"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Play(clock, [&] {
        return lastFromA && b.station->play() && a.station->playScreens() &&
               a.station->playScreens()->choiceWindow();
    }));

    QUdpSocket forger;
    ASSERT_TRUE(forger.bind(QHostAddress(QString::fromStdString(third.dotted())), 0));
    const std::string forged = FormatDatagram(
        MessageKind::PlayInvalid, *ParseDotted(kAddressA),
        FormatEnvelope({lastFromA->matchId, lastFromA->sequence + 1, "相手が対戦を途中でやめました"}));
    forger.writeDatagram(forged.data(), static_cast<qint64>(forged.size()),
                         QHostAddress(QString::fromLatin1(kAddressB)), port);
    ASSERT_TRUE(Play(clock, [&] { return forgedArrived; }));
    EXPECT_FALSE(b.ended()) << b.station->play()->endMessage();
    EXPECT_TRUE(b.game.held);  // still in the match
}

}  // namespace
