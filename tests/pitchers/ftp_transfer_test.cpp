// The transfer layer and the pitcher list against a real FTP server that the test starts on a
// loopback port: the list shown, a pitcher downloaded, a hostile list kept in the folder, the
// server stopped, and no traffic at all without a configured host.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/sjis.h"
#include "internet/model/curl_file_transfer.h"
#include "internet/model/ftp_settings.h"
#include "pitcher_files.h"
#include "pitchers/model/pitcher_list_flow.h"
#include "support/ftp_server.h"
#include "support/program_run.h"

using namespace zephron;
using namespace zephron::pitchers;
using zephron::pitchers::test::OneKindPitcher;
using zephron::pitchers::test::TempFolder;
using zephron::testing::FtpServer;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUser = zephron::testing::kFtpTestUser;
constexpr const char* kPassword = zephron::testing::kFtpTestPassword;

// Parent folders are made first so a path several levels under a temporary root can be written in
// one call. Binary mode keeps every byte as given, with no newline translation.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Encodes the record and copies its bytes into a string, so a pitcher can be published or compared
// like any other file content.
std::string pitcherBytes(const PitcherRecord& r) {
    const core::Bytes b = EncodePitcherRecord(r);
    return {b.begin(), b.end()};
}

// Points at the loopback server on the port it reported. The password can be overridden so a test
// can try a login that must fail.
internet::FtpEndpoint endpoint(int port, const std::string& password = kPassword) {
    internet::FtpEndpoint e;
    e.host = "127.0.0.1";
    e.port = port;
    e.user = kUser;
    e.password = password;
    return e;
}

// Each test gets its own server root, program folder and recording prompter. SetUp skips the test
// when pyftpdlib is absent, and stops it when the server reports no usable port. server_ is
// declared last, so it is destroyed before the folders declared above it.
class FtpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!zephron::testing::PyftpdlibInstalled())
            GTEST_SKIP() << "needs python3-pyftpdlib (scripts/install-deps.sh installs it)";
        server_ = std::make_unique<FtpServer>(serverRoot.path);
        ASSERT_GT(server_->port(), 0) << "the FTP server did not start";
    }
    // Files land under zephron/pitfile in the server root, which is where the tests request
    // /zephron/pitfile/... paths.
    void publish(const std::string& name, const std::string& bytes) {
        writeFile(serverRoot.path / "zephron" / "pitfile" / name, bytes);
    }

    TempFolder serverRoot{"ftproot"};
    TempFolder programFolder{"ftpgame"};
    core::RecordingPrompter prompter;
    std::unique_ptr<FtpServer> server_;
};

}  // namespace

// The list is converted to Shift-JIS before publishing, so the flow must decode it to show the
// Japanese fields. With two entries there are four rows, and the first entry is at index 2.
// downloadAndPlay takes that row index.
TEST_F(FtpTest, TheListIsShownAndAPitcherDownloadedAndPlayed) {
    publish("op.dat", core::sjis::fromUtf8("\"1\",\"作者\",\"速球王\",\"とにかく速い\",\"fast.PIT\"\r\n"
                                           "\"2\",\"作者\",\"消える魔球\",\"見えない\",\"vanish.PIT\"\r\n"));
    publish("fast.PIT", pitcherBytes(OneKindPitcher(2, 0, 0, "速球王")));
    internet::CurlFileTransfer transfer(endpoint(server_->port()));
    PitcherListFlow flow(transfer, prompter, programFolder.path.string());
    ASSERT_TRUE(flow.load());
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_EQ(flow.rows().size(), 4u);
    EXPECT_EQ(flow.rows()[2], "1   |速球王|作者|とにかく速い");

    const auto played = flow.downloadAndPlay(2);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->record.trimmedName(), "速球王");
    // 258 bytes is the size of the published encoded record. Any text-mode translation during
    // transfer would change it.
    EXPECT_EQ(fs::file_size(programFolder.file("fast.PIT")), 258u) << "binary, byte for byte";

    // vanish.PIT is listed but not on the server: connected, and nothing written.
    EXPECT_FALSE(flow.downloadAndPlay(3));
    EXPECT_FALSE(fs::exists(programFolder.file("vanish.PIT")));
    EXPECT_EQ(prompter.shown.back().title, "インターネット接続失敗");
}

// FtpDownload returns true when the server was reached, not when a file arrived. Here a local file
// that already exists keeps its content ("kept"), even though the server has a different "fresh
// list".
TEST_F(FtpTest, ADownloadNeverReplacesALocalFile) {
    publish("op.dat", "fresh list");
    internet::CurlFileTransfer transfer(endpoint(server_->port()));
    const std::string local = programFolder.file("op.dat");
    writeFile(local, "kept");
    EXPECT_TRUE(transfer.FtpDownload("/zephron/pitfile/op.dat", local));
    EXPECT_EQ(zephron::testing::readTextFile(local), "kept");

    EXPECT_TRUE(transfer.FtpDownload("/zephron/pitfile/missing.dat", programFolder.file("missing.dat")))
        << "the server was reached";
    EXPECT_FALSE(fs::exists(programFolder.file("missing.dat")));

    // A refused login counts as not reached, and it still writes nothing locally.
    internet::CurlFileTransfer wrongPassword(endpoint(server_->port(), "wrong"));
    EXPECT_FALSE(wrongPassword.FtpDownload("/zephron/pitfile/op.dat", programFolder.file("x.dat")));
    EXPECT_FALSE(fs::exists(programFolder.file("x.dat")));
}

// The six names cover a parent step, a backslash parent step, an absolute path, a subfolder, a
// drive letter and a character not allowed in file names. Each line is unquoted except the quoted
// file name.
TEST_F(FtpTest, AHostileListWritesNothingOutsideTheProgramFolder) {
    // Each entry's file exists on the server where its name would lead.
    const std::string evil = pitcherBytes(OneKindPitcher(0, 0, 0, "悪"));
    std::string list;
    for (const char* name : {"../escape.PIT", "..\\escape2.PIT", "/tmp/zephron-absolute.PIT", "sub/inner.PIT",
                             "C:\\drive.PIT", "bad?.PIT"}) {
        list += std::string("1,a,p,c,\"") + name + "\"\n";
    }
    publish("op.dat", list);
    // "../escape.PIT" lands in serverRoot/zephron, so a flow that followed the name would find a
    // real file there.
    publish("../escape.PIT", evil);
    publish("sub/inner.PIT", evil);
    const fs::path outside = programFolder.path.parent_path();
    // Counts the entries beside the program folder, so the check at the end can show that nothing
    // appeared next to it.
    const auto before = std::distance(fs::directory_iterator(outside), fs::directory_iterator());

    internet::CurlFileTransfer transfer(endpoint(server_->port()));
    PitcherListFlow flow(transfer, prompter, programFolder.path.string());
    ASSERT_TRUE(flow.load());
    // Eight rows are the two rows before the entries plus the six entries. Rows 2 to 7 are each
    // refused with the same message.
    ASSERT_EQ(flow.rows().size(), 8u) << "every entry stays listed";
    for (int row = 2; row < 8; ++row) {
        EXPECT_FALSE(flow.downloadAndPlay(row)) << row;
        EXPECT_NE(prompter.shown.back().text.find("ダウンロードできません"), std::string::npos) << row;
    }
    EXPECT_FALSE(fs::exists(outside / "escape.PIT"));
    EXPECT_FALSE(fs::exists("/tmp/zephron-absolute.PIT"));
    EXPECT_FALSE(fs::exists(programFolder.path / "sub"));
    std::vector<std::string> inFolder;
    for (const auto& entry : fs::directory_iterator(programFolder.path))
        inFolder.push_back(entry.path().filename().string());
    // Only the list that load fetched may be in the program folder.
    EXPECT_EQ(inFolder, std::vector<std::string>{"op.dat"});
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), before);
}

// A server announcing a 10 GB list, or serving a pitcher file far bigger than a pitcher: each
// download is cut at the size its format allows and leaves nothing in the program folder.
TEST_F(FtpTest, DownloadsAreCutAtTheSizeTheirFormatAllowsAndLeaveNothing) {
    // resize_file grows an empty file to 10 << 30 = 10,737,418,240 bytes, so the server announces
    // a 10 GB list without it being written out.
    const fs::path list = serverRoot.path / "zephron" / "pitfile" / "op.dat";
    writeFile(list, "");
    fs::resize_file(list, std::uintmax_t{10} << 30);
    internet::CurlFileTransfer transfer(endpoint(server_->port()));
    PitcherListFlow flow(transfer, prompter, programFolder.path.string());
    // Reached, but nothing kept: the list shows no pitcher, as for a list missing on the server.
    EXPECT_TRUE(flow.load());
    EXPECT_EQ(flow.rows().size(), static_cast<std::size_t>(kListHeadingRows));
    EXPECT_FALSE(fs::exists(programFolder.file("op.dat")));

    const std::string smallList = "1,a,p,c,big.PIT\n";
    publish("op.dat", smallList);
    // 1 << 20 = 1,048,576 bytes, far above the 258 bytes a pitcher record takes.
    publish("big.PIT", std::string(std::size_t{1} << 20, 'x'));
    ASSERT_TRUE(flow.load());
    EXPECT_FALSE(flow.downloadAndPlay(2));
    EXPECT_FALSE(fs::exists(programFolder.file("big.PIT")));

    // At its bound exactly, a file arrives whole.
    const std::string exact = programFolder.file("exact.dat");
    // smallList is 16 bytes, so a bound of 16 lets it through whole. With a bound of 15 the call
    // still returns true (reached) but keeps no file.
    EXPECT_TRUE(transfer.FtpDownloadUpTo("/zephron/pitfile/op.dat", exact, smallList.size()));
    EXPECT_EQ(zephron::testing::readTextFile(exact), smallList);
    const std::string over = programFolder.file("over.dat");
    EXPECT_TRUE(transfer.FtpDownloadUpTo("/zephron/pitfile/op.dat", over, smallList.size() - 1));
    EXPECT_FALSE(fs::exists(over));
}

TEST_F(FtpTest, AnUploadStoresTheFileByteForByte) {
    fs::create_directories(serverRoot.path / "zephron" / "cgi-bin" / "rpyin");
    // Byte i is i*7 modulo 256. Because 7 is odd, the first 256 bytes take every value once,
    // including 0, '\r' and '\n', so any text-mode change would show in the comparison.
    std::string bytes(516, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    const std::string local = programFolder.file("tmp.rpy");
    writeFile(local, bytes);
    internet::CurlFileTransfer transfer(endpoint(server_->port()));
    // The rpyin folder was created above, so the upload has an existing folder to store into.
    EXPECT_TRUE(transfer.FtpUpload("/zephron/cgi-bin/rpyin/tmp.rpy", local));
    EXPECT_EQ(zephron::testing::readTextFile(serverRoot.path / "zephron" / "cgi-bin" / "rpyin" / "tmp.rpy"),
              bytes);

    // After stop, the same transfer object must report failure instead of reaching anything.
    server_->stop();
    EXPECT_FALSE(transfer.FtpUpload("/zephron/cgi-bin/rpyin/again.rpy", local));
}

TEST_F(FtpTest, AStoppedServerGivesTheConnectionFailureWithinTheTimeOuts) {
    publish("op.dat", "1,a,p,c,f.PIT\n");
    // The port is read before stop, so the endpoint points where the server used to listen.
    const int port = server_->port();
    server_->stop();
    internet::CurlFileTransfer transfer(endpoint(port));
    PitcherListFlow flow(transfer, prompter, programFolder.path.string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(flow.load());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "インターネット接続失敗");
    // A list that could not be reached shows no rows at all, not even the heading rows.
    EXPECT_TRUE(flow.rows().empty());
    // Six attempts of at most one second each, with five one-second pauses between them.
    const internet::FtpTimeouts t;
    // With five retries, 1000 ms attempts and 1000 ms pauses, this is (6×1000 + 5×1000)/1000 = 11
    // s, and 2 s of slack gives 13 s. The lower bound of 5 s shows that the pauses were really
    // waited.
    const double bound =
        ((t.connectRetries + 1) * t.connectMs + t.connectRetries * t.retryBackOffMs) / 1000.0;
    EXPECT_LE(seconds, bound + 2.0);
    EXPECT_GE(seconds, t.connectRetries * t.retryBackOffMs / 1000.0) << "the retries were made";
}

// A default FtpEndpoint has no host. Both calls must fail in under half a second without creating
// the file, which rules out any connection attempt or retry wait.
TEST(FtpSettings, NoHostMeansNotConnectedAtOnceAndSettingsComeFromFileThenEnvironment) {
    TempFolder folder("ftpnohost");
    internet::CurlFileTransfer none(internet::FtpEndpoint{});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(none.FtpDownload("/zephron/pitfile/op.dat", folder.file("op.dat")));
    EXPECT_FALSE(none.FtpUpload("/x", folder.file("op.dat")));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_FALSE(fs::exists(folder.file("op.dat")));

    const std::string file =
        "# the game's server\nhost = files.example.org\nport=2121\nuser=zp\npassword=s3cret\n";
    const auto noEnvironment = [](const char*) -> const char* { return nullptr; };
    // The second argument looks up environment variables by name. Returning nullptr stands for a
    // variable that is not set.
    const internet::FtpEndpoint fromFile = internet::ParseFtpEndpoint(file, noEnvironment);
    EXPECT_EQ(fromFile.host, "files.example.org");
    EXPECT_EQ(fromFile.port, 2121);
    EXPECT_EQ(fromFile.user, "zp");
    EXPECT_EQ(fromFile.password, "s3cret");
    const auto environment = [](const char* name) -> const char* {
        return std::string(name) == "ZEPHRON_FTP_HOST" ? "127.0.0.1" : nullptr;
    };
    // An environment host overrides the file's host. A port that does not parse falls back to 21,
    // and empty text yields an empty host.
    EXPECT_EQ(internet::ParseFtpEndpoint(file, environment).host, "127.0.0.1");
    EXPECT_EQ(internet::ParseFtpEndpoint("port=x\n", noEnvironment).port, 21);
    EXPECT_TRUE(internet::ParseFtpEndpoint("", noEnvironment).host.empty());
}
