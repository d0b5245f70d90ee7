// The memo file: created when missing, trimmed and ended with one line end, text kept.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/sjis.h"
#include "support/temp_folder.h"
#include "ui/memo_file.h"

using namespace zephron::core;
using namespace zephron::ui;

namespace zephron::ui {
namespace {

namespace fs = std::filesystem;

class MemoFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = zephron::testing::MakeShortTempFolder();
        file_ = dir_ / "memo.txt";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
    fs::path file_;
};

TEST_F(MemoFile, MissingFileIsCreatedEmpty) {
    EXPECT_EQ(MemoFile_Read(file_), "");
    ASSERT_TRUE(fs::exists(file_));
    EXPECT_EQ(fs::file_size(file_), 0u);
}

TEST_F(MemoFile, BlanksOnlyStoreOneEmptyLine) {
    ASSERT_TRUE(MemoFile_Write(file_, "  \n\t  \n"));
    EXPECT_EQ(bytes(), "\r\n");
}

TEST_F(MemoFile, TextIsTrimmedAndStoredAsShiftJis) {
    ASSERT_TRUE(MemoFile_Write(file_, "  次はレベル７,がんばる\n2行目  "));
    EXPECT_EQ(bytes(), sjis::fromUtf8("次はレベル７,がんばる\r\n2行目") + "\r\n");
    EXPECT_EQ(MemoFile_Read(file_), "次はレベル７,がんばる\n2行目\n");
}

TEST_F(MemoFile, UnwritableFileReportsFailure) {
    EXPECT_FALSE(MemoFile_Write(dir_ / "no-such-folder" / "memo.txt", "x"));
}

// On a full disk (here the file size limit) the old memo stays whole and no part of the new one
// is left; a FIFO named memo.txt is neither read (it would block) nor replaced.
TEST_F(MemoFile, AFailedWriteKeepsTheOldMemo) {
    ASSERT_TRUE(MemoFile_Write(file_, "old memo"));
    const std::string before = bytes();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = MemoFile_Write(file_, std::string(4000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary left";

    fs::remove(file_);
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_EQ(MemoFile_Read(file_), "");
    EXPECT_FALSE(MemoFile_Write(file_, "memo"));
    EXPECT_TRUE(fs::is_fifo(file_));
}

}  // namespace
}  // namespace zephron::ui
