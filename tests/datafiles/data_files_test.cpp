// Data files in hostile places: planted links, two programs writing one file, a file of the wrong
// kind, FIFOs and huge sparse files. Each case is one a user or an attacker can set up with the
// file-location dialog or a shared folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "../players/players_fixture.h"
#include "../players/ranking_fixture.h"
#include "core/file_lock.h"
#include "core/replay_file.h"
#include "core/settings_file.h"
#include "pennant/model/pennant_file.h"
#include "players/model/file_merge.h"
#include "players/model/player_file.h"
#include "players/model/player_roster_model.h"
#include "players/model/ranking_book.h"
#include "ranking_report.h"
#include "records/model/personal_record.h"
#include "replay_report.h"

using namespace zephron;
using namespace zephron::core;
using namespace zephron::players;
using namespace zephron::testing;

namespace {

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A ranking file whose entry 37 needs the start-up repair (speed code "Z" for ball 1).
Bytes rankingNeedingRepair() {
    Bytes image = NewRankingFileBytes();
    const Bytes damaged =
        entrySlot(120, "AB", "Z000000000", "0000000000", "0000000000", std::vector<int>(10, 0), "2024/01/01");
    std::copy(damaged.begin(), damaged.end(), image.begin() + 36 * 128);
    return image;
}

void makeSparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

}  // namespace

class DataFiles : public PlayersTest {};

// A link planted at the old temporary name, and the data file itself a link to someone's file:
// the save writes neither linked file and leaves a plain file at the data path.
TEST_F(DataFiles, SavesNeverFollowAPlantedLink) {
    const std::string victim = folder.file("victim.txt");
    writeAll(victim, Bytes{'k', 'e', 'e', 'p'});
    const std::string ranking = folder.file("ZEPHRON.RNK");
    writeAll(ranking, rankingNeedingRepair());
    fs::create_symlink(victim, ranking + ".tmp");
    settings.write(setting::RankingPath, ranking);
    settings.write(setting::AllTimeRankingPath, folder.file("ZEPHRON.RK2"));
    writeAll(folder.file("ZEPHRON.RK2"), NewRankingFileBytes());

    RankingBook book{settings, prompter, fileSet};
    ASSERT_TRUE(book.load(RankingList::Ranking));
    EXPECT_EQ(readAll(victim), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::is_symlink(ranking));
    EXPECT_EQ(book.table(RankingList::Ranking).entries[37].score, kEmptyScore) << "repaired in memory";
    EXPECT_EQ(DecodeRankingFile(readAll(ranking)).entries[37].score, kEmptyScore) << "and on disk";

    // The data path itself a link: replaced by the saved file, the linked file untouched.
    fs::remove(ranking);
    fs::create_symlink(victim, ranking);
    ASSERT_TRUE(writeFileAtomically(ranking, NewRankingFileBytes()));
    EXPECT_FALSE(fs::is_symlink(ranking));
    EXPECT_EQ(readAll(victim), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(fs::is_symlink(ranking + ".tmp")) << "someone else's file is left alone";
}

// Temporaries of ours that a killed save left behind go at the next save once they are old;
// a fresh one (perhaps another program saving now), a link and other files stay.
TEST_F(DataFiles, StaleTemporariesOfOursAreRemoved) {
    const std::string players = folder.file("PLAYER.DAT");
    writeAll(players, NewPlayerFileBytes());
    const std::string old = players + ".0123456789abcdef.ztmp";
    const std::string fresh = players + ".fedcba9876543210.ztmp";
    const std::string link = players + ".00000000000000aa.ztmp";
    const std::string foreign = players + ".tmp";
    for (const std::string& p : {old, fresh, foreign})
        writeAll(p, Bytes{1, 2, 3});
    fs::create_symlink(folder.file("elsewhere"), link);
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));

    PlayerRecord taro{kSlotUsed, 2, "太郎", "", 10};
    ASSERT_TRUE(WritePlayerSlot(players, 2, taro));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(foreign));
    for (const std::string& name : {std::string("PLAYER.DAT.0123456789abcdef.ztmp")})
        EXPECT_TRUE(IsOwnTemporaryName(name, "PLAYER.DAT"));
    for (const char* name : {"PLAYER.DAT.tmp", "PLAYER.DAT.0123456789ABCDEF.ztmp", "PLAYER.DAT.01234.ztmp",
                             "OTHER.DAT.0123456789abcdef.ztmp"})
        EXPECT_FALSE(IsOwnTemporaryName(name, "PLAYER.DAT")) << name;
}

// Two programs share one player file (two program folders pointing at it). Each keeps counting
// up the handicap of its own player and tells the test each count it saved; both are killed at
// random moments, round after round. After every round the file is a whole player file and
// holds at least the last count each program saved: no program wrote over the other's work.
TEST_F(DataFiles, TwoWritersKilledAtRandomNeverLoseTheRoster) {
    const std::string path = folder.file("PLAYER.DAT");
    writeAll(path, NewPlayerFileBytes());
    ASSERT_TRUE(WritePlayerSlot(path, 2, PlayerRecord{kSlotUsed, 2, "A", "", 0}));
    ASSERT_TRUE(WritePlayerSlot(path, 3, PlayerRecord{kSlotUsed, 3, "B", "", 0}));
    const auto handicapIn = [&path](int slot) {
        Bytes image;
        EXPECT_EQ(ReadPlayerFile(path, image), ReadStatus::Ok);
        for (const StoredPlayer& p : UsedPlayerSlots(image))
            if (p.slot == slot)
                return static_cast<int>(p.record.handicap);
        return -1;
    };
    const auto writer = [&](int slot, int report) {
        for (;;) {
            const int next = handicapIn(slot) + 1;
            const std::string name = slot == 2 ? "A" : "B";
            if (WritePlayerSlot(path, slot,
                                PlayerRecord{kSlotUsed, static_cast<std::int16_t>(slot), name, "",
                                             static_cast<std::int16_t>(next)})) [[maybe_unused]]
                const ssize_t n = ::write(report, &next, sizeof next);
        }
    };
    std::mt19937 random(12345);
    int saved[2] = {0, 0};
    for (int round = 0; round < 25; ++round) {
        pid_t children[2];
        int pipes[2][2];
        for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(::pipe(pipes[c]), 0);
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                ::close(pipes[c][0]);
                writer(2 + c, pipes[c][1]);
            }
            ::close(pipes[c][1]);
        }
        // Each writer is killed at a random moment after it has saved at least once this round:
        // a busy machine that is slow to run them only makes the round longer.
        for (int c = 0; c < 2; ++c) {
            pollfd first{pipes[c][0], POLLIN, 0};
            ASSERT_EQ(::poll(&first, 1, 120000), 1) << "writer " << c << " saved nothing in round " << round;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        for (int c = 0; c < 2; ++c) {
            ::kill(children[c], SIGKILL);
            ::waitpid(children[c], nullptr, 0);
            int count = 0;
            while (::read(pipes[c][0], &count, sizeof count) == sizeof count)
                saved[c] = count;
            ::close(pipes[c][0]);
        }
        Bytes image;
        ASSERT_EQ(ReadPlayerFile(path, image), ReadStatus::Ok) << "round " << round;
        ASSERT_EQ(image.size(), kPlayerFileMaxSize) << "round " << round;
        const auto used = UsedPlayerSlots(image);
        ASSERT_EQ(used.size(), 3u) << "round " << round;
        EXPECT_EQ(used[0].record.playerName, kVisitorName);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(used[1 + c].record.playerName, c == 0 ? "A" : "B");
            EXPECT_GE(used[1 + c].record.handicap, saved[c]) << "a saved count was lost in round " << round;
        }
    }
    EXPECT_GT(saved[0] + saved[1], 20) << "the writers got some work done";
}

// Saving every kind of data file leaves no lock file in sight: the locks live in one hidden
// folder, which is never taken from a link planted in its place.
TEST_F(DataFiles, LocksStayOutOfThePlayersSight) {
    const std::string sub = folder.file("data");
    fs::create_directory(sub);
    const auto at = [&sub](const std::string& name) { return (fs::path(sub) / name).string(); };
    ASSERT_TRUE(CreateRankingFile(at("ZEPHRON.RNK")));
    ASSERT_TRUE(CreatePlayerFile(at("PLAYER.DAT")));
    ASSERT_TRUE(WriteSetting(at(kSettingsFileName), 3, "2"));
    EXPECT_EQ(folderEntries(sub),
              (std::vector<std::string>{kLockFolderName, "PLAYER.DAT", "ZEPHRON.INI", "ZEPHRON.RNK"}));
    EXPECT_TRUE(fs::exists(LockPathFor(at("PLAYER.DAT"))));

    const std::string other = folder.file("other");
    fs::create_directory(other);
    fs::create_directory(folder.file("elsewhere"));
    fs::create_symlink(folder.file("elsewhere"), (fs::path(other) / kLockFolderName).string());
    EXPECT_EQ(DataFileLock((fs::path(other) / "ZEPHRON.RNK").string()).status(), LockStatus::Failed);
    EXPECT_TRUE(fs::is_empty(folder.file("elsewhere")));
}

// ZEPHRON.INI planted as a link to a file elsewhere: no setting is written through it, the
// linked file keeps its bytes; a plain settings file is saved whole, its other slots kept.
TEST_F(DataFiles, SettingsAreNeverWrittenThroughALink) {
    const std::string victim = folder.file("victim.txt");
    const Bytes kept{'k', 'e', 'e', 'p'};
    writeAll(victim, kept);
    const std::string odd = folder.file("odd");
    fs::create_directory(odd);
    const std::string linked = (fs::path(odd) / kSettingsFileName).string();
    fs::create_symlink(victim, linked);
    EXPECT_FALSE(WriteSetting(linked, 3, "2"));
    EXPECT_FALSE(WriteRestartRecord(linked, RestartRecord::Default(4)));
    Settings planted{odd, "test"};
    planted.read();
    EXPECT_EQ(readAll(victim), kept);
    EXPECT_TRUE(fs::is_symlink(linked));

    const std::string plain = folder.file("plain.ini");
    ASSERT_TRUE(WriteSetting(plain, 5, "abc"));
    ASSERT_TRUE(WriteSetting(plain, 2, "xy"));
    EXPECT_EQ(fs::file_size(plain), 5 * kSettingsSlotSize);
    const auto records = ReadSettingsRecords(plain);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].text, "xy");
    EXPECT_EQ(records[4].text, "abc");
}

// The lock makes a second taker wait, and reports a lock file that cannot be made.
TEST_F(DataFiles, LockIsExclusiveAcrossProgramsAndReportsFailures) {
    const std::string path = folder.file("ZEPHRON.RNK");
    {
        const DataFileLock held(path);
        ASSERT_TRUE(held.locked());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const DataFileLock other(path, 50);
            ::_exit(other.status() == LockStatus::Busy ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another program waits, then gives up";
    }
    EXPECT_TRUE(DataFileLock(path).locked()) << "free again once released";
    // A link or a FIFO planted at the lock file's name is never used.
    fs::create_directories(fs::path(LockPathFor(folder.file("PLAYER.DAT"))).parent_path());
    fs::create_symlink(folder.file("elsewhere"), LockPathFor(folder.file("PLAYER.DAT")));
    EXPECT_EQ(DataFileLock(folder.file("PLAYER.DAT")).status(), LockStatus::Failed);
    EXPECT_FALSE(fs::exists(folder.file("elsewhere")));
    ASSERT_EQ(::mkfifo(LockPathFor(folder.file("X.rec")).c_str(), 0600), 0);
    EXPECT_EQ(DataFileLock(folder.file("X.rec")).status(), LockStatus::Failed);
    EXPECT_FALSE(WritePlayerSlot(folder.file("PLAYER.DAT"), 2, PlayerRecord{}))
        << "no read-modify-write without the lock";
}

// The ranking path set to the player file (one wrong click in the file dialog): it is named as
// no ranking file, never repaired or written; the same the other way round.
TEST_F(DataFiles, AFileOfTheWrongKindIsNeverRewritten) {
    const std::string players = folder.file("PLAYER.DAT");
    writeAll(players, NewPlayerFileBytes());
    ASSERT_TRUE(WritePlayerSlot(players, 2, PlayerRecord{kSlotUsed, 2, "太郎", "", 10}));
    const Bytes roster = readAll(players);
    const std::string ranking = folder.file("ZEPHRON.RNK");
    writeAll(ranking, NewRankingFileBytes());
    const Bytes rankingBytes = readAll(ranking);
    const std::string replay = folder.file("GAME.RPY");
    writeAll(replay, Bytes(258, ' '));

    settings.write(setting::RankingPath, players);
    RankingBook book{settings, prompter, fileSet};
    EXPECT_FALSE(book.load(RankingList::Ranking)) << "the forced dialog was given up";
    EXPECT_EQ(readAll(players), roster);
    ASSERT_GE(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, players + "\n" + ReadStatusText(ReadStatus::WrongKind));
    EXPECT_EQ(prompter.shown[1].text, "新規または既存のランクファイル名を設定してください");
    EXPECT_FALSE(book.save(RankingList::Ranking));
    EXPECT_EQ(readAll(players), roster);

    Bytes image;
    EXPECT_EQ(ReadRankingFile(replay, image), ReadStatus::WrongKind);
    EXPECT_EQ(ReadPlayerFile(ranking, image), ReadStatus::TooLarge);
    EXPECT_EQ(ReadPlayerFile(replay, image), ReadStatus::WrongKind);
    EXPECT_FALSE(WritePlayerSlot(ranking, 3, PlayerRecord{kSlotUsed, 3, "花子", "", 0}));
    EXPECT_FALSE(SetPlayerHandicaps(ranking, {{1, 50}}));
    EXPECT_EQ(readAll(ranking), rankingBytes);
    EXPECT_FALSE(MergeRankingFiles(ranking, {players}, prompter));
    EXPECT_EQ(readAll(ranking), rankingBytes) << "a player file is not merged into a ranking";

    settings.write(setting::PlayerFilePath, ranking);
    PlayerRoster roster2{settings, prompter, fileSet};
    prompter.shown.clear();
    EXPECT_FALSE(roster2.load());
    EXPECT_EQ(readAll(ranking), rankingBytes);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, ranking + "\n" + ReadStatusText(ReadStatus::TooLarge));
}

// The ranking path naming a pennant file, a personal record file or an empty file: none of them
// is a ranking file by its structure, so each is named and left byte for byte as it was (the
// personal file's slots once passed for damaged entries and were "repaired").
TEST_F(DataFiles, OtherKindsOfFileTakenAsTheRankingAreNamedAndNeverWritten) {
    const std::string sav = folder.file("LEAGUE.SAV");
    pennant::PennantImage league;
    pennant::PennantHeader header;
    header.matchCount = 12;
    header.matchesStarted = 12;
    header.participantCount = '9';
    league.setHeader(header);
    for (int slot = 2; slot <= 2 + 9 + 12 * 9; ++slot) {
        pennant::PennantEntry entry;
        entry.matchNumber = static_cast<std::int16_t>(slot < 11 ? 0 : (slot - 11) / 9 + 1);
        entry.playerCode = static_cast<std::int16_t>(slot % 9 + 1);
        entry.played = '*';
        entry.score = static_cast<std::int16_t>(slot * 7 % 900);
        league.setEntry(slot, entry);
    }
    writeAll(sav, league.bytes());
    records::PersonalRecordKeeper keeper(folder.path(), prompter);
    for (int level = 1; level <= 10; ++level)
        ASSERT_TRUE(keeper.CountGameStart("太郎", level));
    const std::string rec = keeper.pathFor("太郎");
    const std::string empty = folder.file("EMPTY.RNK");
    writeAll(empty, Bytes{});

    for (const std::string& path : {sav, rec, empty}) {
        SCOPED_TRACE(path);
        const Bytes before = readAll(path);
        settings.write(setting::RankingPath, path);
        prompter.shown.clear();
        RankingBook book{settings, prompter, fileSet};
        EXPECT_FALSE(book.load(RankingList::Ranking));
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown[0].text, path + "\n" + ReadStatusText(ReadStatus::WrongKind));
        EXPECT_FALSE(book.save(RankingList::Ranking));
        EXPECT_FALSE(MergeRankingFiles(path, {settings.allTimeRankingPath()}, prompter));
        EXPECT_EQ(readAll(path), before);
    }
}

// Whatever stands where a data file is to be made (a link to a device, a dangling link, a FIFO,
// a folder) is left in place: a new file is made only where nothing is.
TEST_F(DataFiles, NewDataFilesAreMadeOnlyWhereNothingIs) {
    const std::string odd = folder.file("odd");
    fs::create_directory(odd);
    const auto at = [&odd](const std::string& name) { return (fs::path(odd) / name).string(); };
    fs::create_symlink("/dev/zero", at("zero"));
    fs::create_symlink(at("nowhere"), at("dangling"));
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_directory(at("folder"));
    for (const std::string name : {"zero", "dangling", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        const fs::file_type kind = fs::symlink_status(at(name)).type();
        EXPECT_FALSE(CreateRankingFile(at(name)));
        EXPECT_FALSE(CreatePlayerFile(at(name)));
        EXPECT_EQ(fs::symlink_status(at(name)).type(), kind);
    }
    EXPECT_FALSE(fs::exists(at("nowhere")));
    EXPECT_TRUE(CreateRankingFile(at("new.rnk")));
    EXPECT_TRUE(CreatePlayerFile(at("new.dat")));
    Bytes image;
    EXPECT_EQ(ReadRankingFile(at("new.rnk"), image), ReadStatus::Ok);
    EXPECT_EQ(ReadPlayerFile(at("new.dat"), image), ReadStatus::Ok);

    // Loading names the device behind the link, as it names a FIFO.
    settings.write(setting::RankingPath, at("zero"));
    RankingBook book{settings, prompter, fileSet};
    EXPECT_FALSE(book.load(RankingList::Ranking));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, at("zero") + "\n" + ReadStatusText(ReadStatus::NotRegular));
    EXPECT_TRUE(fs::is_symlink(at("zero")));
}

// FIFOs where data files, settings or a replay should be: nothing blocks, nothing is written.
TEST_F(DataFiles, FifosAreNeverOpenedAsDataFiles) {
    // In a folder of their own: the fixture's settings file stays a real one.
    const std::string odd = folder.file("odd");
    fs::create_directory(odd);
    const auto at = [&odd](const char* name) { return (fs::path(odd) / name).string(); };
    for (const char* name : {"ZEPHRON.RNK", "PLAYER.DAT", "ZEPHRON.INI", "GAME.RPY", "X.rec", "P.SAV"})
        ASSERT_EQ(::mkfifo(at(name).c_str(), 0600), 0) << name;
    Bytes image;
    EXPECT_EQ(readDataFile(at("ZEPHRON.RNK"), image), ReadStatus::NotRegular);
    EXPECT_FALSE(fileExists(at("PLAYER.DAT")));
    EXPECT_TRUE(ReadSettingsRecords(at("ZEPHRON.INI")).empty());
    EXPECT_FALSE(WriteSetting(at("ZEPHRON.INI"), 3, "2"));
    EXPECT_FALSE(ReadReplayFile(at("GAME.RPY")));
    EXPECT_FALSE(writeFileAtomically(at("GAME.RPY"), Bytes(258, 0))) << "a FIFO is not replaced";
    EXPECT_FALSE(records::ReadPersonalFile(at("X.rec")));
    EXPECT_TRUE(pennant::ReadPennantFile(at("P.SAV")).error);

    settings.write(setting::RankingPath, at("ZEPHRON.RNK"));
    RankingBook book{settings, prompter, fileSet};
    EXPECT_FALSE(book.load(RankingList::Ranking));
    EXPECT_TRUE(fs::is_fifo(at("ZEPHRON.RNK")));

    const zpcheck::ReplayReport report = zpcheck::CheckReplayFile(at("GAME.RPY"));
    EXPECT_FALSE(report.readable);
    EXPECT_NE(zpcheck::FormatJson(report).find("\"error\":\"cannot read the file: not a regular file\""),
              std::string::npos)
        << zpcheck::FormatJson(report);
    EXPECT_NE(zpcheck::FormatJson(zpcheck::CheckReplayFile(folder.file("none.rpy")))
                  .find("\"error\":\"cannot read the file: no such file\""),
              std::string::npos);
}

// A 3 GB sparse file in each place: refused at once from its size (or, for replays and
// settings, only the records that can matter are read); never written back.
TEST_F(DataFiles, HugeSparseFilesAreRefusedBySize) {
    constexpr off_t kHuge = off_t{3} << 30;
    const std::string ranking = folder.file("ZEPHRON.RNK");
    makeSparse(ranking, kHuge);
    settings.write(setting::RankingPath, ranking);
    RankingBook book{settings, prompter, fileSet};
    EXPECT_FALSE(book.load(RankingList::Ranking));
    EXPECT_EQ(fs::file_size(ranking), static_cast<std::uintmax_t>(kHuge));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, ranking + "\n" + ReadStatusText(ReadStatus::TooLarge));
    EXPECT_FALSE(zprank::ReportRankingFile(ranking));

    const std::string replay = folder.file("BIG.RPY");
    makeSparse(replay, kHuge);
    EXPECT_TRUE(zpcheck::CheckReplayFile(replay).readable) << "its two records are read, no more";

    const std::string pennantFile = folder.file("BIG.SAV");
    makeSparse(pennantFile, static_cast<off_t>(pennant::kPennantFileMaxSize + 128));
    const auto load = pennant::ReadPennantFile(pennantFile);
    ASSERT_TRUE(load.error);
    EXPECT_NE(load.error->text.find("1361"), std::string::npos) << load.error->text;

    const std::string personal = folder.file("太郎.rec");
    makeSparse(personal, kHuge);
    EXPECT_FALSE(records::ReadPersonalFile(personal));
    Bytes b;
    EXPECT_EQ(readDataFile(personal, b, records::kPersonalFileMaxSize), ReadStatus::TooLarge);

    const std::string ini = folder.file("ZEPHRON.INI");
    ASSERT_TRUE(WriteSetting(ini, 3, "4"));
    ::truncate(ini.c_str(), kHuge);
    const auto records = ReadSettingsRecords(ini);
    EXPECT_EQ(records.size(), kSettingsMaxRecords);
    EXPECT_EQ(records[2].text, "4");
}

// The personal record file is read and updated under its lock, and created when missing.
TEST_F(DataFiles, PersonalRecordsCountUnderTheLock) {
    records::PersonalRecordKeeper keeper(folder.path(), prompter);
    ASSERT_TRUE(keeper.CountGameStart("太郎", 3));
    ASSERT_TRUE(keeper.CountGameStart("太郎", 3));
    const auto levels = records::ReadPersonalFile(keeper.pathFor("太郎"));
    ASSERT_TRUE(levels);
    EXPECT_EQ((*levels)[3].gamesStarted, 2);
    EXPECT_EQ(fs::file_size(keeper.pathFor("太郎")), records::kPersonalFileSize);
    {
        const DataFileLock held(keeper.pathFor("太郎"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(keeper.CountGameStart("太郎", 3) ? 1 : 0);  // gives up while we hold it
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ((*records::ReadPersonalFile(keeper.pathFor("太郎")))[3].gamesStarted, 2);
}

// A save that fails part-way (here: the file size limit, as on a full disk) keeps the old file.
TEST_F(DataFiles, AFailedSaveKeepsTheOldFile) {
    const std::string path = folder.file("PLAYER.DAT");
    writeAll(path, NewPlayerFileBytes());
    const Bytes before = readAll(path);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WritePlayerSlot(path, 2, PlayerRecord{kSlotUsed, 2, "太郎", "", 10});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(path), before);
    for (const std::string& name : folderEntries(folder.path()))
        EXPECT_FALSE(IsOwnTemporaryName(name, "PLAYER.DAT")) << "a failed save removes its temporary";
}
