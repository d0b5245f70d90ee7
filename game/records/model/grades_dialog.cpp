/*
 * Lists the personal record files in a folder and keeps the grades dialog's state: the player
 * list, the selected player, its grade table and which comment shows. open() lists the files and
 * selects the first; each selection reloads the file, or initial records if it cannot be read, and
 * rebuilds the table. Clearing asks through a Prompter, recreates the file and reloads.
 */
#include "records/model/grades_dialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/binary_io.h"
#include "records/model/record_file_name.h"

using namespace zephron::core;

namespace zephron::records {
namespace {

std::string utf8Of(const std::filesystem::path& path) {
    // The UTF-8 bytes are copied from char8_t into a plain std::string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool hasRecordExtension(const std::string& fileName) {
    constexpr std::size_t kLength = 4;  // ".rec"
    // At least one character must precede the extension, so ".rec" alone is rejected.
    if (fileName.size() <= kLength)
        return false;
    std::string extension = fileName.substr(fileName.size() - kLength);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == kRecordExtension;
}

}  // namespace

const char* const kGradesExplanation =
    "各レベルでＳランクになると、左のコメント欄にパスワードが表示されます。"
    "そのパスワードと名前とコメントを作者にメールすると、ホームページ上に「Ｓランク達成者」"
    "として、名前を載せることが出来ます。どしどしご応募ください。";

std::vector<RecordFileEntry> ListRecordFiles(const std::string& folder) {
    std::vector<std::pair<std::string, RecordFileEntry>> found;
    std::error_code ec;
    // A folder that cannot be opened, or a failed step, ends the loop and yields whatever was
    // listed so far.
    std::filesystem::directory_iterator it(pathFromUtf8(folder), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (!it->is_regular_file(typeError))
            continue;
        const std::string fileName = utf8Of(it->path().filename());
        if (!hasRecordExtension(fileName))
            continue;
        // Drops the four extension characters to get the stem.
        const std::string stem = fileName.substr(0, fileName.size() - 4);
        found.push_back({fileName, {PlayerNameFromRecordStem(stem), utf8Of(it->path())}});
    }
    // The folder's own order differs between systems; the file names give one order everywhere.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RecordFileEntry> entries;
    for (auto& f : found)
        entries.push_back(std::move(f.second));
    return entries;
}

bool PersonalRecordsExist(const std::string& folder) {
    // Lists the whole folder just to test whether anything is there.
    return !ListRecordFiles(folder).empty();
}

Message NoPersonalRecordsMessage() {
    return {"データがありません", "個人成績データが存在しません", MessageIcon::Error, MessageButtons::Ok,
            false};
}

Message ClearRecordsQuestion(const std::string& name) {
    return {"個人成績クリアの確認", name + "さんの個人成績をクリアします。\r\nよろしいですか？",
            MessageIcon::Question, MessageButtons::YesNo, true};
}

GradesDialogModel::GradesDialogModel(std::string programFolder) : folder_(std::move(programFolder)) {}

void GradesDialogModel::open() {
    players_ = ListRecordFiles(folder_);
    // -1 means no player; load() then leaves the table empty.
    selectPlayer(players_.empty() ? -1 : 0);
}

void GradesDialogModel::selectPlayer(int index) {
    // An out-of-range index deselects rather than failing.
    selected_ = index >= 0 && index < static_cast<int>(players_.size()) ? index : -1;
    load();
}

void GradesDialogModel::load() {
    // Reset before the guard, so deselecting shows an empty table; each load shows comment 1
    // again.
    table_ = GradeTable{};
    commentIndex_ = 1;
    if (selected_ < 0)
        return;
    // A file that cannot be read shows like a fresh one.
    PersonalLevels levels;
    for (int level = 1; level <= kPersonalLevels; ++level)
        levels[level] = PersonalLevelRecord::Initial(level);
    // The read result replaces the initial records only when reading succeeds.
    if (const auto read = ReadPersonalFile(players_[static_cast<std::size_t>(selected_)].path))
        levels = *read;
    table_ = BuildGradeTable(levels);
}

void GradesDialogModel::showComment(int index) {
    // Indexes outside 0 to kPersonalLevels are ignored and the current comment stays.
    if (index >= 0 && index <= kPersonalLevels)
        commentIndex_ = index;
}

bool GradesDialogModel::levelKey(char key) {
    // '*' selects comment 0, '1' to '9' their own level, and '0' level 10.
    if (key == '*') {
        showComment(0);
        return true;
    }
    if (key >= '1' && key <= '9') {
        showComment(key - '0');
        return true;
    }
    if (key == '0') {
        showComment(10);
        return true;
    }
    return false;
}

bool GradesDialogModel::clearSelected(Prompter& prompter) {
    if (selected_ < 0)
        return false;
    const RecordFileEntry& player = players_[static_cast<std::size_t>(selected_)];
    if (prompter.ask(ClearRecordsQuestion(player.name)) != MessageAnswer::Yes)
        return false;
    const bool cleared = CreatePersonalFile(player.path);
    // Reloads even when creation failed, so the table shows the file as it now reads.
    load();
    return cleared;
}

}  // namespace zephron::records
