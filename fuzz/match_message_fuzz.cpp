// Datagrams from the network must never crash the game, never make it send anywhere but to a
// single machine, and never leave the match protocol in a state it cannot leave. Arbitrary bytes
// are read as one datagram, and then as a script of datagrams and user actions played against
// one match session.
//
// Built with ZEPHRON_MATCH_SEEDS the same file is a small program that writes a seed corpus of
// well-formed messages into the folder named by its argument.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "core/ports.h"
#include "core/virtual_clock.h"
#include "network/model/match_message.h"
#include "network/model/match_play.h"
#include "network/model/match_session.h"
#include "network/model/opponent_file.h"

using namespace zephron;
using namespace zephron::network;

// Not in an anonymous namespace: the seed program does not call the checks.
namespace fuzzcheck {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "match_message_fuzz: %s\n", what);
        std::abort();
    }
}

// A parsed datagram is exactly what formatting its parts gives back, from a unicast sender.
void checkOneDatagram(std::string_view bytes) {
    // Refused datagrams are fine. Only what ParseDatagram accepts has to keep the promises below.
    const auto m = ParseDatagram(bytes);
    if (!m)
        return;
    require(bytes.size() <= kMaxDatagramBytes, "a datagram over the size limit was taken");
    require(m->sender.isUnicast(), "a sender that is not a single machine was taken");
    require(m->addressField == m->sender.headerField(), "the address field is not the sender's dotted form");
    // Formatting the parsed raw payload bytes must rebuild the input exactly, so parsing drops
    // nothing and normalises nothing.
    require(FormatDatagramBytes(m->kind, m->sender, m->payloadBytes) == bytes,
            "formatting does not give the datagram back");
    // These three bytes are the UTF-8 form of U+FFFD, the replacement character a decoder puts in
    // for bytes it cannot convert.
    require(m->payload.find("\xEF\xBF\xBD") == std::string::npos, "the payload holds undecodable bytes");
    // The decoded payload is formatted from text this time, and it must parse back to the same
    // text.
    const auto again = ParseDatagram(FormatDatagram(m->kind, m->sender, m->payload));
    require(again && again->payload == m->payload, "the decoded payload does not round-trip");
}

// One object stands in for the link, the game and the screens, and is passed three times to
// MatchSession. It checks every datagram the session sends and the pairing of input hold and
// release. The screen calls it does not check do nothing.
struct Recorder final : MatchLink, MatchGame, MatchScreens {
    bool open(std::string&) override { return true; }
    void close() override {}
    bool send(const Ipv4& to, const std::string& datagram) override {
        require(to.isUnicast(), "a message went to an address that is not a single machine");
        // The bytes are dumped in hex before the check aborts, so the datagram that fails to parse
        // can be read in the log.
        if (!ParseDatagram(datagram)) {
            for (unsigned char c : datagram)
                std::fprintf(stderr, "%02x ", c);
            std::fprintf(stderr, "\n");
        }
        require(ParseDatagram(datagram).has_value(), "the session sent a datagram that does not parse");
        return true;
    }
    int port() const override { return 7777; }
    // Action 3 of the script flips this flag, as if a ball were thrown or came to rest.
    bool ballInPlay() override { return ball; }
    void holdInput() override {
        // Hold and release must strictly alternate, starting from released.
        require(!held, "input held twice");
        held = true;
    }
    void releaseInput() override {
        require(held, "input released without being held");
        held = false;
    }
    std::string playerName() override { return "ビジター"; }
    void storeAccepting(bool) override {}
    void acceptingChanged(bool) override {}
    void opponentFound(const std::string& row) override {
        // Each row the session reports as found must carry an address RowAddress can read.
        require(RowAddress(row).has_value(), "a found row without an address");
    }
    void requestButtonEnabled(bool) override {}
    void closeOpponentDialog() override {}
    void openConditions() override {}
    void conditionButtonsEnabled(bool) override {}
    void conditionsReply(const std::string&) override {}
    void closeConditions() override {}
    void presentRequest(const std::string&) override {}
    void requestCountdown(const std::string&) override {}
    void closeRequest() override {}
    void showWait(const WaitText&) override {}
    void closeWait() override {}
    void openConfirmation(const ReceivedConditions&) override {}
    void updateConfirmation(const ReceivedConditions& c) override {
        // Each value shown while confirming must be absent or in range: a handicap from 0 to 1000,
        // points from 30 to 150. The texts are also capped at 32 bytes.
        require(!c.ownHandicap || (*c.ownHandicap >= 0 && *c.ownHandicap <= 1000), "handicap out of range");
        require(!c.points || (*c.points >= 30 && *c.points <= 150), "points out of range");
        // What is shown stays short enough for the window.
        require(c.ownHandicapText.size() <= 32 && c.pointsText.size() <= 32,
                "a received value shown at full length");
    }
    void closeConfirmation() override {}
    void showBoard(const MatchBoard&) override {}
    bool ball = false;
    // Tracks whether input is held, so the script can compare it with the session's step after
    // each action.
    bool held = false;
};

// The play of an agreed match on the requested side, fed what the script sends.
struct PlayWatcher final : PlayView {
    void boardChanged(const MatchBoard& board) override {
        for (const BoardRow& row : board.rows)
            require(row.points >= 0, "remaining points below zero");
    }
    void choosePitch(int ball, int remaining, bool) override {
        // Balls are numbered from 1 to kMatchBalls.
        require(ball >= 1 && ball <= kMatchBalls, "a pitch asked for outside the ten balls");
        require(remaining >= 0, "a choice offered with points below zero");
    }
    void pitchChosen() override {}
    void status(const std::string&) override {}
    void playBall(int ball, const PitchChoice& choice, bool chanceBall) override {
        require(ball >= 1 && ball <= kMatchBalls, "a ball played outside the ten balls");
        // CheckChoice returns a value only when the choice fails, here with 1000 as its limit.
        require(!CheckChoice(choice, chanceBall, 1000).has_value(),
                "a ball played from a pitch that fails its check");
    }
    void ended(PlayEnd end, const std::string&) override {
        // A match may end only once, and never with PlayEnd::None.
        require(end != PlayEnd::None, "an end that is no end");
        require(!over, "the match ended twice");
        over = true;
    }
    bool over = false;
};

// Every ball a play settled was checked: its record holds.
void checkPlay(const MatchPlay& play) {
    // Run after every script action, so an unchecked ball is caught at the action that settled it.
    require(CheckMatchRecord(play.record()).empty(), "a settled ball fails the record check");
    require(play.remaining(0) >= 0 && play.remaining(1) >= 0, "points spent that were not there");
}

// Chunks separated by 0xFF (never a Shift-JIS byte); each chunk's first byte picks what happens.
void playScript(std::string_view input) {
    // A fresh session and play are built for each input, so no state carries over between fuzz
    // runs.
    Recorder r;
    core::RecordingPrompter prompter;
    core::VirtualClock clock;
    MatchSession session(r, r, r, prompter, clock, Ipv4{{127, 0, 0, 1}});
    session.start(true);
    PlayWatcher watcher;
    // The play's channel checks each datagram it would send, in place of sending it.
    PlayChannel channel(clock, Ipv4{{127, 0, 0, 1}}, [](const std::string& datagram) {
        require(ParseDatagram(datagram).has_value(), "the play sent a datagram that does not parse");
    });
    // A fixed seed keeps the play's random choices the same, so a crashing input reproduces.
    core::SeededRandom seeds(1);
    MatchPlay play({true, 10, 20, 60, "ビジター", "friend", 0}, channel, watcher, clock, seeds);
    play.start();
    const std::string row = OpponentRow("127.0  .0  .2  ", "friend    ");
    while (!input.empty()) {
        // Chunks end at 0xFF, and a trailing chunk without one is still taken.
        // "\x05ab\xFF\xFF\x09" gives "\x05ab", an empty chunk that is skipped, and "\x09".
        const std::size_t end = input.find('\xFF');
        std::string_view chunk = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
        if (chunk.empty())
            continue;
        // Modulo 17, residues 0 to 2 feed a datagram, 3 to 15 pick a user action and 16 advances
        // the clock. So 0x21, which is 33, advances the clock.
        const auto action = static_cast<unsigned char>(chunk[0]) % 17;
        chunk.remove_prefix(1);
        switch (action) {
            case 0:
            case 1:
            case 2:
                session.received(chunk);
                // As if the match were agreed with this sender.
                if (const auto m = ParseDatagram(chunk))
                    channel.received(*m);
                break;
            case 13: {
                // The first three bytes after the action byte each become a value from 0 to 11,
                // and missing bytes become 0. So a chunk holding only 0x19 chooses {1, 0, 0}.
                const auto byte = [&](std::size_t i) {
                    return static_cast<std::int16_t>(
                        i < chunk.size() ? static_cast<unsigned char>(chunk[i]) % 12 : 0);
                };
                play.choose({byte(0), byte(1), byte(2)});
                break;
            }
            case 14:
                play.chooseFree();
                break;
            case 15:
                // Swing positions span -2 to 517, just outside the 0 to 500 range at both ends. A
                // 3-byte chunk gives 21 - 2 = 19, and a 75-byte chunk gives 525 % 520 - 2 = 3.
                play.swung(static_cast<int>(chunk.size() * 7 % 520) - 2);
                break;
            case 3:
                r.ball = !r.ball;
                // The session hears of a ball only when it comes to rest, that is, when the flag
                // goes back to false.
                if (!r.ball)
                    session.ballSettled();
                break;
            case 4:
                // The parity of the chunk length picks the answer: an even length, including zero,
                // answers yes.
                session.answerRequest(chunk.size() % 2 == 0);
                break;
            case 5:
                session.search({row, std::string(chunk)});
                break;
            case 6:
                session.request(row);
                break;
            case 7:
                session.sendConditions({chunk.size() % 2 == 0, 10, 20, 30, std::string(chunk)});
                break;
            case 8:
                session.answerConditions(chunk.size() % 2 == 0, std::string(chunk));
                break;
            case 9:
                session.stopMatch();
                break;
            case 10:
                session.boardClosed();
                break;
            case 11:
                session.opponentDialogClosed();
                break;
            case 12:
                session.toggleAccepting();
                break;
            default:
                // The clock moves forward by 1000 times the chunk length modulo 20, from 0 to
                // 19000, so countdowns and timeouts can expire between messages.
                clock.advance(1000 * static_cast<std::int64_t>(chunk.size() % 20));
                break;
        }
        // Input is held exactly while an agreed or agreeing exchange is on.
        const MatchStep step = session.step();
        const bool shouldHold = step == MatchStep::SettingConditions || step == MatchStep::ConditionsSent ||
                                step == MatchStep::WaitingForConditions ||
                                step == MatchStep::ConfirmingConditions || step == MatchStep::Agreed;
        // Input must be held during exactly these five steps and released during all the others.
        require(r.held == shouldHold, "input held out of step with the exchange");
        // A step other than None is allowed only while the session is Engaged, and None is
        // required otherwise.
        require((step == MatchStep::None) == (session.state() != MatchState::Engaged),
                "an exchange step outside the engaged state");
        checkPlay(play);
    }
}

}  // namespace fuzzcheck

#ifdef ZEPHRON_MATCH_SEEDS
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: match_seeds FOLDER\n");
        return 2;
    }
    const Ipv4 peer{{127, 0, 0, 2}};
    // Single datagrams are fuzzed as they are. The script seeds start with 0x01 so their first
    // chunk is read as a datagram. In them, "\x0F" with "abc" swings at 3 * 7 - 2 = 19,
    // "\x0D\x01\x00\x00" chooses {1, 0, 0}, and the empty chunks after 0x04 and 0x08 answer yes
    // because zero length is even.
    const std::string seeds[] = {
        FormatDatagram(MessageKind::SearchCheck, peer, OpponentRow("127.0  .0  .1  ", "ともだち  ")),
        FormatDatagram(MessageKind::Request, peer, "ビジター"),
        FormatDatagram(MessageKind::BattingOrder, peer, "先攻"),
        FormatDatagram(MessageKind::RequesterHandicap, peer, "1000"),
        FormatDatagram(MessageKind::PitchingPoints, peer, "150"),
        FormatDatagram(MessageKind::RequesterMessage, peer, "よろしく ｶﾅ"),
        // A whole exchange as a script: request, answer yes, the five conditions, board.
        // The start of a played match: hello, the first pitch, then a swing and the choice.
        "\x01" + FormatDatagram(MessageKind::PlayHello, peer, "77;1;1") + "\xFF\x01" +
            FormatDatagram(MessageKind::PlayPitch, peer, "77;2;0,0,3,2,1,12345,0") + "\xFF\x0F" + "abc" +
            "\xFF\x01" + FormatDatagram(MessageKind::PlayResult, peer, "77;3;0,0") + "\xFF\x0D\x01\x00\x00",
        FormatDatagram(MessageKind::PlayAck, peer, "77;0;3"),
        "\x01" + FormatDatagram(MessageKind::Request, peer, "ビジター") + "\xFF\x04\xFF\x01" +
            FormatDatagram(MessageKind::BattingOrder, peer, "後攻") + "\xFF\x01" +
            FormatDatagram(MessageKind::RequesterHandicap, peer, "10") + "\xFF\x01" +
            FormatDatagram(MessageKind::PitchingPoints, peer, "40") + "\xFF\x08\xFF\x0A",
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        // Seeds are written to files named seed0, seed1 and so on.
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
    return 0;
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Every input is tested twice: as one datagram on its own, and as a script.
    fuzzcheck::checkOneDatagram(input);
    fuzzcheck::playScript(input);
    return 0;
}
#endif
