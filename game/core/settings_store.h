// The game's settings in memory, read from and written to "ZEPHRON.INI" in the program folder.
//
// Typical use by the window shell:
//   Settings settings(programFolder, CurrentVersionText());
//   SettingsReadResult r = settings.read();      // at start-up (StartUp does this)
//   ApplySettings(settings, engine);              // the main window loads (settings_engine.h)
//   settings.writeNumber(setting::BallSize, 3);   // a menu changed a setting
// The engine's settings keeper (StoredSettingsKeeper, settings_engine.h) reads and keeps:
//   restartRule(level)   -> settings.restartRule(level)
//   levelUnlocked(rule)  -> settings.storeUnlock(rule)
// Values are UTF-8 in memory and Shift-JIS in the file. Every setter writes its one record in
// place and keeps the value in memory; nothing else in the file changes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports.h"
#include "core/settings_file.h"
#include "core/settings_keys.h"
#include "core/simulate.h"

namespace zephron::core {

struct SettingsReadOptions {
    // While a series game runs, a re-read leaves the series' player, display and sound choices
    // (keys 2, 3, 4, 8, 21, 24, 30, 31) in memory as they are.
    bool seriesInProgress = false;
    // Written for a missing key 2; 0 is the visitor's code.
    int currentPlayerCode = 0;
};

struct SettingsReadResult {
    bool fileFound = false;            // the settings file existed before this read
    std::vector<int> defaultsWritten;  // keys that were missing or named a missing file
    bool allDefaultsStored = true;     // false when some default could not be written
    // Key 2 was missing: the current player becomes the visitor "ビジター".
    bool playerIsVisitor = false;
    // Key 8 named a player file that exists: make the first used entry with this code the
    // current player (the player file's business).
    std::optional<int> playerLookupCode;
};

class Settings {
  public:
    // `programFolder` holds the settings file and every default data file; `versionText` is
    // the running program's version (the default of key 27 and what the notices compare).
    Settings(std::string programFolder, std::string versionText);

    const std::string& programFolder() const { return folder_; }
    const std::string& versionText() const { return version_; }
    // "ZEPHRON.INI" in the program folder.
    const std::string& path() const { return path_; }

    // Reads every record, applies it and writes the default of each missing key (ReadSettings).
    SettingsReadResult read(const SettingsReadOptions& options = {});

    // Store one setting: writes its record in place (creating the file when missing) and takes
    // the value in memory. False, with nothing changed, for a key outside 1-35 or 11-20, a
    // value longer than 124 Shift-JIS bytes or one Shift-JIS cannot hold, or a write failure.
    bool write(int key, std::string_view utf8);
    bool writeFlag(int key, bool on) { return write(key, on ? "1" : "0"); }
    bool writeNumber(int key, int value) { return write(key, std::to_string(value)); }
    // Stores one level's restart row (its key 11-20 names the slot).
    bool writeRestart(const RestartRecord& row);
    // A level became playable: store "1" in its record and read the settings again.
    bool storeUnlock(const UnlockRule& rule, const SettingsReadOptions& options = {});

    // The text a value of `key` is stored as: the value itself, except that a path too long for
    // its record is stored relative to the program folder when the file lies inside it. nullopt
    // when it cannot be stored at all (the file dialogs then refuse the choice).
    std::optional<std::string> storedText(int key, std::string_view utf8) const;
    bool canStore(int key, std::string_view utf8) const { return storedText(key, utf8).has_value(); }
    // A stored path as the game uses it: a relative one lies in the program folder.
    std::string resolvedPath(std::string_view stored) const;

    // The value of a text key as held in memory, and the value written when it is missing.
    const std::string& text(int key) const;
    std::string defaultText(int key, int currentPlayerCode = 0) const;

    // Paths (UTF-8).
    const std::string& rankingPath() const { return text(setting::RankingPath); }
    const std::string& allTimeRankingPath() const { return text(setting::AllTimeRankingPath); }
    const std::string& playerFilePath() const { return text(setting::PlayerFilePath); }
    const std::string& pennantPath() const { return text(setting::PennantPath); }
    const std::string& replayPath() const { return text(setting::ReplayPath); }
    const std::string& pitcherPath() const { return text(setting::PitcherPath); }
    // Where the opponent list lives; it has no record and is always in the program folder.
    std::string opponentListPath() const;

    // The stored player code as a number, and the code looked up in the player file ("0" → 1).
    int playerCode() const { return number(setting::PlayerCode); }
    int playerLookupCode() const;

    int ballSize() const { return number(setting::BallSize); }      // 1-5
    int ballColour() const { return number(setting::BallColour); }  // 1 白, 2 黒, 3 緑
    int background() const { return number(setting::Background); }  // 1 水色, 2 黒, 3 白
    bool commentOn() const { return flag(setting::Comment); }
    bool acceptMatches() const { return flag(setting::AcceptMatches); }
    bool soundOn() const { return flag(setting::Sound); }
    bool recordResults() const { return flag(setting::RecordResults); }
    int skipNotices() const { return number(setting::SkipNotices); }
    int panicMode() const { return number(setting::PanicMode); }
    int lotteryLeft() const { return number(setting::LotteryLeft); }
    int lotteryTop() const { return number(setting::LotteryTop); }
    // The first six characters of key 23 (may be shorter, or empty: then nothing is stamped).
    std::string userId() const;

    // The stored version differed from the running one at the last read that found key 27.
    bool versionChanged() const { return versionChanged_; }
    // Start-up shows the notices unless they are switched off and the version is unchanged.
    bool noticesDue() const { return !(skipNotices() == 1 && !versionChanged_); }

    // Index 1-10; levels 1-5 are always playable.
    std::array<bool, 11> unlockedLevels() const;

    // Restart settings of `level` 1-10 (the row as read, even when its fields look odd).
    const RestartRecord& restartRecord(int level) const;
    bool restartOn(int level) const;
    RestartThresholds restartThresholds(int level) const;
    // The thresholds when the level's restart option is on; what the game's restart rule reads.
    std::optional<RestartThresholds> restartRule(int level) const;

  private:
    friend SettingsReadResult ReadSettings(const std::string& path, Settings& settings,
                                           const SettingsReadOptions& options);
    int number(int key) const;
    bool flag(int key) const { return text(key) == "1"; }

    std::string folder_;
    std::string version_;
    std::string path_;
    std::array<std::string, setting::Count + 1> text_;
    std::array<RestartRecord, 11> restart_;
    bool versionChanged_ = false;
};

// ReadSettings: reads the file at `path` into `settings` and writes the missing keys' defaults
// there. A missing or empty file ends up holding all 35 records.
SettingsReadResult ReadSettings(const std::string& path, Settings& settings,
                                const SettingsReadOptions& options = {});

// The leading decimal number of a setting's text (leading blanks and a sign allowed); 0 when
// there is none. Values beyond the int range are clamped.
int SettingNumber(std::string_view text);

// "ファイル指定エラー": a chosen file whose path its settings record cannot hold.
Message PathTooLongMessage(const std::string& path);
// The point of choosing a file whose path setting `key` remembers: asks through `ask` (nullopt:
// cancelled) until the chosen path can be stored, telling the player about each one that cannot.
std::optional<std::string> AskStorablePath(const Settings& settings, int key, Prompter& prompter,
                                           const std::function<std::optional<std::string>()>& ask);

}  // namespace zephron::core
