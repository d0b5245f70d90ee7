/*
 * Drives the shared pitcher list window: fetchList downloads "op.dat" into the program folder,
 * showList reads it into entries_ and rows_, and downloadAndPlay turns a selected row into a
 * downloaded, playable pitcher. The transfers sit in fetchList and fetchPitcher, whose results
 * reach showList and playDownloaded as `connected`. entries_ from showList must be in place before
 * chooseDownload, which indexes it by row. Failures are shown through the prompter and returned as
 * false or nullopt.
 */
#include "pitchers/model/pitcher_list_flow.h"

#include <filesystem>

#include "core/binary_io.h"
#include "core/program_folder.h"

namespace zephron::pitchers {
namespace {

// The error_code form makes a missing file give false instead of throwing.
bool existsAndNotEmpty(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(core::pathFromUtf8(path), ec);
    return !ec && size > 0;
}

// Strips only spaces and tabs.
std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

core::Message ConnectionFailedMessage() {
    return {"インターネット接続失敗",
            "インターネット接続に失敗しました\nインターネットエクスプローラ等のインターネット接続環境を\nご確"
            "認ください",
            core::MessageIcon::Error, core::MessageButtons::Ok, true};
}

PitcherListFlow::PitcherListFlow(internet::FileTransfer& transfer, core::Prompter& prompter,
                                 std::string programFolder)
    : transfer_(transfer), prompter_(prompter), folder_(std::move(programFolder)) {}

bool PitcherListFlow::fetchList() {
    const std::string local = core::ProgramFile(folder_, kPitcherListName);
    // The transfer never replaces a file, so the old list goes first.
    std::error_code ec;
    // A list that is not there is no error; the error code only keeps remove from throwing.
    std::filesystem::remove(core::pathFromUtf8(local), ec);
    return transfer_.FtpDownloadUpTo(std::string(kRemotePitcherFolder) + kPitcherListName, local,
                                     kPitcherListMaxBytes);
}

bool PitcherListFlow::showList(bool connected) {
    const std::string local = core::ProgramFile(folder_, kPitcherListName);
    // Cleared first, so a failed call leaves both lists empty.
    entries_.clear();
    rows_.clear();
    // A failed transfer, or a list file that exists but is empty, shows the connection message; a
    // list file that does not exist at all gives just the two heading rows and true.
    if (!connected || (core::fileExists(local) && !existsAndNotEmpty(local))) {
        prompter_.ask(ConnectionFailedMessage());
        return false;
    }
    core::Bytes bytes;
    // An unreadable list also leaves no entries, yet the call still returns true.
    if (core::fileExists(local) && core::readFile(local, bytes))
        entries_ = ParsePitcherList(std::string(bytes.begin(), bytes.end()));
    rows_ = PitcherListRows(entries_);
    return true;
}

std::optional<LoadedPitcher> PitcherListFlow::downloadAndPlay(int selectedRow) {
    const auto fileName = chooseDownload(selectedRow);
    if (!fileName)
        return std::nullopt;
    // The download's result stands for `connected` in the last step.
    return playDownloaded(*fileName, fetchPitcher(*fileName));
}

std::optional<std::string> PitcherListFlow::chooseDownload(int selectedRow) {
    // selectedRow counts the two heading rows of rows_: row 2 is entry 0, while -1 or a heading
    // row is refused.
    const int entry = selectedRow - kListHeadingRows;
    if (selectedRow < 0 || entry < 0 || entry >= static_cast<int>(entries_.size())) {
        prompter_.ask({"ピッチャー選択エラー", "対決するピッチャーを選択してください",
                       core::MessageIcon::Error, core::MessageButtons::Ok, true});
        return std::nullopt;
    }
    // The name comes from the server: it must name a file in the program folder and nothing else.
    const std::string fileName = trimBlanks(entries_[entry].fileName);
    // The check runs on the trimmed name, which is also the name downloaded and shown in the
    // refusal.
    if (!IsSafeLocalFileName(fileName)) {
        prompter_.ask(
            {"ピッチャー選択エラー",
             "このピッチャーはダウンロードできません\n（ファイル名が正しくありません：" + fileName + "）",
             core::MessageIcon::Error, core::MessageButtons::Ok, true});
        return std::nullopt;
    }
    return fileName;
}

// Downloads at most kPitcherDownloadMaxBytes, under the same name in the program folder.
bool PitcherListFlow::fetchPitcher(const std::string& fileName) {
    // A file of that name already in the folder is kept, never replaced: it is the copy saved
    // by an earlier download (or the player's own file, which a server must not overwrite).
    return transfer_.FtpDownloadUpTo(std::string(kRemotePitcherFolder) + fileName,
                                     core::ProgramFile(folder_, fileName), kPitcherDownloadMaxBytes);
}

std::optional<LoadedPitcher> PitcherListFlow::playDownloaded(const std::string& fileName, bool connected) {
    const std::string local = core::ProgramFile(folder_, fileName);
    // Even when a copy from an earlier download exists, a failed transfer ends here with the
    // connection message.
    if (!connected || !existsAndNotEmpty(local)) {
        prompter_.ask(ConnectionFailedMessage());
        return std::nullopt;
    }
    // No author check here: the file must only have the record size and playable tables.
    PitcherFileRead read = ReadPlayablePitcherFile(local);
    if (!read.record) {
        prompter_.ask(
            {kPitcherFileErrorTitle, read.problem, core::MessageIcon::Error, core::MessageButtons::Ok});
        return std::nullopt;
    }
    // The path is the local copy in the program folder.
    return LoadedPitcher{local, *read.record};
}

}  // namespace zephron::pitchers
