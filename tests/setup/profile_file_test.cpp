// The script reader and the log writer behave like the Windows profile-string functions.
#include <gtest/gtest.h>

#include "setup/model/profile_file.h"

namespace zephron::setup {
namespace {

// Parse trims spaces around keys and values, strips one matching pair of double or single quotes,
// and keeps an unmatched quote. The first of two duplicate keys wins, and a line without '=' is a
// key with an empty value. A later section whose name repeats an earlier one, ignoring case, is
// ignored, so Other falls back. Spaces inside the brackets are trimmed.
TEST(ProfileFileTest, ReadsLikeTheProfileFunctions) {
    const ProfileFile file = ProfileFile::Parse(
        "; a comment\r\n"
        "[Title]\r\n"
        "  Setup =  ザルバト  \r\n"
        "program=\"  quoted  \"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Setup=second one loses\r\n"
        "NoEquals\r\n"
        "[title]\r\n"
        "Other=in a second section of the same name\n"
        "[ Extend ]\n"
        "SetupSpeed=0\n");
    EXPECT_EQ(file.Get("TITLE", "setup"), "ザルバト");
    EXPECT_EQ(file.Get("Title", "Program"), "  quoted  ");
    EXPECT_EQ(file.Get("Title", "Single"), "x");
    EXPECT_EQ(file.Get("Title", "Half"), "\"open");
    EXPECT_EQ(file.Get("Title", "NoEquals", "fallback"), "");
    EXPECT_EQ(file.Get("Title", "Other", "fallback"), "fallback");
    EXPECT_EQ(file.Get("Extend", "SetupSpeed"), "0");
    EXPECT_EQ(file.Get("Missing", "Key", "fallback"), "fallback");
    EXPECT_FALSE(file.Find("Title", "Missing"));
}

// NumberedList reads File1, File2 and so on, and stops at the first number that is missing or
// empty, so File4 and Folder3 are never reached. An absent section gives an empty list.
TEST(ProfileFileTest, NumberedListsEndAtTheFirstMissingOrEmptyNumber) {
    const ProfileFile file = ProfileFile::Parse(
        "[CopyFile]\nFile1=a\nFile2=b\nFile3=\nFile4=d\n[MakeFolder]\nFolder1=x\nFolder3=z\n");
    EXPECT_EQ(file.NumberedList("CopyFile", "File"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file.NumberedList("MakeFolder", "Folder"), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(file.NumberedList("Nothing", "File").empty());
}

// A value of 100000 characters comes back whole.
TEST(ProfileFileTest, ValuesHaveNoLengthLimit) {
    const std::string longValue(100000, 'x');
    const ProfileFile file = ProfileFile::Parse("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(file.Get("S", "K"), longValue);
}

// Set adds keys to their section in call order and matches sections and keys without case, keeping
// the first spelling. Text ends lines with CRLF and puts a blank line between sections.
TEST(ProfileFileTest, WritesNewFilesSectionBySection) {
    ProfileFile file;
    file.Set("Information", "Message1", "one");
    file.Set("Title", "UnSetup", "two");
    file.Set("Information", "Message2", "three");
    file.Set("title", "unsetup", "replaced");
    EXPECT_EQ(file.Text(),
              "[Information]\r\nMessage1=one\r\nMessage2=three\r\n\r\n[Title]\r\nUnSetup=replaced\r\n");
}

// Set and RemoveKey edit in place and keep comments and blank lines. The new section C is added at
// the end after a blank line. Removing B's only key leaves its header, and RemoveSection matches
// the name without case.
TEST(ProfileFileTest, UpdatesKeepTheRestOfTheFile) {
    ProfileFile file = ProfileFile::Parse("; keep me\r\n[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n");
    file.Set("A", "z", "3");
    file.Set("C", "w", "4");
    file.RemoveKey("B", "y");
    EXPECT_EQ(file.Text(), "; keep me\r\n[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\n\r\n[C]\r\nw=4\r\n");
    file.RemoveSection("b");
    EXPECT_FALSE(file.HasSection("B"));
    EXPECT_EQ(file.Get("C", "W"), "4");
}

}  // namespace
}  // namespace zephron::setup
