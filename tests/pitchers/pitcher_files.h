// Pitchers the tests build: a table that allows one kind only, and a temporary folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "pitchers/model/pitcher_record.h"

namespace zephron::pitchers::test {

// 100 % on one row of each table.
inline PitcherRecord OneKindPitcher(int speed, int stop, int special, const std::string& name = "一球入魂") {
    PitcherRecord r;
    r.name = name;
    r.speed[speed] = 100;
    r.stop[stop] = 100;
    r.special[special] = 100;
    r.creationDate = 46369;
    r.stamp = -1;
    return r;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    explicit TempFolder(const std::string& tag)
        : path(std::filesystem::temp_directory_path() /
               ("zephron-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path;
};

}  // namespace zephron::pitchers::test
