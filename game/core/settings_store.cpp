/*
 * Holds the in-memory copy of every setting and keeps it in step with the settings file. The
 * constructor fills defaults; ReadSettings overlays the records it finds, then writes a default
 * into each slot whose record is missing or whose required file is absent. write and writeRestart
 * store to the file first and change memory only when that succeeds. Path settings too long to fit
 * a slot are stored relative to the program folder, and resolvedPath joins them back to it on
 * reading.
 */
#include "core/settings_store.h"

#include <climits>
#include <filesystem>
#include <utility>

#include "core/program_folder.h"

namespace zephron::core {
namespace {

// The data file each path key defaults to, in the program folder.
const char* defaultFileName(int key) {
    switch (key) {
        case setting::RankingPath:
            return "ZEPHRON.RNK";
        case setting::PennantPath:
            return "ZEPHRON.SAV";
        case setting::PlayerFilePath:
            return "PLAYER.DAT";
        case setting::AllTimeRankingPath:
            return "ZEPHRON.RK2";
        case setting::ReplayPath:
            return "ZEPHRON.RPY";
        case setting::PitcherPath:
            return "ZEPHRON.PIT";
        default:
            return nullptr;
    }
}

// Keys that a series game in progress keeps to itself.
bool seriesKeepsKey(int key) {
    switch (key) {
        case setting::PlayerCode:
        case setting::BallSize:
        case setting::BallColour:
        case setting::PlayerFilePath:
        case setting::Comment:
        case setting::Background:
        case setting::AcceptMatches:
        case setting::Sound:
            return true;
        default:
            return false;
    }
}

// Paths whose record only counts when the file is there; otherwise the default is stored.
bool pathMustExist(int key) {
    return key == setting::PennantPath || key == setting::ReplayPath || key == setting::PitcherPath;
}

// A continuation or invalid lead byte counts as one byte, so userId's loop always advances.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

int SettingNumber(std::string_view text) {
    std::size_t i = 0;
    // Parses leniently: leading blanks, an optional sign, then digits up to the first other
    // character; e.g. " -12x" gives -12 and "abc" gives 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping once past INT_MAX keeps the long long from overflowing on long digit strings;
        // the result then saturates, e.g. "99999999999" gives INT_MAX and "-2147483648" gives
        // INT_MIN.
        if (value > INT_MAX)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

Settings::Settings(std::string programFolder, std::string versionText)
    : folder_(std::move(programFolder)),
      version_(std::move(versionText)),
      path_(ProgramFile(folder_, kSettingsFileName)) {
    // Each key starts from its default so a setting the file lacks still has a value; restart keys
    // 11-20 fill restart_[1] to restart_[10].
    for (int key = 1; key <= setting::Count; ++key) {
        if (setting::IsRestartKey(key))
            restart_[key - 10] = RestartRecord::Default(key - 10);
        else
            text_[key] = defaultText(key);
    }
}

std::string Settings::defaultText(int key, int currentPlayerCode) const {
    // Path keys default to their data file inside the program folder; all other keys get fixed
    // text.
    if (const char* name = defaultFileName(key))
        return ProgramFile(folder_, name);
    switch (key) {
        case setting::PlayerCode:
            return std::to_string(currentPlayerCode);
        case setting::BallSize:
        case setting::BallColour:
        case setting::Background:
            return "1";
        case setting::UserId:
            return "VIS000";
        case setting::Version:
            return version_;
        case setting::LotteryLeft:
            return "9135";
        case setting::LotteryTop:
            return "885";
        case setting::PanicMode:
            return "1";
        default:
            return "0";  // the on/off settings and the playable levels start off
    }
}

const std::string& Settings::text(int key) const {
    static const std::string none;
    // Restart keys and keys outside 1-35 read as an empty string.
    return setting::IsTextKey(key) ? text_[key] : none;
}

int Settings::number(int key) const {
    return SettingNumber(text(key));
}

std::string Settings::opponentListPath() const {
    return ProgramFile(folder_, "IPADRS.DAT");
}

int Settings::playerLookupCode() const {
    const int code = playerCode();
    return code == 0 ? 1 : code;
}

std::string Settings::userId() const {
    const std::string& id = text(setting::UserId);
    std::size_t end = 0;
    // Counts six UTF-8 characters, not bytes, so a multibyte ID is cut on a character boundary;
    // min() covers a last character whose bytes run past the end.
    for (int chars = 0; chars < 6 && end < id.size(); ++chars)
        end += utf8Length(static_cast<unsigned char>(id[end]));
    return id.substr(0, std::min(end, id.size()));
}

std::array<bool, 11> Settings::unlockedLevels() const {
    // Levels 1-5 are always playable and level 0 never; 6-10 follow their records through flag.
    std::array<bool, 11> levels{false, true, true, true, true, true};
    levels[6] = flag(setting::Level6);
    levels[7] = flag(setting::Level7);
    levels[8] = flag(setting::Level8);
    levels[9] = flag(setting::Level9);
    levels[10] = flag(setting::Level10);
    return levels;
}

const RestartRecord& Settings::restartRecord(int level) const {
    static const RestartRecord none{};
    // A level outside 1-10 reads as an all-zero row, so restartOn is false for it.
    return level >= 1 && level <= 10 ? restart_[level] : none;
}

bool Settings::restartOn(int level) const {
    return restartRecord(level).on == 1;
}

RestartThresholds Settings::restartThresholds(int level) const {
    return restartRecord(level).toThresholds();
}

std::optional<RestartThresholds> Settings::restartRule(int level) const {
    // The engine gets thresholds only for levels whose row has on equal to 1.
    if (!restartOn(level))
        return std::nullopt;
    return restartThresholds(level);
}

std::optional<std::string> Settings::storedText(int key, std::string_view utf8) const {
    const std::string value(utf8);
    // A non-path key, or a path that fits its slot as given, is stored unchanged; only an
    // over-long path is tried in relative form.
    if (defaultFileName(key) == nullptr || EncodeTextRecord(key, value))
        return value;
    // A path too long for its record is kept relative to the program folder when it lies
    // inside it (a deep home folder, an installed copy); it is never cut.
    const std::filesystem::path file = pathFromUtf8(value).lexically_normal();
    const std::filesystem::path inside = file.lexically_relative(pathFromUtf8(folder_).lexically_normal());
    // Refused when the path is relative, shares no root with the folder, or leads out of it; e.g.
    // folder /opt/game with /opt/game/data/Z.RPY gives "data/Z.RPY", while /opt/other/Z.RPY gives
    // "../other/Z.RPY" and is refused.
    if (!file.is_absolute() || inside.empty() || *inside.begin() == "..")
        return std::nullopt;
    const std::u8string text = inside.generic_u8string();
    // The UTF-8 bytes of u8string are copied unchanged into a plain std::string.
    std::string relative(text.begin(), text.end());
    if (!EncodeTextRecord(key, relative))
        return std::nullopt;
    return relative;
}

std::string Settings::resolvedPath(std::string_view stored) const {
    std::filesystem::path file = pathFromUtf8(std::string(stored));
    // Empty and absolute values pass through; only relative ones are joined to the program folder.
    if (stored.empty() || file.is_absolute())
        return std::string(stored);
    // A path inside the program folder is stored with "/" (the same file on every system);
    // read back, it takes the system's own separators.
    const std::u8string relative = file.make_preferred().u8string();
    return ProgramFile(folder_, std::string(relative.begin(), relative.end()));
}

bool Settings::write(int key, std::string_view utf8) {
    const std::optional<std::string> stored = storedText(key, utf8);
    // The file is written first, so a failed write leaves the old value in memory.
    if (!stored || !WriteSetting(path_, key, *stored))
        return false;
    // Memory keeps the value as given, the full path even when the file received the relative
    // form.
    text_[key] = std::string(utf8);
    return true;
}

bool Settings::writeRestart(const RestartRecord& row) {
    if (!WriteRestartRecord(path_, row))
        return false;
    // WriteRestartRecord has already refused keys outside 11-20, so key - 10 indexes 1-10.
    restart_[row.key - 10] = row;
    return true;
}

bool Settings::storeUnlock(const UnlockRule& rule, const SettingsReadOptions& options) {
    // Re-reading brings memory back in line with the file and writes defaults for records still
    // missing; the result reports only whether the unlock itself was stored.
    const bool stored = write(rule.settingsRecord, "1");
    read(options);
    return stored;
}

SettingsReadResult Settings::read(const SettingsReadOptions& options) {
    return ReadSettings(path_, *this, options);
}

SettingsReadResult ReadSettings(const std::string& path, Settings& settings,
                                const SettingsReadOptions& options) {
    SettingsReadResult result;
    result.fileFound = fileExists(path);
    // seen marks keys whose record counts, a required path only when its file exists; applied
    // marks keys whose value went into memory. They differ during a series and for missing files.
    std::array<bool, setting::Count + 1> seen{};
    std::array<bool, setting::Count + 1> applied{};

    for (const SettingsRecord& record : ReadSettingsRecords(path)) {
        const int key = record.key;
        if (key < 1 || key > setting::Count)
            continue;  // an unknown or damaged key
        if (setting::IsRestartKey(key)) {
            // Restart rows are taken as read, on flag included, and a series does not hold them
            // back.
            settings.restart_[key - 10] = record.row;
            seen[key] = true;
            continue;
        }
        // Path values are resolved before the existence test, so a relative stored path is checked
        // inside the program folder.
        const std::string value = defaultFileName(key) ? settings.resolvedPath(record.text) : record.text;
        // A pennant, replay or pitcher path naming a missing file counts as unseen, so the second
        // loop writes its default to the file.
        seen[key] = pathMustExist(key) ? fileExists(value) : true;
        if (options.seriesInProgress && seriesKeepsKey(key))
            continue;
        // A path that names a missing file is still used for this run; only the file gets the default.
        settings.text_[key] = value;
        applied[key] = true;
        // Compares the raw record text; a record from another version sets versionChanged_, and
        // since the key was seen it is not rewritten below.
        if (key == setting::Version)
            settings.versionChanged_ = record.text != settings.version_;
    }

    for (int key = 1; key <= setting::Count; ++key) {
        if (seen[key])
            continue;
        // Every unseen key is listed even if its write then fails; allDefaultsStored turns false
        // on the first failure and stays false.
        result.defaultsWritten.push_back(key);
        bool stored;
        if (setting::IsRestartKey(key)) {
            const RestartRecord row = RestartRecord::Default(key - 10);
            stored = WriteRestartRecord(path, row);
            settings.restart_[key - 10] = row;
        } else {
            const std::string value = settings.defaultText(key, options.currentPlayerCode);
            const std::optional<std::string> text = settings.storedText(key, value);
            stored = text && WriteSetting(path, key, *text);
            // A value already applied from the file stays in memory; the default replaces only
            // keys not taken from the file and not held by a series.
            if (!applied[key] && !(options.seriesInProgress && seriesKeepsKey(key)))
                settings.text_[key] = value;
        }
        result.allDefaultsStored = result.allDefaultsStored && stored;
    }

    // A missing player code makes the visitor current, even over a player found in the file.
    result.playerIsVisitor = !seen[setting::PlayerCode];
    // A lookup code is given only when both the player code and the player file path came from the
    // file and that file exists.
    if (!result.playerIsVisitor && applied[setting::PlayerFilePath] && fileExists(settings.playerFilePath()))
        result.playerLookupCode = settings.playerLookupCode();
    return result;
}

Message PathTooLongMessage(const std::string& path) {
    // The warning shown when a chosen path cannot be stored, with the path appended after the
    // explanation.
    return {"ファイル指定エラー",
            "このファイルのパスは長すぎて記録できません。\n"
            "プログラムフォルダーの中か、もっと短いパスのファイルを選んでください。\n" +
                path,
            MessageIcon::Warning, MessageButtons::Ok};
}

std::optional<std::string> AskStorablePath(const Settings& settings, int key, Prompter& prompter,
                                           const std::function<std::optional<std::string>()>& ask) {
    // Asks again until settings.canStore accepts the choice or ask returns nullopt; each refused
    // choice shows the warning first.
    while (true) {
        std::optional<std::string> chosen = ask();
        if (!chosen || settings.canStore(key, *chosen))
            return chosen;
        prompter.ask(PathTooLongMessage(*chosen));
    }
}

}  // namespace zephron::core
