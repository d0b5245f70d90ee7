// What the internet tests share: a replay stamped under a user ID, a file's bytes, and a
// transfer that only records what it was asked.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/replay_record.h"
#include "core/sjis.h"
#include "core/user_stamp.h"
#include "internet/model/file_transfer.h"

namespace zephron::internet::test {

inline core::ReplayRecord StampedReplay(const std::string& userId, char levelCode = '3', int score = 345,
                                        const std::string& nameUtf8 = "太郎") {
    core::ReplayRecord r;
    r.clearBalls();
    std::string name = core::sjis::fromUtf8(nameUtf8);
    name.resize(10, ' ');
    r.playerName = name;
    r.levelCode = levelCode;
    r.finalScore = static_cast<std::int16_t>(score);
    r.gameDate = core::DayNumber(2026, 12, 13);
    r.authorStamp = core::UserStamp(userId, r.finalScore, r.gameDate);
    return r;
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Connects when told to, and remembers every remote path in order.
class RecordingTransfer final : public FileTransfer {
  public:
    bool FtpDownload(const std::string& remotePath, const std::string&) override {
        calls.push_back("get " + remotePath);
        return reachable;
    }
    bool FtpUpload(const std::string& remotePath, const std::string&) override {
        calls.push_back("put " + remotePath);
        return reachable;
    }
    bool reachable = true;
    std::vector<std::string> calls;
};

}  // namespace zephron::internet::test
