// A private folder per test and pennant files built by the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "pennant/model/pennant_file.h"
#include "pennant/model/pennant_store.h"

namespace zephron::pennant::testing {

namespace fs = std::filesystem;

class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zephron_pennant_") + (info ? info->name() : "") + "_" +
                           std::to_string(std::random_device{}());
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// A per-player lottery pennant with every level in use and the default title checks.
inline PennantHeader SampleHeader(int matchCount, int redraws = 0) {
    PennantHeader h;
    h.matchCount = static_cast<std::int16_t>(matchCount);
    h.levelSplit = '1';
    for (int level = 1; level <= 10; ++level)
        h.levelFlags[static_cast<std::size_t>(level)] = '1';
    h.titlePointsOn = '1';
    for (int kind : {0, 1, 2, 3, 4, 8, 9, 10})
        h.titleFlags[static_cast<std::size_t>(kind)] = '1';
    h.redrawCount = static_cast<std::int16_t>(redraws);
    h.lotteryDisplay = '0';
    return h;
}

// A match entry as "プレイボール" writes it.
inline PennantEntry NewMatchEntry(int match, int code, int level, const std::string& date = "20261213") {
    PennantEntry e;
    e.matchNumber = static_cast<std::int16_t>(match);
    e.playerCode = static_cast<std::int16_t>(code);
    e.level = CountChar(level);
    e.date = date;
    return e;
}

inline core::Bytes FileBytes(const std::string& path) {
    core::Bytes bytes;
    core::readFile(path, bytes);
    return bytes;
}

}  // namespace zephron::pennant::testing
