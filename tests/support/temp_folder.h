// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends.
//
// Its name is always "zt" and eight hex digits, whatever the test is called: paths built in it
// stay short enough for the settings file's slots even under a long TMPDIR, and test cases
// running in parallel processes never share one (the folder is created new or another name is
// drawn).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zephron::testing {

// Creates a new, empty folder named "zt" + 8 hex digits in `parent` and returns its path.
inline std::filesystem::path MakeShortTempFolder(
    const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::random_device seed;
    std::mt19937 draw(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[11];
        std::snprintf(name, sizeof name, "zt%08x", static_cast<unsigned>(draw()));
        const std::filesystem::path path = parent / name;
        std::error_code error;
        // True only when this call made it: another process's folder is never taken over.
        if (std::filesystem::create_directory(path, error))
            return path;
        if (error)
            throw std::runtime_error("cannot create a folder in " + parent.string() + ": " + error.message());
    }
    throw std::runtime_error("no free folder name in " + parent.string());
}

class TempFolder {
  public:
    TempFolder() : path_(MakeShortTempFolder()) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string folder() const { return path_.string(); }
    std::string path() const { return folder(); }
    const std::filesystem::path& fsPath() const { return path_; }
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
