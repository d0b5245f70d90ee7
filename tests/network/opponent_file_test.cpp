/*
 * Exercises OpponentFile, a file of fixed-size records, each a one-byte state, a ten-byte
 * Shift-JIS name and a fifteen-byte padded address, 26 bytes in all. The fixture gives each test a
 * fresh temporary folder and reads the file back as raw bytes. The tests therefore check both the
 * bytes written and the rows and records the class reports. Only records with state '1' are
 * listed. Removal writes '0' in place, and later adds reuse free slots before appending.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/binary_io.h"
#include "core/sjis.h"
#include "network/model/opponent_file.h"
#include "support/temp_folder.h"

using namespace zephron::network;
namespace core = zephron::core;
namespace sjis = zephron::core::sjis;

namespace {

class OpponentFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = zephron::testing::MakeShortTempFolder();
        path_ = (folder_ / kOpponentFileName).string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string bytes() const {
        core::Bytes b;
        EXPECT_TRUE(core::readFile(path_, b));
        return std::string(b.begin(), b.end());
    }
    // Dereferences without a check, so it takes only dotted addresses that ParseDotted accepts.
    static Ipv4 ip(const char* dotted) { return *ParseDotted(dotted); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(OpponentFileTest, MissingFileIsAnEmptyListAndTheFirstAddCreatesIt) {
    OpponentFile file(path_);
    EXPECT_TRUE(file.rows().empty());
    ASSERT_TRUE(file.add("たろう", ip("192.168.0.5")));
    const std::string name = sjis::fromUtf8("たろう") + "    ";  // 6 bytes + 4 spaces
    // Each octet is left-aligned in three characters, so "0" becomes "0  " and the four octets
    // with three dots fill 15.
    EXPECT_EQ(bytes(), "1" + name + "192.168.0  .5  ");
    ASSERT_EQ(file.rows().size(), 1u);
    // A row joins the padded address and the name with a bar, and the name comes back decoded to
    // UTF-8 with its padding kept.
    EXPECT_EQ(file.rows()[0], "192.168.0  .5  |たろう    ");
}

TEST_F(OpponentFileTest, NamesAreTrimmedAndCutWithoutSplittingACharacter) {
    OpponentFile file(path_);
    ASSERT_TRUE(file.add("  abcdefghijkl ", ip("10.0.0.1")));
    // Each hiragana takes two Shift-JIS bytes, so the sixth would end at byte twelve and is
    // dropped whole.
    ASSERT_TRUE(file.add("あいうえおか", ip("10.0.0.2")));  // 12 bytes: cut to 10
    ASSERT_TRUE(file.add("aあいうえお", ip("10.0.0.3")));   // 11 bytes: the last character would split
    const auto records = file.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "abcdefghij");
    EXPECT_EQ(records[1].name, sjis::fromUtf8("あいうえお"));
    // "a" plus four hiragana fill nine bytes. The fifth would end at byte eleven, so it is left
    // out and one space pads to ten.
    EXPECT_EQ(records[2].name, sjis::fromUtf8("aあいうえ") + " ");
    EXPECT_EQ(bytes().size(), 3 * kOpponentRecordSize);
}

TEST_F(OpponentFileTest, DeletedSlotsAreReusedInOrder) {
    OpponentFile file(path_);
    ASSERT_TRUE(file.add("A", ip("10.0.0.1")));
    ASSERT_TRUE(file.add("B", ip("10.0.0.2")));
    ASSERT_TRUE(file.add("C", ip("10.0.0.3")));
    ASSERT_TRUE(file.remove(ip("10.0.0.1").padded()));
    ASSERT_TRUE(file.remove(ip("10.0.0.3").padded()));
    // Slot 3 still holds its bytes, but its state is '0', so the address no longer matches.
    EXPECT_FALSE(file.remove(ip("10.0.0.3").padded()));  // no record in use has it any more
    const std::string afterDelete = bytes();
    EXPECT_EQ(afterDelete[0], '0');
    EXPECT_EQ(afterDelete[kOpponentRecordSize], '1');
    EXPECT_EQ(afterDelete[2 * kOpponentRecordSize], '0');
    // A deleted record keeps its bytes apart from the state.
    EXPECT_EQ(afterDelete.substr(1, 25), std::string("A         ") + "10 .0  .0  .1  ");
    ASSERT_EQ(file.rows(), std::vector<std::string>{"10 .0  .0  .2  |B         "});

    // Freed slots are taken lowest first, and only when none is left does an add grow the file.
    ASSERT_TRUE(file.add("D", ip("10.0.0.4")));  // slot 1
    ASSERT_TRUE(file.add("E", ip("10.0.0.5")));  // slot 3
    ASSERT_TRUE(file.add("F", ip("10.0.0.6")));  // appended as slot 4
    const std::vector<std::string> expected{"10 .0  .0  .4  |D         ", "10 .0  .0  .2  |B         ",
                                            "10 .0  .0  .5  |E         ", "10 .0  .0  .6  |F         "};
    EXPECT_EQ(file.rows(), expected);
    EXPECT_EQ(bytes().size(), 4 * kOpponentRecordSize);
}

TEST_F(OpponentFileTest, DeletingTakesTheFirstRecordInUseWithTheAddress) {
    // Two records with one address, as an older file may hold.
    core::Bytes raw;
    for (const char* record : {"1one       10 .0  .0  .1  ", "1two       10 .0  .0  .1  "})
        raw.insert(raw.end(), record, record + kOpponentRecordSize);
    ASSERT_TRUE(core::writeFileAtomically(path_, raw));
    OpponentFile file(path_);
    // Only the first matching record in use is cleared, so "two" stays listed.
    ASSERT_TRUE(file.remove("10 .0  .0  .1  "));
    EXPECT_EQ(file.rows(), std::vector<std::string>{"10 .0  .0  .1  |two       "});
}

TEST_F(OpponentFileTest, RecordsWithOtherStatesAreSkippedAndReusedAndATornTailIsIgnored) {
    core::Bytes raw;
    for (const char* record : {"1one       10 .0  .0  .1  ", " old       10 .0  .0  .2  "})
        raw.insert(raw.end(), record, record + kOpponentRecordSize);
    raw.push_back('1');  // a record cut short
    ASSERT_TRUE(core::writeFileAtomically(path_, raw));
    OpponentFile file(path_);
    EXPECT_EQ(file.rows(), std::vector<std::string>{"10 .0  .0  .1  |one       "});
    // The blank-state record counts as free, so "new" takes its slot, and the rewritten file drops
    // the torn byte, leaving exactly two whole records.
    ASSERT_TRUE(file.add("new", ip("10.0.0.3")));
    EXPECT_EQ(bytes(), "1one       10 .0  .0  .1  1new       10 .0  .0  .3  ");
}

TEST(OpponentRow, AddressAndNameOfARow) {
    const std::string row = "192.168.0  .5  |たろう    ";
    ASSERT_TRUE(RowAddress(row));
    EXPECT_EQ(RowAddress(row)->dotted(), "192.168.0.5");
    EXPECT_EQ(RowName(row), "たろう");
    // An address before the bar that is not in the fifteen-character padded form yields no
    // address.
    EXPECT_FALSE(RowAddress("192.168.0.5|x"));
    // The name after the bar comes back without its padding, and is empty when nothing follows the
    // bar.
    EXPECT_EQ(RowName("192.168.0  .5  |"), "");
}

}  // namespace
