// Two match sessions talking through an in-memory network: the whole exchange of the protocol
// without sockets or windows.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "core/virtual_clock.h"
#include "network/model/match_session.h"
#include "network/model/opponent_file.h"

using namespace zephron::network;
namespace core = zephron::core;

namespace {

// A datagram in flight on the in-memory network: the address it goes to, its bytes as the session
// formatted them, and the sender that the receiving session is given.
struct Datagram {
    Ipv4 to;
    std::string bytes;
    Ipv4 from;  // where it really comes from (a forged one need not say so)
};

// Declared ahead because Program::send posts into the network. That method is therefore defined
// after Network.
class Network;

// One running program: its endpoints, its game and its windows, all recorded.
class Program final : public MatchLink, public MatchGame, public MatchScreens {
  public:
    // ParseDotted's result is dereferenced, so the text must be a valid address. The session
    // receives this object three times, as link, game and screens, so every call it makes lands in
    // the recorded fields below.
    Program(Network& net, core::VirtualClock& clock, const char* dotted, std::string name)
        : net_(net), address(*ParseDotted(dotted)), player(std::move(name)) {
        session = std::make_unique<MatchSession>(*this, *this, *this, prompter, clock, address);
    }

    // MatchLink
    bool open(std::string& reason) override {
        // Lets a test make the port look taken; the reason text goes back to the session.
        if (bindFails) {
            reason = "in use";
            return false;
        }
        bound = true;
        return true;
    }
    // Once unbound, the program gets no more datagrams from Network::deliver.
    void close() override { bound = false; }
    bool send(const Ipv4& to, const std::string& datagram) override;
    // A fixed port; the bind error box is expected to mention it.
    int port() const override { return 7777; }

    // MatchGame
    bool ballInPlay() override { return ball; }
    void holdInput() override { held = true; }
    void releaseInput() override { held = false; }
    std::string playerName() override { return player; }
    void storeAccepting(bool on) override { stored = on; }

    // MatchScreens
    void acceptingChanged(bool on) override { log("accepting", on ? "1" : "0"); }
    void opponentFound(const std::string& row) override { found.push_back(row); }
    void requestButtonEnabled(bool enabled) override { log("cmdReq", enabled ? "1" : "0"); }
    void closeOpponentDialog() override { log("close frmTsushin"); }
    void openConditions() override { log("open frmTaisenJoken2"); }
    void conditionButtonsEnabled(bool enabled) override { log("conditionButtons", enabled ? "1" : "0"); }
    void conditionsReply(const std::string& text) override { reply = text; }
    void closeConditions() override { log("close frmTaisenJoken2"); }
    void presentRequest(const std::string& requester) override { log("open frmHentou", requester); }
    void requestCountdown(const std::string& text) override { countdown = text; }
    void closeRequest() override { log("close frmHentou"); }
    // Only the first part of the wait text is logged.
    void showWait(const WaitText& text) override { log("open frmMsg", text.first); }
    void closeWait() override { log("close frmMsg"); }
    void openConfirmation(const ReceivedConditions& c) override {
        // Logged as own order / opponent order, e.g. "先攻/後攻" when this side bats first.
        log("open frmTaisenJoken", c.ownOrder + "/" + c.opponentOrder);
        confirmation = c;
    }
    void updateConfirmation(const ReceivedConditions& c) override { confirmation = c; }
    void closeConfirmation() override { log("close frmTaisenJoken"); }
    void showBoard(const MatchBoard& b) override {
        log("show frmTaisen");
        board = b;
    }

    // Compares whole log entries, detail included, so callers must spell out the exact "what:
    // detail" text.
    bool saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Each shown message box as "title: text", in the order shown.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const core::Message& m : prompter.shown)
            out.push_back(m.title + ": " + m.text);
        return out;
    }
    // The row under which another program lists this one.
    std::string row() const { return OpponentRow(address.padded(), "friend    "); }

    Network& net_;
    Ipv4 address;
    std::string player;
    core::RecordingPrompter prompter;
    std::unique_ptr<MatchSession> session;
    bool bound = false;
    bool bindFails = false;
    bool ball = false;
    bool held = false;
    // Left empty until storeAccepting is called, so "never written" can be told apart from "stored
    // false".
    std::optional<bool> stored;
    std::vector<std::string> events;
    std::vector<std::string> found;
    std::vector<std::string> sentKinds;
    std::string reply;
    std::string countdown;
    ReceivedConditions confirmation;
    std::optional<MatchBoard> board;

  private:
    void log(const std::string& what, const std::string& detail = {}) {
        events.push_back(detail.empty() ? what : what + ": " + detail);
    }
};

// Delivery is synchronous and FIFO, and nothing moves until deliver is called. This lets a test
// choose exactly what each side has seen at a given moment.
class Network {
  public:
    void attach(Program& p) { programs_.push_back(&p); }
    void post(Datagram d) { queue_.push_back(std::move(d)); }
    // Delivers until nothing is in flight; a datagram to an address nobody listens on is lost.
    void deliver() {
        // Replies that sessions post during delivery join the same queue, so one call runs a whole
        // exchange until it goes quiet.
        while (!queue_.empty()) {
            // Copied out and popped before any session runs, because a receiver may post to the
            // queue while it handles this datagram.
            const Datagram d = queue_.front();
            queue_.pop_front();
            for (Program* p : programs_) {
                // Every bound program whose address matches gets the datagram; if none matches, it
                // is dropped.
                if (p->address == d.to && p->bound)
                    p->session->received(d.bytes, d.from);
            }
        }
    }

  private:
    std::vector<Program*> programs_;
    std::deque<Datagram> queue_;
};

bool Program::send(const Ipv4& to, const std::string& datagram) {
    // The first six bytes are the message kind, e.g. "taisem" or "taiNG ", padded with spaces. The
    // whole datagram is posted with the program's true address as sender, and sending always
    // succeeds.
    sentKinds.push_back(datagram.substr(0, 6));
    net_.post({to, datagram, address});
    return true;
}

class MatchSessionTest : public ::testing::Test {
  protected:
    MatchSessionTest() {
        // All three programs listen and start with accepting switched on.
        for (Program* p : {&a, &b, &c})
            net.attach(*p);
        a.session->start(true);
        b.session->start(true);
        c.session->start(true);
    }

    // A searches B and asks it for a match; B's prompt is open.
    void requestFromAToB() {
        a.session->search({b.row()});
        net.deliver();
        // The searcher lists exactly the row it asked about, as B echoed it.
        ASSERT_EQ(a.found, std::vector<std::string>{b.row()});
        a.session->request(a.found[0]);
        net.deliver();
        ASSERT_EQ(b.session->step(), MatchStep::Presenting);
    }
    // ... and B says yes: A's conditions dialog is open.
    void agreeToTalk() {
        requestFromAToB();
        b.session->answerRequest(true);
        net.deliver();
        ASSERT_EQ(a.session->step(), MatchStep::SettingConditions);
    }

    // The clock and the network are declared before the programs, so both exist when the programs
    // take references to them.
    core::VirtualClock clock;
    Network net;
    Program a{net, clock, "127.0.0.1", "あきら"};
    Program b{net, clock, "127.0.0.2", "ビジター"};
    Program c{net, clock, "127.0.0.3", "ちはる"};
};

TEST_F(MatchSessionTest, SearchIsAnsweredOnlyInIdleWithTheSearchersOwnRow) {
    // The searcher's row for B carries the name A gave it; B echoes it unchanged.
    const std::string rowForB = OpponentRow(b.address.padded(), "ともだち  ");
    const std::string rowForNobody = OpponentRow(ParseDotted("127.0.0.9")->padded(), "none      ");
    a.session->search({rowForB, rowForNobody, c.row()});
    net.deliver();
    // Rows are listed in the order the replies arrive, each with the name the searcher gave it.
    EXPECT_EQ(a.found, (std::vector<std::string>{rowForB, c.row()}));

    // Engaged, holding a request, or off: no reply.
    c.ball = true;
    b.session->search({c.row()});
    net.deliver();  // C now holds B's... no: a search is no request; C stays idle
    // A ball in play alone does not stop a search reply, because C is still idle.
    EXPECT_EQ(b.found.size(), 1u);
    b.found.clear();

    // C has a ball in play, so A's request is held rather than shown.
    a.session->request(OpponentRow(c.address.padded(), "c"));
    net.deliver();
    ASSERT_EQ(c.session->state(), MatchState::RequestHeld);
    b.session->search({c.row()});
    net.deliver();
    EXPECT_TRUE(b.found.empty());

    c.ball = false;
    // Once the ball has settled, the held request is shown and C counts as engaged.
    c.session->ballSettled();
    ASSERT_EQ(c.session->state(), MatchState::Engaged);
    b.session->search({c.row()});
    net.deliver();
    EXPECT_TRUE(b.found.empty());

    c.session->answerRequest(false);
    net.deliver();
    // C first declines A, so it is idle again; switching accepting off then leaves it off.
    c.session->toggleAccepting();
    EXPECT_EQ(c.session->state(), MatchState::Off);
    b.session->search({c.row()});
    net.deliver();
    EXPECT_TRUE(b.found.empty());
}

TEST_F(MatchSessionTest, RepliesToRowsNotSearchedForAreIgnored) {
    // Only B's row is asked for, so only that row can be found, whoever answers.
    a.session->search({b.row()});
    // A third program answers with a row of its own choosing.
    net.post({a.address,
              FormatDatagram(MessageKind::SearchReply, c.address, OpponentRow("8  .8  .8  .8  ", "x")),
              c.address});
    net.post({a.address, FormatDatagram(MessageKind::SearchReply, c.address, b.row()), c.address});
    net.deliver();
    EXPECT_EQ(a.found, std::vector<std::string>{b.row()});  // B's own reply and C's copy, once
}

TEST_F(MatchSessionTest, RequestConditionsRefusedThenAcceptedFillBothBoards) {
    requestFromAToB();
    EXPECT_TRUE(b.saw("open frmHentou: あきら(127.0.0.1      )さん"));
    EXPECT_EQ(b.countdown, "残り15秒で自動的に断ります");
    EXPECT_TRUE(a.saw("cmdReq: 0"));
    EXPECT_EQ(a.session->state(), MatchState::Engaged);
    EXPECT_EQ(b.session->opponentName(), "あきら");
    EXPECT_EQ(a.session->opponentName(), "friend");

    b.session->answerRequest(true);
    net.deliver();
    EXPECT_TRUE(b.held);
    EXPECT_TRUE(b.saw("open frmMsg: 相手が対戦条件を決めるまで"));
    EXPECT_TRUE(a.held);
    // The requester learns of the acceptance through a message box, which must be system-modal.
    EXPECT_EQ(a.boxes(), std::vector<std::string>{"対戦申し込み結果: 対戦が受け入れられました"});
    EXPECT_TRUE(a.prompter.shown[0].systemModal);
    EXPECT_TRUE(a.saw("open frmTaisenJoken2"));

    // "決定": exactly five datagrams, in order.
    a.sentKinds.clear();
    // Seen from B, the first handicap is A's and the second is B's own, and false lets B bat
    // first. The message reaches B trimmed.
    a.session->sendConditions({false, 120, 300, 90, "  よろしく  "});
    // Sending is synchronous: all five kinds are recorded before anything is delivered.
    EXPECT_EQ(a.sentKinds, (std::vector<std::string>{"taisem", "taihd1", "taihd2", "taipp ", "taimsg"}));
    EXPECT_TRUE(a.saw("conditionButtons: 0"));
    EXPECT_TRUE(a.saw("open frmMsg: 相手に対戦条件を確認しています"));
    net.deliver();
    EXPECT_TRUE(b.saw("close frmMsg"));
    EXPECT_TRUE(b.saw("open frmTaisenJoken: 先攻/後攻"));
    EXPECT_EQ(b.confirmation.opponentHandicap, 120);
    EXPECT_EQ(b.confirmation.ownHandicap, 300);
    EXPECT_EQ(b.confirmation.points, 90);
    EXPECT_EQ(b.confirmation.message, "よろしく");

    // Refused: A may change the conditions; B waits again.
    b.events.clear();
    // The reply to a refusal is trimmed before it reaches A as well.
    b.session->answerConditions(false, " もう少しハンデを ");
    net.deliver();
    EXPECT_EQ(a.boxes().back(), "対戦条件が受け入れられませんでした: 再度条件を設定して下さい");
    EXPECT_TRUE(a.saw("conditionButtons: 1"));
    EXPECT_EQ(a.reply, "もう少しハンデを");
    EXPECT_EQ(a.session->step(), MatchStep::SettingConditions);
    EXPECT_TRUE(b.saw("open frmMsg: 相手が対戦条件を決めるまで"));

    // Accepted with new conditions: both boards.
    a.events.clear();
    // This time A bats first, so B sees "後攻" as its own order.
    a.session->sendConditions({true, 0, 500, 150, ""});
    net.deliver();
    EXPECT_EQ(b.confirmation.ownOrder, "後攻");
    b.session->answerConditions(true, "OK");
    net.deliver();
    EXPECT_EQ(a.boxes().back(), "対戦条件が受け入れられました: 対戦を始めます");
    EXPECT_EQ(a.reply, "OK");
    // On acceptance A closes its wait box, its conditions dialog and the opponent dialog, then
    // shows the board.
    for (const char* e : {"close frmMsg", "close frmTaisenJoken2", "close frmTsushin", "show frmTaisen"})
        EXPECT_TRUE(a.saw(e)) << e;
    ASSERT_TRUE(a.board && b.board);
    // Row 0 on both boards belongs to A, who bats first. Before any cell is filled, each total
    // equals that row's handicap.
    for (const MatchBoard* board : {&*a.board, &*b.board}) {
        EXPECT_EQ(board->rows[0].name, "あきら");
        EXPECT_EQ(board->rows[0].handicap, 0);
        EXPECT_EQ(board->rows[1].handicap, 500);
        EXPECT_EQ(board->rows[0].points, 150);
        EXPECT_EQ(board->rows[1].points, 150);
        EXPECT_EQ(board->rows[1].total, 500);
    }
    EXPECT_EQ(a.board->rows[1].name, "friend");  // the name under which A knows B
    EXPECT_EQ(b.board->rows[1].name, "ビジター");

    // Closing the boards ends the match and gives the game back.
    a.session->boardClosed();
    b.session->boardClosed();
    EXPECT_FALSE(a.held);
    EXPECT_FALSE(b.held);
    EXPECT_EQ(a.session->state(), MatchState::Idle);
    EXPECT_EQ(b.session->state(), MatchState::Idle);
}

TEST_F(MatchSessionTest, RequestDuringABallIsPresentedAfterItAndOnlyTheLastOne) {
    // B has a ball in play, so both requests are held, and C's arrives last and replaces A's.
    b.ball = true;
    a.session->request(OpponentRow(b.address.padded(), "b"));
    c.session->request(OpponentRow(b.address.padded(), "b"));
    net.deliver();
    EXPECT_EQ(b.session->state(), MatchState::RequestHeld);
    EXPECT_FALSE(b.saw("open frmHentou: あきら(127.0.0.1      )さん"));
    ASSERT_TRUE(b.session->heldRequest());
    // The payload of a held request is the requester's player name.
    EXPECT_EQ(b.session->heldRequest()->payload, "ちはる");
    // Holding a request opens no window; at most an accepting entry may have been logged.
    EXPECT_TRUE(b.events.empty() || b.events.back() == "accepting: 1");

    b.ball = false;
    b.session->ballSettled();
    EXPECT_TRUE(b.saw("open frmHentou: ちはる(127.0.0.3      )さん"));
    b.session->answerRequest(true);
    net.deliver();
    // A held request that is accepted opens no wait box.
    EXPECT_FALSE(b.saw("open frmMsg: 相手が対戦条件を決めるまで"));
    EXPECT_EQ(c.session->step(), MatchStep::SettingConditions);
    EXPECT_EQ(a.session->step(), MatchStep::RequestSent);  // A's request was overwritten: it waits
    b.session->ballSettled();                              // nothing more is held
    EXPECT_EQ(b.session->step(), MatchStep::WaitingForConditions);
}

TEST_F(MatchSessionTest, PromptLeftAloneDeclinesAfterFifteenSeconds) {
    requestFromAToB();
    // The countdown drops by one every 1000 ms: after 1000 ms it shows 14, and after 14000 ms it
    // shows 1.
    clock.advance(1000);
    EXPECT_EQ(b.countdown, "残り14秒で自動的に断ります");
    clock.advance(13000);
    EXPECT_EQ(b.countdown, "残り1秒で自動的に断ります");
    EXPECT_EQ(b.session->step(), MatchStep::Presenting);
    // At 14999 ms the prompt is still open.
    clock.advance(999);
    EXPECT_EQ(b.session->step(), MatchStep::Presenting);
    clock.advance(1);  // the tick that shows 0 declines, 15 seconds after opening
    EXPECT_EQ(b.countdown, "残り0秒で自動的に断ります");
    EXPECT_TRUE(b.saw("close frmHentou"));
    EXPECT_EQ(b.session->state(), MatchState::Idle);
    // The decline goes out as its own message kind before the requester hears of it.
    EXPECT_EQ(b.sentKinds.back(), "taiNG ");
    net.deliver();
    EXPECT_EQ(a.boxes(), std::vector<std::string>{"対戦申し込み結果: 対戦を断られました"});
    EXPECT_TRUE(a.saw("cmdReq: 1"));
    EXPECT_EQ(a.session->state(), MatchState::Idle);
    // No timer is left pending once the prompt is gone.
    EXPECT_TRUE(clock.idle());
}

TEST_F(MatchSessionTest, StoppingReleasesBothSides) {
    agreeToTalk();
    a.session->sendConditions({true, 0, 0, 30, ""});
    net.deliver();
    // B now has the conditions on screen, and A waits with its conditions buttons disabled.
    ASSERT_EQ(b.session->step(), MatchStep::ConfirmingConditions);
    // The requester's conditions dialog is enabled again only by a refusal; stopping works anyway.
    a.session->stopMatch();
    net.deliver();
    EXPECT_TRUE(a.saw("close frmMsg"));
    EXPECT_TRUE(a.saw("close frmTaisenJoken2"));
    EXPECT_FALSE(a.held);
    // The other side is told through a message box, and its confirmation dialog closes.
    EXPECT_EQ(b.boxes(), std::vector<std::string>{"対戦の中断: 相手が対戦を中断しました"});
    EXPECT_TRUE(b.saw("close frmTaisenJoken"));
    EXPECT_FALSE(b.held);
    EXPECT_EQ(b.session->state(), MatchState::Idle);
    EXPECT_EQ(a.session->state(), MatchState::Idle);
}

TEST_F(MatchSessionTest, ClosingTheOpponentDialogWithARequestOutTellsTheOtherSide) {
    requestFromAToB();
    b.session->answerRequest(true);
    a.session->opponentDialogClosed();  // before the acceptance arrives
    net.deliver();
    EXPECT_EQ(a.session->state(), MatchState::Idle);
    // The acceptance that arrives after the dialog was closed opens no conditions dialog.
    EXPECT_FALSE(a.saw("open frmTaisenJoken2"));
    EXPECT_EQ(b.session->state(), MatchState::Idle);
    // B's wait box closes and its input is released, so B was told that A withdrew.
    EXPECT_TRUE(b.saw("close frmMsg"));
    EXPECT_FALSE(b.held);
}

TEST_F(MatchSessionTest, ASecondRequestWhileEngagedIsDeclinedAtOnce) {
    agreeToTalk();
    c.session->request(OpponentRow(b.address.padded(), "b"));
    net.deliver();
    // C gets a refusal at once, without B showing any prompt.
    EXPECT_EQ(c.boxes(), std::vector<std::string>{"対戦申し込み結果: 対戦を断られました"});
    EXPECT_EQ(b.session->opponentName(), "あきら");
    // B's exchange with A is left exactly where it was.
    EXPECT_EQ(b.session->step(), MatchStep::WaitingForConditions);
}

TEST_F(MatchSessionTest, MessagesFromOutsideTheExchangeChangeNothing) {
    agreeToTalk();
    a.session->sendConditions({true, 10, 20, 40, "x"});
    net.deliver();
    // C pretends to be A's opponent or B's requester.
    net.post({a.address, FormatDatagram(MessageKind::ConditionsAccepted, c.address, ""), c.address});
    net.post({b.address, FormatDatagram(MessageKind::RequesterHandicap, c.address, "999"), c.address});
    net.post({b.address, FormatDatagram(MessageKind::MatchStopped, c.address, ""), c.address});
    net.deliver();
    EXPECT_EQ(a.session->step(), MatchStep::ConditionsSent);
    EXPECT_FALSE(a.board);
    EXPECT_EQ(b.session->step(), MatchStep::ConfirmingConditions);
    // B still shows the values A sent.
    EXPECT_EQ(b.confirmation.opponentHandicap, 10);
    EXPECT_EQ(b.confirmation.ownHandicap, 20);
    EXPECT_EQ(b.confirmation.points, 40);
    // A's own opponent sends nonsense values: shown as they came, never agreed on.
    net.post({b.address, FormatDatagram(MessageKind::PitchingPoints, a.address, "35"), a.address});
    net.post({b.address, FormatDatagram(MessageKind::RequestedHandicap, a.address, "1001"), a.address});
    net.deliver();
    // A value that is not accepted is kept only as text; its number stays empty.
    EXPECT_EQ(b.confirmation.ownHandicap, std::nullopt);
    EXPECT_EQ(b.confirmation.ownHandicapText, "1001");
    EXPECT_EQ(b.confirmation.points, std::nullopt);
    EXPECT_EQ(b.confirmation.pointsText, "35");
    EXPECT_TRUE(ConditionsProblem(b.confirmation).has_value());
    // Answers that come out of turn are ignored too.
    net.post({a.address, FormatDatagram(MessageKind::RequestDeclined, b.address, ""), b.address});
    net.deliver();
    EXPECT_EQ(a.session->step(), MatchStep::ConditionsSent);
}

TEST_F(MatchSessionTest, AcceptingIsStoredAndAPortInUseSwitchesItOffForThisRun) {
    // Switching off stores the choice, closes the endpoint and tells the screens.
    a.session->toggleAccepting();
    EXPECT_EQ(a.stored, false);
    EXPECT_FALSE(a.bound);
    EXPECT_EQ(a.events.back(), "accepting: 0");
    a.bindFails = true;
    // The bind fails, so accepting stays off for this run. The stored choice is left at false, and
    // one error box names the port.
    a.session->toggleAccepting();
    EXPECT_EQ(a.session->state(), MatchState::Off);
    EXPECT_EQ(a.stored, false);
    EXPECT_EQ(a.events.back(), "accepting: 0");
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].title, "通信エラー");
    EXPECT_NE(a.prompter.shown[0].text.find("7777"), std::string::npos);
    a.bindFails = false;
    // Once the bind succeeds, switching on is stored as well.
    a.session->toggleAccepting();
    EXPECT_EQ(a.stored, true);
    EXPECT_TRUE(a.bound);
    EXPECT_EQ(a.session->state(), MatchState::Idle);

    // At start-up the stored choice is not written again.
    Program d{net, clock, "127.0.0.4", "d"};
    d.session->start(true);
    // The optional is still empty, so start(true) never called storeAccepting.
    EXPECT_FALSE(d.stored);
    EXPECT_EQ(d.session->state(), MatchState::Idle);
}

}  // namespace

namespace {

TEST(RequesterNameShown, IsCutToAPlayerNameWithoutControlCharactersOrSplitCharacters) {
    struct Case {
        std::string payload;
        std::string shown;
    };
    const Case cases[] = {
        {std::string(240, 'x'), "xxxxx"}, {"あきら\r\nです", "あきらです"},
        {"  ちはる  ", "ちはる"},         {"ｱｲｳｴｵｶｷ", "ｱｲｳｴｵ"},
        {"ビジター", "ビジター"},         {"\t\r\n", ""},
    };
    // In every case shown, control characters and tabs are removed and surrounding spaces are
    // trimmed. What is left is cut to at most five characters, whether wide or narrow. A payload
    // of only control characters gives an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(RequesterName(c.payload), c.shown) << c.payload;
}

TEST_F(MatchSessionTest, ALongRequesterNameIsShownCutOnThePromptAndTheBoard) {
    // The cut takes the first five characters, so the "あ" after the line break never shows.
    a.player = std::string(120, 'x') + "\r\n" + "あ";
    requestFromAToB();
    EXPECT_TRUE(b.saw("open frmHentou: xxxxx(127.0.0.1      )さん"));
    EXPECT_EQ(b.session->opponentName(), "xxxxx");
}

TEST_F(MatchSessionTest, OutOfRangeConditionsAreShownAsReceivedAndCannotBeAgreed) {
    struct Case {
        const char* handicap;
        const char* points;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"1001", "40", "ハンデは0～1000"},
        {"20", "35", "Pointは30～150"},
        {"20", "160", "Pointは30～150"},
        {"-5", "40", "ハンデは0～1000"},
    };
    for (const Case& sent : cases) {
        // requestFromAToB expects the found list to hold exactly one row, so each round clears it
        // first. Each round also relies on the previous one ending with both sides idle, which is
        // asserted at its end.
        a.found.clear();
        agreeToTalk();
        // A modified requester: its conditions arrive as raw datagrams.
        b.session->received(FormatDatagram(MessageKind::BattingOrder, a.address, "先攻"), a.address);
        b.session->received(FormatDatagram(MessageKind::RequesterHandicap, a.address, sent.handicap),
                            a.address);
        b.session->received(FormatDatagram(MessageKind::RequestedHandicap, a.address, "0"), a.address);
        b.session->received(FormatDatagram(MessageKind::PitchingPoints, a.address, sent.points), a.address);
        // The text is shown exactly as received.
        EXPECT_EQ(b.confirmation.opponentHandicapText, sent.handicap);
        EXPECT_EQ(b.confirmation.pointsText, sent.points);
        const auto problem = ConditionsProblem(b.confirmation);
        ASSERT_TRUE(problem.has_value()) << sent.handicap << "/" << sent.points;
        EXPECT_NE(problem->find(sent.reasonPart), std::string::npos) << *problem;
        EXPECT_NE(problem->find(std::string("受け取った値：")), std::string::npos);
        b.sentKinds.clear();
        // Accepting values out of range sends nothing and leaves B on its confirmation.
        b.session->answerConditions(true, "");
        EXPECT_TRUE(b.sentKinds.empty()) << "agreed on values out of range";
        EXPECT_EQ(b.session->step(), MatchStep::ConfirmingConditions);
        // Refusing says why in the reply.
        b.session->answerConditions(false, *problem);
        // A refusal sends its own two kinds, the second of them carrying the reason text.
        EXPECT_EQ(b.sentKinds, (std::vector<std::string>{"taiNG3", "taims2"}));
        // A's stop puts both sides back to idle for the next round.
        a.session->stopMatch();
        net.deliver();
        ASSERT_EQ(b.session->state(), MatchState::Idle);
        ASSERT_EQ(a.session->state(), MatchState::Idle);
    }
}

TEST_F(MatchSessionTest, PlayMessagesReachThePlayOnlyFromTheAgreedOpponentWhileAgreed) {
    std::vector<std::string> atB;
    b.session->setPlayReceiver([&](const MatchMessage& m) { atB.push_back(m.payload); });
    const std::string hello = FormatDatagram(MessageKind::PlayHello, a.address, "7;1;1");
    // No match has been agreed yet, so play messages are dropped.
    b.session->received(hello, a.address);
    EXPECT_TRUE(atB.empty());  // no match agreed yet
    agreeToTalk();
    a.session->sendConditions({true, 0, 0, 50, ""});
    net.deliver();
    b.session->answerConditions(true, "");
    net.deliver();
    ASSERT_EQ(b.session->step(), MatchStep::Agreed);
    ASSERT_TRUE(b.session->agreement().has_value());
    // A chose true for batting first, so B does not bat first.
    EXPECT_FALSE(b.session->agreement()->ownBatsFirst);
    EXPECT_EQ(b.session->agreement()->points, 50);
    // C is not the agreed opponent, so its hello is dropped.
    b.session->received(FormatDatagram(MessageKind::PlayHello, c.address, "7;1;1"), c.address);
    // C (127.0.0.3) writing A's address into its hello: the datagram came from C, so it is ignored.
    b.session->received(FormatDatagram(MessageKind::PlayHello, a.address, "9;1;1"), c.address);
    b.session->received(hello, a.address);
    // Only A's real hello reaches the play receiver, and only once.
    EXPECT_EQ(atB, std::vector<std::string>{"7;1;1"});
    EXPECT_TRUE(a.session->agreement()->requester);
    EXPECT_TRUE(a.session->sendPlay(hello));
    // C has no agreed match, so it has nobody to send play messages to.
    EXPECT_FALSE(c.session->sendPlay(hello));
}

}  // namespace
