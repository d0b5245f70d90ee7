// The shared pitcher list: reading "op.dat", its rows, the file names it may name, and the
// window's flow over a transfer that a test controls.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/sjis.h"
#include "pitcher_files.h"
#include "pitchers/model/pitcher_list.h"
#include "pitchers/model/pitcher_list_flow.h"

using namespace zephron;
using namespace zephron::pitchers;
using zephron::pitchers::test::OneKindPitcher;
using zephron::pitchers::test::TempFolder;

namespace {

// A server in memory: remote path -> content; nullopt content = cannot connect.
class MemoryTransfer final : public internet::FileTransfer {
  public:
    // Every remote path is recorded before reachability is checked, so tests can count attempts
    // even while the server is down. It returns false only when unreachable. A remote file that is
    // absent, or a local file that already exists, still gives true and writes nothing. The test
    // at 168 therefore passes only if the flow removes the old local op.dat before it downloads.
    bool FtpDownload(const std::string& remote, const std::string& local) override {
        requested.push_back(remote);
        if (!reachable)
            return false;
        const auto it = files.find(remote);
        if (it == files.end() || core::fileExists(local))
            return true;
        std::ofstream(local, std::ios::binary) << it->second;
        return true;
    }
    // Uploads only report reachability; nothing is stored.
    bool FtpUpload(const std::string&, const std::string&) override { return reachable; }
    bool reachable = true;
    std::map<std::string, std::string> files;
    std::vector<std::string> requested;
};

// Encodes the record into a byte string so the map can serve it as a file.
std::string bytesOf(const PitcherRecord& r) {
    const core::Bytes b = EncodePitcherRecord(r);
    return {b.begin(), b.end()};
}

}  // namespace

// The second input line is bare text with spaces around its fields, and its comment is quoted
// because it contains a comma. The blank third line is skipped. The last line has only three
// fields.
TEST(PitcherList, EntriesAreReadQuotedOrBareAndShownInTheirColumns) {
    const std::string text = core::sjis::fromUtf8(
        "\"12345\",\"作者Ａ　　\",\"速球王　　\",\"速いです\",\"fast.PIT\"\r\n"
        "2, 作者Ｂ , 変化球 , \"曲がる, 落ちる\" , curve.PIT\n"
        "\n"
        "3,only three fields,x\n");
    // The input is converted to Shift-JIS first, and the results are compared with UTF-8 literals,
    // so parsing converts back.
    const auto entries = ParsePitcherList(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].rank, "12345");
    // A quoted field is kept as is, full-width padding included. The bare " 作者Ｂ " at 104 loses its
    // ASCII spaces.
    EXPECT_EQ(entries[0].author, "作者Ａ　　");
    EXPECT_EQ(entries[0].fileName, "fast.PIT");
    EXPECT_EQ(entries[1].author, "作者Ｂ");
    EXPECT_EQ(entries[1].comment, "曲がる, 落ちる");
    EXPECT_EQ(entries[1].fileName, "curve.PIT");
    // A line with fewer than five fields still becomes an entry, with an empty file name.
    EXPECT_EQ(entries[2].fileName, "");

    // There is a header row and a separator row, then one row per entry: 2 + 3 = 5.
    const auto rows = PitcherListRows(entries);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "RANK|ピッチャー名　　　　|作者名　　　　　　　|コメント");
    // The first 27 characters are four dashes for the rank column, a bar, twenty dashes, a bar and
    // one more dash.
    EXPECT_EQ(rows[1].substr(0, 27), "----|--------------------|-");
    // Rows show rank, pitcher name, author and comment, so the name comes before the author even
    // though it is stored after it. The rank column is four characters wide: "12345" becomes
    // "1234" and "2" becomes "2   ".
    EXPECT_EQ(rows[2], "1234|速球王　　|作者Ａ　　|速いです") << "a rank is cut to four characters";
    EXPECT_EQ(rows[3], "2   |変化球|作者Ｂ|曲がる, 落ちる");
}

TEST(PitcherList, HoldsAHundredEntriesAtMost) {
    std::string text;
    for (int i = 1; i <= 130; ++i)
        text += std::to_string(i) + ",a,p,c,f" + std::to_string(i) + ".PIT\n";
    const auto entries = ParsePitcherList(text);
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.back().fileName, "f100.PIT");
}

// Names that are accepted may contain non-ASCII characters and inner spaces. Names that are
// refused include empty names, "..", either slash, absolute and drive-letter paths, ".." inside a
// name, a trailing dot, a leading space, wildcard or quote characters, control characters, and
// device names with any case or extension.
TEST(PitcherList, OnlyAPlainFileNameMayBeDownloaded) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"fast.PIT", true},
        {"速球王.PIT", true},
        {"my pitcher.pit", true},
        {"", false},
        {"..", false},
        {"../ZEPHRON.INI", false},
        {"..\\ZEPHRON.INI", false},
        {"sub/x.PIT", false},
        {"sub\\x.PIT", false},
        {"/etc/passwd", false},
        {"C:\\x.PIT", false},
        {"C:x.PIT", false},
        {"a..PIT", false},
        {"x.PIT.", false},
        {" x.PIT", false},
        {"x?.PIT", false},
        {"x*.PIT", false},
        {"x|y.PIT", false},
        {"x<y>.PIT", false},
        {"x\"y.PIT", false},
        {std::string("x\ty.PIT"), false},
        {"CON", false},
        {"nul.PIT", false},
        {"com1.txt", false},
    };
    // The quoted name in the failure message shows which case failed.
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(IsSafeLocalFileName(name), safe) << "\"" << name << "\"";
}

TEST(PitcherListFlow, LoadsTheListAndPlaysTheChosenPitcher) {
    TempFolder folder("listflow");
    MemoryTransfer server;
    // The second entry names a path outside the folder, so the flow has to refuse it.
    server.files["/zephron/pitfile/op.dat"] =
        core::sjis::fromUtf8("1,作者,速球王,コメント,fast.PIT\n2,b,悪者,c,../evil.PIT\n");
    server.files["/zephron/pitfile/fast.PIT"] = bytesOf(OneKindPitcher(2, 0, 0, "速球王"));
    { std::ofstream(folder.file("op.dat")) << "old list"; }
    core::RecordingPrompter prompter;
    PitcherListFlow flow(server, prompter, folder.path.string());
    ASSERT_TRUE(flow.load());
    EXPECT_TRUE(prompter.shown.empty());
    // The rows are the header, the separator and both entries. The unsafe entry is still listed.
    ASSERT_EQ(flow.rows().size(), 4u) << "the old list was replaced";

    // Rows 0 and 1 are the header and separator, and 4 is past the end, so the first entry is row
    // 2. Each refusal shows the same system-modal selection message.
    for (int row : {-1, 0, 1, 4}) {
        EXPECT_FALSE(flow.downloadAndPlay(row)) << row;
        EXPECT_EQ(prompter.shown.back().text, "対決するピッチャーを選択してください");
        EXPECT_EQ(prompter.shown.back().title, "ピッチャー選択エラー");
        EXPECT_TRUE(prompter.shown.back().systemModal);
    }

    // The result holds the local path in the flow's folder and the decoded record.
    const auto played = flow.downloadAndPlay(2);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->path, folder.file("fast.PIT"));
    EXPECT_EQ(played->record.trimmedName(), "速球王");

    // The hostile entry stays listed but is never fetched.
    const std::size_t before = server.requested.size();
    // Row 3 is the "../evil.PIT" entry. No request reaches the server, and the message says it
    // cannot be downloaded.
    EXPECT_FALSE(flow.downloadAndPlay(3));
    EXPECT_EQ(server.requested.size(), before);
    EXPECT_NE(prompter.shown.back().text.find("ダウンロードできません"), std::string::npos);
}

TEST(PitcherListFlow, FailuresAreReportedAndTheListStaysEmpty) {
    TempFolder folder("listfail");
    core::RecordingPrompter prompter;
    MemoryTransfer server;
    // With no connection, load fails, leaves no rows at all (not even the header), and shows
    // exactly one message.
    server.reachable = false;
    PitcherListFlow unreachable(server, prompter, folder.path.string());
    EXPECT_FALSE(unreachable.load());
    EXPECT_TRUE(unreachable.rows().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "インターネット接続失敗");
    EXPECT_EQ(prompter.shown[0].text,
              "インターネット接続に失敗しました\nインターネットエクスプローラ等のインターネット接続環境を\nご"
              "確認ください");

    server.reachable = true;
    // A list file that downloads but is empty is also reported as a connection failure.
    server.files["/zephron/pitfile/op.dat"] = "";
    PitcherListFlow empty(server, prompter, folder.path.string());
    EXPECT_FALSE(empty.load());
    EXPECT_EQ(prompter.shown.back().title, "インターネット接続失敗");

    // A list that is missing on the server gives an empty list without a message.
    server.files.clear();
    prompter.shown.clear();
    PitcherListFlow missing(server, prompter, folder.path.string());
    // The transfer reports success but writes no file. Load succeeds without a message and leaves
    // only the header and separator.
    EXPECT_TRUE(missing.load());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(missing.rows().size(), 2u);

    // A listed pitcher whose file is not on the server, and one that is not a pitcher.
    server.files["/zephron/pitfile/op.dat"] = "1,a,p,c,gone.PIT\n2,a,p,c,broken.PIT\n";
    // A 100-byte file is not a 258-byte pitcher file.
    server.files["/zephron/pitfile/broken.PIT"] = std::string(100, 'x');
    PitcherListFlow flow(server, prompter, folder.path.string());
    ASSERT_TRUE(flow.load());
    // Row 2 is "gone.PIT": the transfer says it succeeded, but no file appears, and the flow
    // reports a connection failure.
    EXPECT_FALSE(flow.downloadAndPlay(2));
    EXPECT_EQ(prompter.shown.back().title, "インターネット接続失敗");
    // Row 3 is "broken.PIT": it downloads but fails the pitcher file check, so the file-error
    // title is shown.
    EXPECT_FALSE(flow.downloadAndPlay(3));
    EXPECT_EQ(prompter.shown.back().title, kPitcherFileErrorTitle);
}
