// Two sides of an agreed match playing it through an in-memory link under the virtual clock:
// clean and lossy links, the pitch choice and its time limit, and peers that cheat, break the
// turn order or go silent.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "core/judgment.h"
#include "core/pitch_tables.h"
#include "core/simulate.h"
#include "core/virtual_clock.h"
#include "network/model/match_play.h"
#include "network/model/match_watch.h"
#include "well_timed.h"

using namespace zephron::network;
namespace core = zephron::core;

namespace {

// Carries datagrams from one side to the other, losing, doubling and delaying a share of them
// with a seeded random source.
struct TestLink {
    // Holds the shared virtual clock, so each datagram is delivered as an event on it and never at
    // once.
    explicit TestLink(core::VirtualClock& c) : clock(c) {}
    core::VirtualClock& clock;
    core::SeededRandom random{1};
    // Chances tested against random.next(): losing a datagram, sending it twice, and giving it a
    // long delay that can overtake later datagrams.
    double drop = 0, duplicate = 0, reorder = 0;
    // When set, every datagram is lost, which makes the sending side fall silent.
    bool cut = false;
    std::function<std::string(const std::string&)> tamper;  // applied to what this link carries

    void carry(const std::string& datagram, PlayChannel& to) {
        // The random draws always come in this order: loss first, then doubling, then one delay
        // per copy. Changing the order changes what each seeded run does.
        if (cut || random.next() < drop)
            return;
        // The tampering is applied once, before doubling, so both copies carry the same changed
        // bytes.
        const std::string bytes = tamper ? tamper(datagram) : datagram;
        const int copies = random.next() < duplicate ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            // Usually a delay of 1 ms. A reordered copy waits 1 + RandomInt(random, 400) ms, so a
            // later datagram with a shorter delay arrives first.
            const int delay = random.next() < reorder ? 1 + core::RandomInt(random, 400) : 1;
            clock.after(delay, [&to, bytes] {
                // The bytes are copied into the event, while the receiving channel is held by
                // reference and must outlive the clock's pending events. Bytes that no longer
                // parse as a datagram are dropped at delivery.
                if (const auto m = ParseDatagram(bytes))
                    to.received(*m);
            });
        }
    }
};

// One side: its channel, its play and its windows, scripted.
struct Side final : PlayView {
    // `peer` is a reference to a pointer that Pair fills in only after both sides exist. Because
    // the send lambda reads it at each send and not at construction, two sides can point at each
    // other.
    Side(core::VirtualClock& c, const char* dotted, TestLink& out, Side*& peer, std::uint64_t seed)
        : clock(c),
          channel(c, *ParseDotted(dotted),
                  [&out, &peer](const std::string& d) { out.carry(d, peer->channel); }),
          seeds(seed) {}

    // Builds the play on this side's channel and view. Overspending calls it again to replace A's
    // play before the match starts.
    void make(const PlaySetup& setup) {
        play = std::make_unique<MatchPlay>(setup, channel, *this, clock, seeds);
    }

    // Keeps the latest board for the final comparisons and fails the test whenever any side's
    // remaining points drop below zero.
    void boardChanged(const MatchBoard& b) override {
        board = b;
        for (const BoardRow& row : b.rows)
            EXPECT_GE(row.points, 0) << "remaining points below zero";
    }
    // Records the remaining points at each offer. With a picker set, it picks 300 ms later, but
    // only if the choice is still open; if the time limit settled it first, pitchChosen has
    // already cleared `choosing`.
    void choosePitch(int, int remaining, bool) override {
        choosing = true;
        offeredPoints.push_back(remaining);
        if (!pick)
            return;  // left alone: the time limit decides
        clock.after(300, [this] {
            if (choosing)
                pick(*play);
        });
    }
    void pitchChosen() override { choosing = false; }
    void status(const std::string& text) override { lastStatus = text; }
    void playBall(int ball, const PitchChoice& choice, bool) override {
        // Every third ball is left alone (tick -1). Balls with ball % 3 == 2 are swung 4 ticks
        // late, and the others exactly on time. For example ball 3 gets -1, ball 4 the well-timed
        // tick, ball 5 that tick plus 4. Each swing is reported 700 ms after the ball.
        const int tick = ball % 3 == 0 ? -1 : test::WellTimedTick(choice) + (ball % 3 == 2 ? 4 : 0);
        clock.after(700, [this, tick] { play->swung(tick); });
    }
    void ended(PlayEnd end, const std::string& message) override { endings.push_back({end, message}); }

    core::VirtualClock& clock;
    PlayChannel channel;
    core::SeededRandom seeds;
    std::unique_ptr<MatchPlay> play;
    // Empty means the choice is never made from this side, and the play's time limit decides it.
    std::function<void(MatchPlay&)> pick;
    bool choosing = false;
    std::vector<int> offeredPoints;
    MatchBoard board;
    std::string lastStatus;
    std::vector<std::pair<PlayEnd, std::string>> endings;
};

// Cycles through pitches of every price; a pitch it cannot afford falls back to the free choice.
void PickCycling(MatchPlay& play) {
    // The pitch follows the turn number modulo 5. Under PitchCost, {6,0,7} costs 13, {3,2,1} costs
    // 0 and {5,3,9} costs 11. When choose refuses a pitch, the free choice is thrown instead.
    static const core::PitchRecord pitches[] = {{6, 0, 7}, {3, 2, 1}, {1, 0, 0}, {5, 3, 9}, {7, 1, 8}};
    const core::PitchRecord& p = pitches[play.turn() % 5];
    if (!play.choose(p))
        play.chooseFree();
}

struct Pair {
    // The clock is declared first because the links and sides keep references to it. The two
    // pointers come before the sides because each side captures one of them.
    core::VirtualClock clock;
    TestLink aToB{clock}, bToA{clock};
    Side* aPtr = nullptr;
    Side* bPtr = nullptr;
    Side a{clock, "127.0.0.1", aToB, bPtr, 11};
    Side b{clock, "127.0.0.2", bToA, aPtr, 22};

    // A requests and bats first with handicap 40; B gets 15; both have `points`.
    Pair(int points = 60, bool aBatsFirst = true) {
        // Set only now, once both sides exist, so each side's send reaches the other's channel.
        aPtr = &a;
        bPtr = &b;
        // Each setup is seen from its own side: whether it bats first, its own handicap, the
        // other's handicap, the agreed points, its own name, the other's name and a match ID. Only
        // A is given the ID 123456.
        a.make({aBatsFirst, 40, 15, points, "あきら", "ちはる", 123456});
        b.make({!aBatsFirst, 15, 40, points, "ちはる", "あきら", 0});
        a.pick = b.pick = PickCycling;
    }
    void start() {
        b.play->start();
        a.play->start();
    }
    bool bothEnded() const { return !a.endings.empty() && !b.endings.empty(); }
    // Runs the virtual clock until both sides report an end; false if 30 virtual minutes pass
    // first.
    bool run(std::int64_t limitMs = 30 * 60 * 1000) {
        return clock.runUntil([this] { return bothEnded(); }, limitMs);
    }
};

// Both sides must finish normally with the same record text, and the record must pass its own
// check. There must be 20 balls, ten for each batter. Both boards must show the same names, cells,
// points and totals.
void ExpectSameFinishedMatch(const Pair& p) {
    ASSERT_EQ(p.a.endings.size(), 1u);
    ASSERT_EQ(p.b.endings.size(), 1u);
    EXPECT_EQ(p.a.endings[0].first, PlayEnd::Finished) << p.a.endings[0].second;
    EXPECT_EQ(p.b.endings[0].first, PlayEnd::Finished) << p.b.endings[0].second;
    const MatchRecord& ra = p.a.play->record();
    const MatchRecord& rb = p.b.play->record();
    EXPECT_EQ(FormatMatchRecord(ra), FormatMatchRecord(rb));
    EXPECT_TRUE(CheckMatchRecord(ra).empty());
    ASSERT_EQ(ra.balls.size(), 20u);
    // Both boards: the same cells, remaining points and totals; each total its handicap plus its balls.
    for (int row = 0; row < 2; ++row) {
        const BoardRow& x = p.a.board.rows[row];
        const BoardRow& y = p.b.board.rows[row];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.cells, y.cells);
        EXPECT_EQ(x.points, y.points);
        EXPECT_EQ(x.total, y.total);
        int sum = x.handicap;
        for (const auto& cell : x.cells) {
            ASSERT_TRUE(cell.has_value());
            sum += *cell;
        }
        // Every cell is filled, and the total is the handicap plus all ten cells.
        EXPECT_EQ(x.total, sum);
        int spent = 0;
        for (const PlayedBall& ball : ra.balls)
            spent += TurnBatter(ball.turn) != row ? ball.choice.cost : 0;
        EXPECT_EQ(x.points, ra.points - spent);
    }
    EXPECT_EQ(p.a.board.rows[0].handicap, 40);
    EXPECT_EQ(p.a.board.rows[1].handicap, 15);
    EXPECT_EQ(p.a.endings[0].second, p.b.endings[0].second);
    EXPECT_EQ(p.a.endings[0].second, WinnerText(ra));
    EXPECT_EQ(ra.matchId, 123456u);
}

struct LinkCase {
    const char* name;
    double drop, duplicate, reorder;
    std::uint64_t seed;
};

class WholeMatch : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WholeMatch, BothBoardsFillAlikeBallByBallToTheSameWinner) {
    const LinkCase& c = GetParam();
    Pair p;
    for (TestLink* link : {&p.aToB, &p.bToA}) {
        // The two directions get different seeds (seed and seed + 100), so their losses and delays
        // differ.
        link->random = core::SeededRandom(c.seed + (link == &p.aToB ? 0 : 100));
        link->drop = c.drop;
        link->duplicate = c.duplicate;
        link->reorder = c.reorder;
    }
    p.start();
    ASSERT_TRUE(p.run());
    ExpectSameFinishedMatch(p);
}

INSTANTIATE_TEST_SUITE_P(Links, WholeMatch,
                         ::testing::Values(LinkCase{"clean", 0, 0, 0, 1},
                                           LinkCase{"lossy1", 0.2, 0.2, 0.2, 7},
                                           LinkCase{"lossy2", 0.2, 0.2, 0.2, 8},
                                           LinkCase{"lossy3", 0.3, 0.2, 0.3, 9}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MatchPlayChoice, UnaffordablePitchesAreRefusedAndTheTimeLimitThrowsTheFreeChoice) {
    // Thirty points, A batting first, so B pitches the first ball. B's picker tries the 13-point
    // pitch three times and then stops choosing.
    Pair p(30, true);
    // B pitches first: it tries the dearest pitch every ball, then stops choosing.
    int tries = 0;
    p.b.pick = [&](MatchPlay& play) {
        ++tries;
        if (tries > 3)
            return;  // from the fourth ball on the window is left alone
        if (!play.choose({6, 0, 7}))
            play.chooseFree();
    };
    p.start();
    ASSERT_TRUE(p.run());
    ExpectSameFinishedMatch(p);
    const MatchRecord& r = p.a.play->record();
    // 13 + 13 fit into 30; the third dear pitch does not, and becomes the free choice.
    std::vector<int> bCosts;
    for (const PlayedBall& ball : r.balls) {
        if (TurnBatter(ball.turn) == 0)
            bCosts.push_back(ball.choice.cost);
    }
    ASSERT_EQ(bCosts.size(), 10u);
    EXPECT_EQ(bCosts[0], 13);
    EXPECT_EQ(bCosts[1], 13);
    for (std::size_t i = 2; i < bCosts.size(); ++i)
        EXPECT_EQ(bCosts[i], 0) << "ball " << i + 1;
    // Turns alternate between the batters, so record index 4 is B's third pitch, the one that fell
    // back to free.
    EXPECT_TRUE(r.balls[4].choice.free);
    // The remaining points offered to B at each choice: 30 and 17 before the two paid pitches,
    // then 4 for the rest.
    EXPECT_EQ(p.b.offeredPoints, (std::vector<int>{30, 17, 4, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(p.a.board.rows[1].points, 4);  // B's remaining points, on A's board too
}

TEST(MatchPlayCosts, EveryPitchCostsTheEditorsPowerPointsOfItsThreeRows) {
    struct Case {
        core::PitchRecord pitch;
        int cost;
    };
    // A cost is the sum of the three rows' prices: for example {6,0,7} costs 5 + 3 + 5 = 13, and
    // {3,2,1} costs 0. A cost of -1 means the pitch cannot be chosen.
    const Case cases[] = {
        {{0, 0, 0}, 1 + 3 + 1}, {{3, 2, 1}, 0},         {{6, 0, 7}, 5 + 3 + 5},
        {{5, 3, 9}, 4 + 2 + 5}, {{2, 1, 4}, 4 + 1 + 4}, {{10, 0, 0}, -1},  // serious speeds are not for sale
        {{0, 4, 0}, -1},        {{0, 0, 10}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PitchCost(c.pitch), c.cost)
            << c.pitch.speedType << "/" << c.pitch.stopCount << "/" << c.pitch.specialType;
}

// A side whose outgoing datagrams are bent: the other side must see through it.
struct CheatCase {
    const char* name;
    // Changes the pair before it starts, usually by tampering with A's outgoing link.
    std::function<void(Pair&)> arrange;
    const char* reasonPart;  // in the honest side's message
};

class CheatingPeer : public ::testing::TestWithParam<CheatCase> {};

// Changes one numeric body field in datagrams of one kind and leaves all other datagrams
// untouched. The body starts after the second ';' found from position 24 on. It is split at
// commas, field `field` is parsed as an integer and `delta` is added; for example field 2 of
// "3,0,50" with delta 1 gives "3,0,51".
std::string ReplaceField(const std::string& datagram, const char* kind, int field, int delta) {
    if (datagram.compare(0, 6, kind) != 0)
        return datagram;
    const std::size_t bodyStart = datagram.find(';', datagram.find(';', 24) + 1) + 1;
    std::string body = datagram.substr(bodyStart);
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t comma; (comma = body.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(body.substr(from, comma - from));
    parts.push_back(body.substr(from));
    parts[field] = std::to_string(std::stoi(parts[field]) + delta);
    std::string out = datagram.substr(0, bodyStart);
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out;
}

// Both sides must end Invalid. B, the honest side, must name the reason, and A must get the notice
// that the match was voided. B's record must stop before the full 20 balls.
TEST_P(CheatingPeer, IsDetectedAndTheMatchEndsInvalidOnBothBoards) {
    Pair p;
    GetParam().arrange(p);
    p.start();
    ASSERT_TRUE(p.run());
    ASSERT_EQ(p.a.endings.size(), 1u);
    ASSERT_EQ(p.b.endings.size(), 1u);
    EXPECT_EQ(p.a.endings[0].first, PlayEnd::Invalid);
    EXPECT_EQ(p.b.endings[0].first, PlayEnd::Invalid);
    // B is the honest side that caught it.
    EXPECT_NE(p.b.endings[0].second.find(GetParam().reasonPart), std::string::npos) << p.b.endings[0].second;
    EXPECT_NE(p.a.endings[0].second.find("この対戦は無効になりました"), std::string::npos);
    EXPECT_LT(p.b.play->record().balls.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(
    Cheats, CheatingPeer,
    ::testing::Values(
        // A claims one point more than its swing gives.
        CheatCase{"WrongPoints",
                  [](Pair& p) {
                      // A's swing reports carry one point more in field 2 than the swing earned.
                      p.aToB.tamper = [](const std::string& d) { return ReplaceField(d, "tmswng", 2, 1); };
                  },
                  "得点が食い違いました"},
        // A believes it has 150 points against B's agreed 60 and throws the dearest pitch each time.
        CheatCase{"Overspending",
                  [](Pair& p) {
                      // B's setup stays at 60 points. By B's count, four 13-point pitches (52) fit
                      // but a fifth would go beyond what A has left.
                      p.a.make({true, 40, 15, 150, "あきら", "ちはる", 123456});
                      p.a.pick = [](MatchPlay& play) { play.choose({6, 0, 7}); };
                  },
                  "残りポイントを超えて"},
        // A says its dear pitch cost nothing.
        CheatCase{"UnderstatedCost",
                  [](Pair& p) {
                      p.a.pick = [](MatchPlay& play) { play.choose({6, 0, 7}); };
                      // The dear pitch's field 6 is lowered by exactly its price of 13, so it
                      // claims to have cost 0.
                      p.aToB.tamper = [](const std::string& d) { return ReplaceField(d, "tmpich", 6, -13); };
                  },
                  "球のポイントが正しくありません"},
        // A reports a swing for a later ball than the one thrown.
        CheatCase{"SwingOutOfTurn",
                  [](Pair& p) {
                      // The swing names a ball two turns ahead of the one thrown.
                      p.aToB.tamper = [](const std::string& d) { return ReplaceField(d, "tmswng", 0, 2); };
                  },
                  "球が投げられる前にスイングが届きました"},
        // A, batting, chooses the pitch of its own ball.
        CheatCase{"BatterChoosesPitch",
                  [](Pair& p) {
                      // Moving the turn up by one makes the pitch belong to the next turn, one
                      // that A bats itself.
                      p.aToB.tamper = [](const std::string& d) { return ReplaceField(d, "tmpich", 0, 1); };
                  },
                  "順番ではない球が投げられました"},
        // A speaks another version of the play.
        CheatCase{"OtherVersion",
                  [](Pair& p) {
                      // The hello's first field is raised by one. B's message must name version 2,
                      // the number A now claims.
                      p.aToB.tamper = [](const std::string& d) { return ReplaceField(d, "tmhelo", 0, 1); };
                  },
                  "（版 2）"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MatchPlaySilence, APeerSilentForThirtySecondsEndsTheMatchAsAbandoned) {
    Pair p;
    p.start();
    // A vanishes once the fourth ball has been settled on B's side.
    ASSERT_TRUE(p.clock.runUntil([&] { return p.b.play->record().balls.size() == 4; }));
    p.aToB.cut = true;
    p.bToA.cut = true;
    const std::int64_t cutAt = p.clock.now();
    ASSERT_TRUE(p.clock.runUntil([&] { return !p.b.endings.empty(); }, 120000));
    EXPECT_EQ(p.b.endings[0].first, PlayEnd::Abandoned);
    EXPECT_NE(p.b.endings[0].second.find("30秒"), std::string::npos);
    // Silence is measured in steps of kStepMs, so the end may come up to one step before, or two
    // steps after, kSilenceMs from the cut.
    EXPECT_GE(p.clock.now() - cutAt, PlayChannel::kSilenceMs - PlayChannel::kStepMs);
    EXPECT_LE(p.clock.now() - cutAt, PlayChannel::kSilenceMs + 2 * PlayChannel::kStepMs);
    EXPECT_EQ(p.b.play->record().end, PlayEnd::Abandoned);
}

TEST(MatchPlaySilence, KeepAlivesHoldASlowMatchOpen) {
    Pair p;
    // B takes nearly the whole choice time for every ball: far longer than 30 s in all.
    p.b.pick = nullptr;
    p.start();
    ASSERT_TRUE(p.run());
    ExpectSameFinishedMatch(p);
    // Ten full choice times are a lower bound on the match's length when B never picks.
    EXPECT_GT(p.clock.now(), 10 * MatchPlay::kChoiceSeconds * 1000);
}

TEST(PlayEnvelopeFormat, OnlyWellFormedEnvelopesAreRead) {
    struct Case {
        const char* payload;
        bool ok;
    };
    // A sequence number from 1 to 4294967295, then a second number that may be 0, with no leading
    // zeros or signs. Each number must be followed by ';'. Everything after the second ';' is the
    // body, ';' included.
    const Case cases[] = {
        {"1;0;", true}, {"4294967295;7;x;y", true}, {"0;1;", false},
        {"1;;", false}, {"01;1;", false},           {"1;4294967296;", false},
        {"1;1", false}, {"-1;1;", false},           {"1;+1;", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseEnvelope(c.payload).has_value(), c.ok) << c.payload;
    const auto e = ParseEnvelope("4294967295;7;x;y");
    EXPECT_EQ(e->body, "x;y");
    EXPECT_EQ(FormatEnvelope(*e), "4294967295;7;x;y");
}

TEST(MatchRecordFile, ARecordReadsBackAndATamperedOneFailsTheCheck) {
    Pair p;
    p.start();
    ASSERT_TRUE(p.run());
    const MatchRecord& r = p.a.play->record();
    // A finished record must read back to the same text.
    const auto back = ParseMatchRecord(FormatMatchRecord(r));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(FormatMatchRecord(*back), FormatMatchRecord(r));

    struct Case {
        const char* what;
        std::function<void(MatchRecord&)> change;
        const char* problem;
    };
    // Each change breaks one rule, and among the check's problems at least one must contain the
    // expected words.
    const Case cases[] = {
        {"points", [](MatchRecord& m) { m.balls[3].points += 10; }, "計算では"},
        {"cost", [](MatchRecord& m) { m.balls[0].choice.cost = 0; }, "球のポイントが正しくありません"},
        {"total", [](MatchRecord& m) { m.totals[1] += 1; }, "合計"},
        {"winner", [](MatchRecord& m) { m.winner = m.winner == 0 ? 1 : 0; }, "勝者"},
        {"order", [](MatchRecord& m) { std::swap(m.balls[2], m.balls[3]); }, "順番"},
        {"free",
         [](MatchRecord& m) {
             // Ball 5 gets a free choice whose special type is then moved by one, 9 wrapping to 0,
             // so it no longer matches the free choice as computed.
             m.balls[5].choice = FreeChoice(5, false);
             m.balls[5].choice.pitch.specialType =
                 static_cast<std::int16_t>((m.balls[5].choice.pitch.specialType + 1) % 10);
         },
         "おまかせ"},
    };
    for (const Case& c : cases) {
        MatchRecord changed = r;
        c.change(changed);
        const auto problems = CheckMatchRecord(changed);
        ASSERT_FALSE(problems.empty()) << c.what;
        bool found = false;
        for (const std::string& line : problems)
            found = found || line.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << problems.front();
    }
    // Refused: empty text, no end line, no rows, and a row with a field that is not a number.
    for (const char* bad : {"", "ZEPHRON-MATCH 1\nid 1\n", "ZEPHRON-MATCH 1\nend done 0 0 -1\n",
                            "ZEPHRON-MATCH 1\nrow 2 0 x\nend finished 0 0 -1\n"})
        EXPECT_FALSE(ParseMatchRecord(bad).has_value()) << bad;
}

// A save that cannot be written whole (here: the process may not write files that large, which
// binds root too) reports so and leaves the last record as it was, never half a record.
TEST(MatchRecordFile, ASaveThatFailsKeepsTheLastRecord) {
    Pair p;
    p.start();
    ASSERT_TRUE(p.run());
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zephron_taisen_" + std::to_string(::getpid()) + ".dat"))
            .string();
    // A two-ball record is saved first, so a file already exists to be kept.
    MatchRecord last = p.a.play->record();
    last.balls.resize(2);
    ASSERT_TRUE(SaveMatchRecord(path, last));
    const std::string kept = FormatMatchRecord(last);

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // The size limit is set just above the short record, far below the whole match. SIGXFSZ is
    // ignored, so the oversized write fails with an error instead of ending the test process.
    small.rlim_cur = kept.size() + 40;  // the whole match's record is far longer
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveMatchRecord(path, p.a.play->record());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The file still holds the two-ball record byte for byte, so the failed save did not overwrite
    // it, even in part.
    EXPECT_EQ(text.str(), kept);
    std::filesystem::remove(path);
}

TEST(MatchWatchAgain, TheBoardStandsAfterEachBallAsItDidInTheMatch) {
    Pair p;
    p.start();
    ASSERT_TRUE(p.run());
    const MatchRecord& r = p.a.play->record();
    // Replays a finished record one ball at a time, starting from the board as it stood before the
    // first ball.
    MatchWatch watch(r);
    EXPECT_TRUE(watch.problems().empty());
    ASSERT_EQ(watch.balls(), 20);
    // Before the first ball: the sides and their handicaps, nothing spent.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(watch.board().rows[row].total, r.handicaps[row]);
        EXPECT_EQ(watch.board().rows[row].points, r.points);
        EXPECT_FALSE(watch.board().rows[row].cells[0].has_value());
    }
    EXPECT_NE(watch.line().find(r.names[0] + "さん（先攻）"), std::string::npos) << watch.line();
    for (int k = 1; k <= 20; ++k) {
        watch.next();
        const PlayedBall& b = r.balls[k - 1];
        // Each step fills the batter's cell for that ball, at index TurnBall − 1. The line starts
        // with "N球目" and the batter's name.
        EXPECT_EQ(watch.board().rows[TurnBatter(b.turn)].cells[TurnBall(b.turn) - 1], b.points) << k;
        EXPECT_EQ(
            watch.line().rfind(std::to_string(TurnBall(b.turn)) + "球目 " + r.names[TurnBatter(b.turn)], 0),
            0u)
            << watch.line();
    }
    EXPECT_TRUE(watch.atEnd());
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(watch.board().rows[row].cells, p.a.board.rows[row].cells);
        EXPECT_EQ(watch.board().rows[row].points, p.a.board.rows[row].points);
        EXPECT_EQ(watch.board().rows[row].total, p.a.board.rows[row].total);
    }
    EXPECT_EQ(watch.result(), WinnerText(r));
    // next() at the end stays at 20, and previous() then removes the last ball, B's tenth cell.
    watch.next();  // stays at the end
    EXPECT_EQ(watch.shown(), 20);
    watch.previous();
    EXPECT_FALSE(watch.board().rows[1].cells[9].has_value());

    MatchRecord changed = r;
    changed.balls[4].points += 1;
    // A record with one ball's points changed reports problems when watched.
    EXPECT_FALSE(MatchWatch(changed).problems().empty());
}

TEST(MatchWatchAgain, EachBallIsToldInTheWordsOfTheGame) {
    struct Case {
        int turn;
        bool free;
        int swingTick, points;
        const char* ends;
    };
    // Turn 18 is the chance ball, where leaving it alone costs 40 points. On turn 19 the points
    // are doubled, so 150 counts as a strong hit and 200 as a home run.
    const Case cases[] = {
        {0, false, 120, 50, "ヒット！ +50点"},
        {3, false, 200, 0, "空振り！"},
        {5, true, -1, 0, "（おまかせ） 見逃し！"},
        {18, false, -1, -40, "見逃し！ -40点"},  // the chance ball left alone
        {19, false, 150, 150, "強打！ +150点"},  // doubled: 75 is a strong hit
        {19, false, 150, 200, "ホームラン！ +200点"},
        {2, false, 150, 30, "ヘボピー！ +30点"},
    };
    for (const Case& c : cases) {
        PlayedBall ball;
        ball.turn = c.turn;
        // ChosenPitch returns an optional, and this pitch is expected to be valid.
        ball.choice = c.free ? FreeChoice(11, false) : *ChosenPitch({1, 0, 2}, 11);
        ball.swingTick = c.swingTick;
        ball.points = c.points;
        const std::string text = PlayedBallText(ball);
        // The text starts with the pitch's name and ends with the verdict and, when there are any
        // points, their signed count.
        EXPECT_TRUE(text.ends_with(c.ends)) << text;
        EXPECT_EQ(text.rfind(core::PitchName(ball.choice.pitch), 0), 0u) << text;
    }
}

}  // namespace
