// The notices panel's loading against a real FTP server on a loopback port: the view marker,
// the served pictures, addresses and texts, the click markers; the defaults with the server down
// or not configured; and the order of the transfers when one fails.
#include <gtest/gtest.h>

#include "internet/model/curl_file_transfer.h"
#include "internet/model/notices.h"
#include "internet_files.h"
#include "support/ftp_server.h"
#include "support/temp_folder.h"

using namespace zephron;
using namespace zephron::internet;
using namespace zephron::internet::test;
using zephron::testing::FtpServer;
using zephron::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Unlike directory_iterator, which throws on a missing folder, this returns an empty list, and the
// names come back sorted.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class NoticesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!zephron::testing::PyftpdlibInstalled())
            GTEST_SKIP() << "needs python3-pyftpdlib (scripts/install-deps.sh installs it)";
        // The view marker goes into count and click markers into count01 to count03; the folders
        // exist before the server starts so that markers can land in them and be listed.
        for (const char* folder : {"count", "count01", "count02", "count03"})
            fs::create_directories(kougif() / folder);
        server_ = std::make_unique<FtpServer>(serverRoot.path());
        ASSERT_GT(server_->port(), 0) << "the FTP server did not start";
    }
    fs::path kougif() const { return fs::path(serverRoot.path()) / "kougif"; }
    // Puts a file on the server where LoadNotices will download it.
    void publish(const std::string& name, const std::string& bytes) { WriteBytes(kougif() / name, bytes); }
    FtpEndpoint endpoint() const {
        FtpEndpoint e;
        e.host = "127.0.0.1";
        e.port = server_->port();
        e.user = zephron::testing::kFtpTestUser;
        e.password = zephron::testing::kFtpTestPassword;
        return e;
    }

    TempFolder serverRoot;
    TempFolder programFolder;
    std::unique_ptr<FtpServer> server_;
};

}  // namespace

TEST_F(NoticesTest, TheServedPicturesAddressesAndTextsFillTheSlotsAndTheViewIsCounted) {
    publish("1.gif", "GIF89a-one");
    publish("2.gif", "GIF89a-two");
    // No third picture: its slot keeps the program's own.
    publish("url.txt", "\"http://ad.example/one\",https://ad.example/two\r\n");
    // The quoted first item keeps its comma, the next line gives the third item, and the fourth
    // item is never read because there are only three slots.
    publish("kou.txt", core::sjis::fromUtf8("\"一番目の広告、です\",二番目\r\n三番目,四番目は読まない\r\n"));
    // Stale copies from the last showing are not shown again.
    WriteBytes(programFolder.file("3.gif"), "old picture");
    CurlFileTransfer transfer(endpoint());

    // 4711 names the empty view marker, count/4711.dat.
    const NoticesContent c = LoadNotices(transfer, programFolder.path(), 4711);

    EXPECT_TRUE(c.connected);
    EXPECT_EQ(c.texts, (std::array<std::string, 3>{"一番目の広告、です", "二番目", "三番目"}));
    // url.txt has only two items, so the third address stays empty; the second item is unquoted.
    EXPECT_EQ(c.addresses,
              (std::array<std::string, 3>{"http://ad.example/one", "https://ad.example/two", ""}));
    ASSERT_TRUE(c.pictures[0] && c.pictures[1]);
    EXPECT_EQ(FileBytes(*c.pictures[0]), "GIF89a-one");
    EXPECT_EQ(FileBytes(*c.pictures[1]), "GIF89a-two");
    // With no third picture served, the slot is empty, and the stale 3.gif left in the program
    // folder is deleted.
    EXPECT_FALSE(c.pictures[2]);
    EXPECT_FALSE(fs::exists(programFolder.file("3.gif")));
    EXPECT_EQ(filesIn(kougif() / "count"), (std::vector<std::string>{"4711.dat"}));
    EXPECT_EQ(fs::file_size(kougif() / "count" / "4711.dat"), 0u);

    // Slot 2 and number 99 give count02/99.dat; the other click folders stay empty.
    EXPECT_TRUE(UploadClickMarker(transfer, programFolder.path(), 2, 99));
    EXPECT_EQ(filesIn(kougif() / "count02"), (std::vector<std::string>{"99.dat"}));
    EXPECT_TRUE(filesIn(kougif() / "count01").empty());
}

// Once connected, missing texts leave empty strings; the default text only appears when there is
// no connection.
TEST_F(NoticesTest, ConnectedWithoutTextsLeavesTheTextsEmpty) {
    publish("1.gif", "x");
    CurlFileTransfer transfer(endpoint());
    const NoticesContent c = LoadNotices(transfer, programFolder.path(), 1);
    EXPECT_TRUE(c.connected);
    EXPECT_EQ(c.texts, (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ(c.addresses, (std::array<std::string, 3>{"", "", ""}));
    EXPECT_TRUE(c.pictures[0]);
}

TEST_F(NoticesTest, AServerThatIsDownGivesTheDefaults) {
    server_->stop();
    FtpTimeouts quick;
    // No retries, so the failed connection returns quickly.
    quick.connectRetries = 0;
    CurlFileTransfer transfer(endpoint(), quick);
    const NoticesContent c = LoadNotices(transfer, programFolder.path(), 1);
    EXPECT_FALSE(c.connected);
    for (int i = 0; i < kNoticeSlots; ++i) {
        EXPECT_EQ(c.texts[i], kDefaultNoticeText);
        EXPECT_FALSE(c.pictures[i]);
    }
}

// Without a host nothing is sent; the stale kou.txt is removed and every slot gets the default
// text.
TEST(NoticesWithoutServer, NoServerConfiguredShowsTheDefaultsAndSendsNothing) {
    TempFolder programFolder;
    WriteBytes(programFolder.file("kou.txt"), "stale");
    CurlFileTransfer transfer(FtpEndpoint{});  // no host
    const NoticesContent c = LoadNotices(transfer, programFolder.path(), 1);
    EXPECT_FALSE(c.connected);
    EXPECT_EQ(c.texts,
              (std::array<std::string, 3>{kDefaultNoticeText, kDefaultNoticeText, kDefaultNoticeText}));
    EXPECT_FALSE(fs::exists(programFolder.file("kou.txt")));
    EXPECT_TRUE(fs::exists(programFolder.file("0.dat"))) << "the marker file is made for later";
}

// The view marker is put first, then the three pictures, url.txt and kou.txt; once a transfer
// fails, none of the later ones runs.
TEST(NoticesOrder, EachTransferRunsOnlyWhileEveryConnectionSoFarWasMade) {
    TempFolder programFolder;
    RecordingTransfer transfer;
    LoadNotices(transfer, programFolder.path(), 123456);
    EXPECT_EQ(transfer.calls, (std::vector<std::string>{"put /kougif/count/123456.dat", "get /kougif/1.gif",
                                                        "get /kougif/2.gif", "get /kougif/3.gif",
                                                        "get /kougif/url.txt", "get /kougif/kou.txt"}));
    transfer.calls.clear();
    transfer.reachable = false;
    const NoticesContent c = LoadNotices(transfer, programFolder.path(), 5);
    EXPECT_EQ(transfer.calls, (std::vector<std::string>{"put /kougif/count/5.dat"}));
    EXPECT_EQ(c.texts[2], kDefaultNoticeText);
    // Slot and number give count0N and the number .dat, so slot 3 with 0 names count03/0.dat.
    EXPECT_EQ(ClickMarkerPath(3, 0), "/kougif/count03/0.dat");
}

// Items end at a comma or a line break; quotes keep commas inside an item, blanks around items are
// trimmed, empty lines give no item, and an unterminated quote runs to the end.
TEST(NoticesItems, ReadsUpToThreeItemsOfTheCommaSeparatedFormat) {
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"a,b,c,d\r\n", {"a", "b", "c"}},
        {"\"a, with comma\",  b  \r\nc", {"a, with comma", "b", "c"}},
        {"one\r\n\r\ntwo\n", {"one", "two"}},
        {"\"unterminated", {"unterminated"}},
        {"", {}},
        {"\"<b>x</b>\"", {"<b>x</b>"}},
    };
    // At most three items are read, so the fourth item of the first case is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(ReadInputItems(c.text, 3), c.items) << c.text;
    // Shift-JIS bytes never look like a comma or a quote.
    EXPECT_EQ(ReadInputItems(core::sjis::fromUtf8("表示,ソフト"), 3),
              (std::vector<std::string>{"表示", "ソフト"}));
}
