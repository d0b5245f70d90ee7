// What the ranking server's intake reads from outside: the query of the browser call, the
// summary line and the replay uploaded by FTP. Arbitrary bytes must never crash it, and whatever
// it accepts must hold exactly the values the checks promise.
//
// The input is split as: 2 bytes query length, 2 bytes summary length, the query, the summary,
// and the rest as the replay file. Built with ZEPHRON_INTAKE_SEEDS the same file is a small
// program that writes a seed corpus of real accepted submissions into the folder it is given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/replay_record.h"
#include "core/user_stamp.h"
#include "html_page.h"
#include "submission_check.h"
#include "submission_query.h"
#include "summary_line.h"

using namespace zephron;
using namespace zephron::server;

namespace {

// Aborting rather than returning makes the fuzzer record the input as a crash, and the message on
// stderr names which promise broke.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "intake_fuzz: %s\n", what);
        std::abort();
    }
}

// Reads a 16-bit little-endian length, low byte first: the bytes 0x34 0x12 give 0x1234, that is
// 4660. The caller reads it only after checking that four header bytes exist.
std::size_t lengthAt(const std::uint8_t* data) {
    return static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8;
}

void checkOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs shorter than the four header bytes hold no lengths and are ignored.
    if (size < 4)
        return;
    // Each declared length is clamped to the bytes that are left, so the three views never reach
    // past the end. With 10 bytes in all and a declared query length of 300, the query takes the 6
    // bytes after the header, the summary is empty and so is the replay.
    const std::size_t queryLength = std::min(lengthAt(data), size - 4);
    const std::size_t summaryLength = std::min(lengthAt(data + 2), size - 4 - queryLength);
    const char* text = reinterpret_cast<const char*>(data + 4);
    const std::string_view query(text, queryLength);
    const std::string_view summary(text + queryLength, summaryLength);
    const std::string_view replay(text + queryLength + summaryLength, size - 4 - queryLength - summaryLength);

    const QueryParse q = ParseSubmissionQuery(query);
    // A parse holds either a query or a refusal, never both and never neither.
    require(q.query.has_value() == (q.refusal == Refusal::None), "a query both parsed and refused");
    if (q.query) {
        require(IsUserId(q.query->userId), "a query passed with a bad user ID");
        require(q.query->level >= 1 && q.query->level <= 10, "a query passed with a bad level");
        require(q.query->serial >= 1000 && q.query->serial <= 9999, "a query passed with a bad serial");
        // The level text must map back to the same number the parse stored.
        require(LevelFromText(q.query->levelText) == q.query->level, "level text and level disagree");
    }

    const SummaryParse s = ParseSummaryLine(summary);
    require(s.line.has_value() == (s.refusal == Refusal::None), "a summary both parsed and refused");
    if (s.line) {
        require(s.line->nameSjis.size() <= kLongestName, "a name too long passed");
        require(s.line->messageSjis.size() <= kLongestMessage, "a message too long passed");
        for (const std::string* t : {&s.line->nameSjis, &s.line->messageSjis}) {
            // A quote, comma or line break inside a field could split the stored summary line into
            // other fields or lines.
            require(t->find_first_of("\",\r\n") == std::string::npos, "a field holds a separator");
        }
        // The date must survive the trip to its text form and back as the same day number.
        require(DayNumberOfDateText(DateTextOfDayNumber(s.line->gameDate)) == s.line->gameDate,
                "a date does not survive its text");
    }

    // Only a parsed query reaches the submission check, because CheckSubmission takes the query
    // value. The summary goes in as raw text whether or not it parsed on its own.
    if (!q.query)
        return;
    const SubmissionCheck check = CheckSubmission(*q.query, replay, summary);
    require(check.submission.has_value() == (check.refusal == Refusal::None),
            "a submission both passed and refused");
    if (!check.submission)
        return;
    // Accepted: the replay passes the game's own check at the query's level under its user.
    const core::ReplayRecord r =
        core::DecodeReplayRecord(reinterpret_cast<const std::uint8_t*>(replay.data()), replay.size());
    require(replay.size() == core::kReplayRecordSize, "a replay of another size passed");
    require(core::ValidateReplay(r), "a replay that fails the check passed");
    require(r.levelCode == core::LevelCodeFor(q.query->level), "a replay of another level passed");
    // The author stamp is computed from the user ID, the score and the date, so a replay stamped
    // under another user ID does not match.
    require(r.authorStamp == core::UserStamp(q.query->userId, r.finalScore, r.gameDate),
            "a replay of another user passed");
    require(check.submission->score == r.finalScore, "the stored score is not the replay's");
    // Name and message are escaped together. None of the four markup characters may survive,
    // whatever bytes the name held.
    const std::string escaped = HtmlEscaped(check.submission->name + check.submission->message);
    require(escaped.find_first_of("<>\"'") == std::string::npos, "the page would hold markup from a name");
}

}  // namespace

#ifdef ZEPHRON_INTAKE_SEEDS
#include "played_games.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: intake_seeds FOLDER\n");
        return 2;
    }
    int n = 0;
    // Three games are played at each of four levels, with the level as the random seed, so the
    // corpus holds twelve submissions. Their serials run from 1000 to 1011, inside the range a
    // query accepts.
    for (int level : {1, 5, 9, 10}) {
        for (const auto& game :
             server::test::PlayGames(level, 3, "seed01", static_cast<std::uint64_t>(level))) {
            const std::string levelText = std::to_string(level);
            const int serial = 1000 + n;
            const std::string query =
                "userid=seed01&level=" + levelText + "&serial=" + std::to_string(serial);
            const std::string summary = server::test::SummaryFor("seed01", levelText, game.finalScore, serial,
                                                                 "種", game.gameDate, "ひとこと");
            std::string input;
            // The header is written the way lengthAt reads it. For the query
            // "userid=seed01&level=10&serial=1003", 34 bytes long, the bytes are 0x22 then 0x00.
            input += static_cast<char>(query.size() & 0xFF);
            input += static_cast<char>(query.size() >> 8);
            input += static_cast<char>(summary.size() & 0xFF);
            input += static_cast<char>(summary.size() >> 8);
            input += query + summary + server::test::ReplayBytes(game);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
            // Each seed passes through the same checks as fuzzed input, so a seed that broke a
            // promise aborts here instead of entering the corpus.
            checkOneInput(bytes, input.size());
            // checkOneInput returns quietly on a refusal, so acceptance is checked again here. A
            // refused seed would only ever exercise the refusal paths.
            if (!CheckSubmission(*ParseSubmissionQuery(query).query, server::test::ReplayBytes(game), summary)
                     .submission) {
                std::fprintf(stderr, "intake_seeds: seed %d is not accepted\n", n);
                return 1;
            }
            // The file number is taken before n is incremented, so seed file k carries serial 1000
            // + k.
            const std::string path = std::string(argv[1]) + "/submission" + std::to_string(n++);
            FILE* f = std::fopen(path.c_str(), "wb");
            // A missing folder or a short write ends the program with 2, the same code as bad
            // usage.
            if (!f || std::fwrite(input.data(), 1, input.size(), f) != input.size()) {
                std::fprintf(stderr, "intake_seeds: cannot write %s\n", path.c_str());
                return 2;
            }
            std::fclose(f);
        }
    }
    return 0;
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkOneInput(data, size);
    return 0;
}
#endif
