// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace zephron::testing {

class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test cases may run in parallel processes: suite, name and a random tag keep them apart.
        std::string name = std::string("zephron_") + (info ? info->test_suite_name() : "") + "_" +
                           (info ? info->name() : "") + "_" + std::to_string(std::random_device{}());
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string folder() const { return path_.string(); }
    std::string path() const { return folder(); }
    // A file in the folder; the name is UTF-8.
    std::string file(std::string_view name) const {
        return (path_ / std::filesystem::path(std::u8string(name.begin(), name.end()))).string();
    }
    // Creates an empty file and returns its path.
    std::string touch(std::string_view name) const {
        std::ofstream(file(name), std::ios::binary).close();
        return file(name);
    }

  private:
    std::filesystem::path path_;
};

}  // namespace zephron::testing
