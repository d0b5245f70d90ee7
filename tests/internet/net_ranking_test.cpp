// The internet ranking submission against a real FTP server that the test starts on a loopback
// port: the two files with their exact names and bytes, the page opened, a replay of another
// user refused, the server down; and the pieces of the summary line.
#include <gtest/gtest.h>

#include "core/replay_file.h"
#include "internet/model/curl_file_transfer.h"
#include "internet/model/net_ranking_files.h"
#include "internet/model/net_ranking_flow.h"
#include "internet_files.h"
#include "support/ftp_server.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

using namespace zephron;
using namespace zephron::internet;
using namespace zephron::internet::test;
using zephron::testing::FtpServer;
using zephron::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// The flows only record the addresses they are asked to open, so each expected address below is
// this base followed by a page path; changing the base means changing those strings too.
constexpr const char* kWebBase = "http://127.0.0.1:8080/";

// Turns readable UTF-8 literals into the Shift-JIS bytes that the summary file holds, so the
// expectations can be written as text.
std::string sjis(const std::string& utf8) {
    return core::sjis::fromUtf8(utf8);
}

// Each test gets fresh temporary folders for the server root and the program folder, and its own
// server serving that root.
class NetRankingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!zephron::testing::PyftpdlibInstalled())
            GTEST_SKIP() << "needs python3-pyftpdlib (scripts/install-deps.sh installs it)";
        // The intake folder is made before any submission, so intakeFiles can list it even when
        // nothing was sent, as the refusal tests expect.
        fs::create_directories(intake());
        server_ = std::make_unique<FtpServer>(serverRoot.path());
        // A port of zero means the server never came up; the assertion ends SetUp and the test
        // does not run.
        ASSERT_GT(server_->port(), 0) << "the FTP server did not start";
    }
    // Local view of the remote folder /zephron/cgi-bin/rpyin, where UploadSubmission puts both
    // files.
    fs::path intake() const { return fs::path(serverRoot.path()) / "zephron" / "cgi-bin" / "rpyin"; }
    std::vector<std::string> intakeFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(intake()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted; that is why each expectation
        // lists the .DAT before the .RPY.
        std::sort(names.begin(), names.end());
        return names;
    }
    FtpEndpoint endpoint() const {
        FtpEndpoint e;
        e.host = "127.0.0.1";
        e.port = server_->port();
        e.user = zephron::testing::kFtpTestUser;
        e.password = zephron::testing::kFtpTestPassword;
        return e;
    }
    // Every flow shares the fixture's prompter, browser and scripted random, so a test can check
    // what was shown, opened and drawn.
    NetRankingFlow flow(const core::ReplayRecord& replay, const std::string& userId) {
        return NetRankingFlow(replay, userId, programFolder.path(), kWebBase, prompter, browser, random);
    }

    TempFolder serverRoot;
    TempFolder programFolder;
    core::RecordingPrompter prompter;
    RecordingBrowser browser;
    zephron::testing::ScriptedRandom random;
    std::unique_ptr<FtpServer> server_;
};

}  // namespace

TEST_F(NetRankingTest, ASubmissionLandsAsTheReplayAndItsSummaryLineAndOpensTheIntakePage) {
    const core::ReplayRecord replay = StampedReplay("ABC123", '3', 345, "太郎");
    // The flow adds 1000 to this draw from a range of 9000, so the scripted 3321 becomes serial
    // 4321 in the file names.
    random.pushInt(4321 - 1000, 9000);
    CurlFileTransfer transfer(endpoint());
    NetRankingFlow f = flow(replay, "ABC123");
    EXPECT_EQ(f.userIdCaption(), "ユーザＩＤ：ABC123");
    EXPECT_EQ(f.levelCaption(), "レベル3");
    EXPECT_EQ(f.scoreCaption(), "得点 345点");
    EXPECT_EQ(f.presetName(), "太郎");

    // The submission sends the typed name and message; true means the window closes.
    EXPECT_TRUE(f.submit(transfer, "太郎", "がんばった"));

    // Both files are named user ID, level, serial, with .RPY for the replay and .DAT for the
    // summary line.
    ASSERT_EQ(intakeFiles(), (std::vector<std::string>{"ABC123_3_4321.DAT", "ABC123_3_4321.RPY"}));
    const core::Bytes record = core::EncodeReplayFile({replay, std::nullopt});
    EXPECT_EQ(FileBytes(intake() / "ABC123_3_4321.RPY"), std::string(record.begin(), record.end()));
    EXPECT_EQ(FileBytes(intake() / "ABC123_3_4321.RPY").size(), 258u);
    // One quoted Shift-JIS line ending in CRLF: ID, level, score, serial, name, date and message,
    // with a comma before the first field and after the last.
    EXPECT_EQ(FileBytes(intake() / "ABC123_3_4321.DAT"),
              "\"" + sjis(",ABC123,3,345,4321,太郎,2026/12/13,がんばった,") + "\"\r\n");
    // The two local files stay behind, as sent.
    EXPECT_EQ(FileBytes(programFolder.file("tmp.rpy")), FileBytes(intake() / "ABC123_3_4321.RPY"));
    EXPECT_EQ(FileBytes(programFolder.file("tmp.dat")), FileBytes(intake() / "ABC123_3_4321.DAT"));
    // After the upload, the intake page is opened with the same user ID, level and serial as the
    // file names.
    EXPECT_EQ(browser.opened,
              (std::vector<std::string>{
                  "http://127.0.0.1:8080/zephron/cgi-bin/zpinput.cgi?userid=ABC123&level=3&serial=4321"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, SubmittedMessage().text);
    EXPECT_EQ(prompter.shown[0].title, "ランキングに応募しました");
}

// Level code 'X' shows as 10 in the caption, the file names and the intake address, while its
// ranking page is zprlevx.
TEST_F(NetRankingTest, LevelTenIsNamedTenAndItsRankingIsTheXPage) {
    const core::ReplayRecord replay = StampedReplay("ABC123", 'X', 812);
    random.pushInt(0, 9000);
    CurlFileTransfer transfer(endpoint());
    NetRankingFlow f = flow(replay, "ABC123");
    EXPECT_EQ(f.levelCaption(), "レベル10");
    // Opening the ranking first makes it the first of the two recorded addresses; the intake page
    // follows the submission.
    f.viewRanking();
    EXPECT_TRUE(f.submit(transfer, "", ""));
    EXPECT_EQ(intakeFiles(), (std::vector<std::string>{"ABC123_10_1000.DAT", "ABC123_10_1000.RPY"}));
    // Empty name and message: adjacent commas, and the line still starts and ends with one.
    EXPECT_EQ(FileBytes(intake() / "ABC123_10_1000.DAT"), "\",ABC123,10,812,1000,,2026/12/13,,\"\r\n");
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(browser.opened[0], "http://127.0.0.1:8080/zephron/zprlevx.html");
    EXPECT_EQ(browser.opened[1],
              "http://127.0.0.1:8080/zephron/cgi-bin/zpinput.cgi?userid=ABC123&level=10&serial=1000");
}

// The replay's stamp was made under OTHER1 while the current ID is ABC123, so submit returns false
// before anything is uploaded or opened.
TEST_F(NetRankingTest, AReplayOfAnotherUserIdIsRefusedAndNothingIsSent) {
    const core::ReplayRecord replay = StampedReplay("OTHER1");
    CurlFileTransfer transfer(endpoint());
    NetRankingFlow f = flow(replay, "ABC123");
    EXPECT_FALSE(f.submit(transfer, "太郎", "")) << "the window stays open";
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "このデータは応募出来ません");
    EXPECT_EQ(prompter.shown[0].text,
              "データのユーザＩＤと現在のユーザＩＤが違うため\nインターネットランキングに応募出来ません");
    EXPECT_TRUE(prompter.shown[0].systemModal);
    EXPECT_TRUE(intakeFiles().empty());
    EXPECT_TRUE(browser.opened.empty());
    // The refusal comes before the local files are written, so tmp.rpy is never made.
    EXPECT_FALSE(fs::exists(programFolder.file("tmp.rpy")));
}

// An empty ID gives the no-author stamp, which matches an empty current ID; the names then start
// with the underscore, and the draw of 5 makes serial 1005.
TEST_F(NetRankingTest, AReplayWithoutAuthorIsSentUnderTheEmptyUserId) {
    const core::ReplayRecord replay = StampedReplay("");
    EXPECT_EQ(replay.authorStamp, core::kNoAuthorStamp);
    random.pushInt(5, 9000);
    CurlFileTransfer transfer(endpoint());
    EXPECT_TRUE(flow(replay, "").submit(transfer, "x", "y"));
    EXPECT_EQ(intakeFiles(), (std::vector<std::string>{"_3_1005.DAT", "_3_1005.RPY"}));
}

TEST_F(NetRankingTest, AUserIdEditedIntoAPathIsNotSent) {
    // The stamp matches (it was recorded under the same odd ID), but the ID would name a file
    // elsewhere on the server.
    const core::ReplayRecord replay = StampedReplay("../x/y");
    CurlFileTransfer transfer(endpoint());
    // Refused with a request for a proper ID even though the stamp matches, so no file reaches the
    // server.
    EXPECT_FALSE(flow(replay, "../x/y").submit(transfer, "", ""));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "正しいユーザＩＤを入力してください");
    EXPECT_TRUE(intakeFiles().empty());
}

TEST_F(NetRankingTest, AServerThatIsDownGivesTheConnectionMessageAndOpensNoPage) {
    // The server is stopped before the flow connects; submit still returns true, the connection
    // message is shown and no page is opened.
    server_->stop();
    random.pushInt(1, 9000);
    CurlFileTransfer transfer(endpoint());
    EXPECT_TRUE(flow(StampedReplay("ABC123"), "ABC123").submit(transfer, "太郎", "")) << "the window closes";
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "接続エラー");
    EXPECT_EQ(prompter.shown[0].text,
              "インターネット接続に失敗しました\n再度ランキング応募を行ってみて下さい\n"
              "何度も続くようであれば、接続環境をお確かめください");
    EXPECT_TRUE(browser.opened.empty());
}

// The replay goes first; when it fails, the summary is never attempted, so only one call is
// recorded.
TEST(NetRankingSteps, TheSummaryIsSentOnlyWhenTheReplayWentThrough) {
    RecordingTransfer transfer;
    Submission s{"ABC123", "7", 1234, "/tmp/a", "/tmp/b"};
    EXPECT_TRUE(UploadSubmission(transfer, s));
    EXPECT_EQ(transfer.calls, (std::vector<std::string>{"put /zephron/cgi-bin/rpyin/ABC123_7_1234.RPY",
                                                        "put /zephron/cgi-bin/rpyin/ABC123_7_1234.DAT"}));
    transfer.calls.clear();
    transfer.reachable = false;
    EXPECT_FALSE(UploadSubmission(transfer, s));
    EXPECT_EQ(transfer.calls.size(), 1u);
}

TEST(NetRankingSteps, SubmissionNumbersAreAlwaysFourDigits) {
    zephron::testing::ScriptedRandom random;
    for (double r : {0.0, 0.5, 0.99999999})
        random.push(r);
    EXPECT_EQ(DrawSubmissionNumber(random), 1000);
    EXPECT_EQ(DrawSubmissionNumber(random), 5500);
    EXPECT_EQ(DrawSubmissionNumber(random), 9999);
}

TEST(NetRankingSteps, NamesAndMessagesCannotBreakTheFieldsOfTheLine) {
    // A quote, a comma or a line break would start a new field on the server: each becomes a
    // blank, and the ends are trimmed.
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {{"a,b", "a b"},
                 {"say \"hi\"", "say  hi"},
                 {"two\r\nlines", "two  lines"},
                 {"  花子  ", "花子"},
                 {",", ""}};
    // Each quote, comma, CR or LF becomes one blank before trimming: "say \"hi\"" keeps two blanks
    // inside, and a lone comma trims to empty.
    for (const auto& c : cases)
        EXPECT_EQ(SummaryField(c.typed), c.sent) << c.typed;
    // SummaryFileBytes cleans the name and message itself: "a,b" becomes "a b", the quoted x
    // becomes x, and the score of -5 is written as it is.
    SummaryLine line{"ABC123", "1", -5, 1000, "a,b", "\"x\"", core::DayNumber(2001, 2, 3)};
    const core::Bytes bytes = SummaryFileBytes(line);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\",ABC123,1,-5,1000,a b,2001/02/03,x,\"\r\n");
}

// Full-width characters count two bytes each, so the six characters here make 12.
TEST(NetRankingSteps, LimitsAreCountedInShiftJisBytes) {
    EXPECT_EQ(ShiftJisLength("ABCDEFGHIJ"), 10u);
    EXPECT_EQ(ShiftJisLength("山田太郎です"), 12u);
    EXPECT_EQ(ShiftJisLength("ﾔﾏﾀﾞ"), 4u) << "half-width kana are one byte each";
}

TEST(NetRankingSteps, GameDatesAreWrittenWithFourDigitYears) {
    // Day 0 is 1899/12/30; months and days are padded to two digits.
    EXPECT_EQ(GameDateText(0), "1899/12/30");
    EXPECT_EQ(GameDateText(core::DayNumber(1999, 1, 9)), "1999/01/09");
    EXPECT_EQ(GameDateText(core::DayNumber(2030, 10, 31)), "2030/10/31");
}
