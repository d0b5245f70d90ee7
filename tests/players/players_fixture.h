// A private program folder per test with its settings, a prompter that answers from a script,
// a file-location dialog that answers from a script, and file bytes built by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/binary_io.h"
#include "core/ports.h"
#include "core/settings_store.h"
#include "players/model/file_set_model.h"
#include "support/temp_folder.h"

namespace zephron::testing {

namespace fs = std::filesystem;

// Shift-JIS of "ビジター" and of two names used by the tests.
inline const std::string kVisitorSjis = "\x83\x72\x83\x57\x83\x5E\x81\x5B";
inline const std::string kTaroSjis = "\x91\xBE\x98\x59";    // 太郎
inline const std::string kHanakoSjis = "\x89\xD4\x8E\x71";  // 花子

// Records every message; questions take the scripted answers in order, then `otherwise`.
class ScriptedPrompter final : public core::Prompter {
  public:
    core::MessageAnswer ask(const core::Message& message) override {
        shown.push_back(message);
        if (message.buttons != core::MessageButtons::YesNo &&
            message.buttons != core::MessageButtons::YesNoCancel)
            return core::MessageAnswer::Ok;
        if (answers.empty())
            return otherwise;
        const core::MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const core::Message& m : shown)
            t.push_back(m.text);
        return t;
    }
    std::vector<core::Message> shown;
    std::deque<core::MessageAnswer> answers;
    core::MessageAnswer otherwise = core::MessageAnswer::Yes;
};

// The forced file-location dialog: each opening stores the next scripted path for its file.
class ScriptedFileSet final : public players::FileSetOpener {
  public:
    explicit ScriptedFileSet(core::Settings& settings) : settings_(settings) {}
    bool openForced(players::FileSetMode mode) override {
        modes.push_back(mode);
        if (paths.empty())
            return false;
        const players::DataFile file = mode == players::FileSetMode::Ranking   ? players::DataFile::Ranking
                                       : mode == players::FileSetMode::AllTime ? players::DataFile::AllTime
                                                                               : players::DataFile::Player;
        settings_.write(players::PathSettingKey(file), paths.front());
        paths.pop_front();
        return true;
    }
    std::vector<players::FileSetMode> modes;
    std::deque<std::string> paths;

  private:
    core::Settings& settings_;
};

// Little-endian fields, appended by hand.
inline void put16(core::Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void putText(core::Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}
inline void padTo(core::Bytes& b, std::size_t size) {
    b.resize(size, 0);
}

inline core::Bytes readAll(const std::string& path) {
    core::Bytes b;
    EXPECT_TRUE(core::readFile(path, b)) << path;
    return b;
}
inline void writeAll(const std::string& path, const core::Bytes& b) {
    ASSERT_TRUE(core::writeFileAtomically(path, b)) << path;
}

class PlayersTest : public ::testing::Test {
  protected:
    TempFolder folder;
    core::Settings settings{folder.path(), "test"};
    ScriptedPrompter prompter;
    ScriptedFileSet fileSet{settings};
};

}  // namespace zephron::testing
