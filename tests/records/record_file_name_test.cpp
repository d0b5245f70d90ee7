/*
 * Tests how player names become record file names. Plain names keep their trimmed text plus
 * ".rec". Any name that could escape the folder, hide, or name a device or control code gets an
 * escaped stem that decodes back to the trimmed name. A seeded random run checks that decoding
 * inverts encoding and that stems match trimmed names one to one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "core/binary_io.h"
#include "records/model/record_file_name.h"

using namespace zephron::records;

namespace zephron {
namespace {

// What a file name may never be: a path, a hidden or relative name, a device or a control code.
void ExpectSafeStem(const std::string& stem, const std::string& name) {
    // Names go through SCOPED_TRACE, so a failure message shows which name produced the stem.
    SCOPED_TRACE("name: " + name + " stem: " + stem);
    ASSERT_FALSE(stem.empty());
    EXPECT_NE(stem[0], '.');
    for (unsigned char c : stem) {
        EXPECT_FALSE(c < 0x20 || c == 0x7F) << int{c};
        EXPECT_EQ(std::string("<>:\"/\\|?*").find(static_cast<char>(c)), std::string::npos) << c;
    }
    // The device check applies to the part before the first dot with trailing spaces removed,
    // compared case-insensitively. "lpt9 .a" therefore reduces to LPT9.
    std::string base = stem.substr(0, stem.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::set<std::string> devices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    // COM and LPT get each listed digit suffix. COM10 is absent, matching the plain-name case
    // above.
    for (std::string port : {"COM", "LPT"}) {
        for (std::string n :
             {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
            devices.insert(port + n);
    }
    EXPECT_EQ(devices.count(base), 0u);
}

TEST(RecordFileName, OrdinaryNamesKeepThePlainName) {
    const struct {
        const char* name;
        const char* fileName;
    } cases[] = {
        {"ビジター", "ビジター.rec"}, {"  太郎  ", "太郎.rec"}, {"Taro", "Taro.rec"},
        {"100%", "100%.rec"},         {"a.b", "a.b.rec"},       {"ｻﾞﾙ 1", "ｻﾞﾙ 1.rec"},
        {"CONX", "CONX.rec"},         {"COM10", "COM10.rec"},   {"x..", "x...rec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordFileName(c.name), c.fileName) << c.name;
}

TEST(RecordFileName, UnsafeNamesStayInTheFolderAndComeBack) {
    const std::string names[] = {"../x",        "..",    ".",       "..\\..\\boot", "a/b",
                                 "/etc/passwd", "C:",    "C:\\x",   "CON",          "con",
                                 "Nul.txt",     "COM1",  "lpt9 .a", "COM\xC2\xB9",  "CONOUT$",
                                 "a\tb",        "a\x01", "?*",      "<>|\"",        "%2F",
                                 "%2e%2E",      "",      "   ",     "\xFF\xFE",     "\xE3\x81",
                                 ".hidden"};
    const std::filesystem::path folder = "/opt/zephron";
    for (const std::string& name : names) {
        const std::string stem = RecordFileStem(name);
        ExpectSafeStem(stem, name);
        EXPECT_EQ(PlayerNameFromRecordStem(stem), TrimSpaces(name)) << name;
        // The path is UTF-8 text, as every path of the game.
        const std::filesystem::path file = core::pathFromUtf8(RecordFilePath(folder.string(), name));
        // Every name, whatever its slashes or drive letters, stays directly inside the folder.
        EXPECT_EQ(file.parent_path(), folder) << name;
        const std::u8string fileName = file.filename().u8string();
        EXPECT_EQ(std::string(fileName.begin(), fileName.end()), stem + ".rec") << name;
    }
}

TEST(RecordFileName, EscapedFormsDoNotCollideWithNamesThatLookLikeThem) {
    const std::pair<const char*, const char*> pairs[] = {
        {"a/b", "a%2Fb"}, {"CON", "%43ON"}, {".x", "%2Ex"}, {"", "%20"}, {"a%", "a%25"}, {"%", "%25"},
    };
    for (const auto& [one, other] : pairs)
        EXPECT_NE(RecordFileStem(one), RecordFileStem(other)) << one << " / " << other;
}

// Decoding inverts encoding for every trimmed name, so no two names share a file.
TEST(RecordFileName, RandomNamesRoundTripSafely) {
    // Tokens include percent-escape pieces, separators, device letters, spaces, a control code and
    // incomplete or invalid UTF-8 sequences.
    const std::string alphabet[] = {"%",   "2", "F", "e", "/",    ".", "C",        "O",    "N",
                                    "M",   "1", " ", "a", "\x01", ":", "\xC2\xB9", "\xC2", "\xE3\x81\x82",
                                    "\xFF"};
    // A fixed seed makes the 20000 names the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<int> length(0, 7);
    std::set<std::string> stems, names;
    for (int i = 0; i < 20000; ++i) {
        std::string name;
        for (int k = length(random); k > 0; --k)
            name += alphabet[pick(random)];
        const std::string trimmed = TrimSpaces(name);
        const std::string stem = RecordFileStem(name);
        ExpectSafeStem(stem, name);
        ASSERT_EQ(PlayerNameFromRecordStem(stem), trimmed) << name;
        names.insert(trimmed);
        stems.insert(stem);
    }
    // Decoding gives the trimmed name, so different trimmed names never share a stem. Equal counts
    // also show that the stem depends only on the trimmed name.
    EXPECT_EQ(stems.size(), names.size());
}

}  // namespace
}  // namespace zephron
