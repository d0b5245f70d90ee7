/*
 * Fills the three-slot notice panel from the FTP server. LoadNotices clears the local copies and
 * uploads the empty marker file under a drawn number to record a view. It then downloads the
 * pictures, url.txt and kou.txt, each only while every call so far connected, and parses both text
 * files into addresses and texts. A click uploads the same marker under its slot's folder. Local
 * names and remote paths share one order (pictures, url.txt, kou.txt), which the index loops rely
 * on.
 */
#include "internet/model/notices.h"

#include <filesystem>
#include <string_view>

#include "core/binary_io.h"
#include "core/program_folder.h"
#include "core/sjis.h"

namespace zephron::internet {
namespace {

constexpr const char* kPictureFiles[kNoticeSlots] = {"1.gif", "2.gif", "3.gif"};
constexpr const char* kAddressFile = "url.txt";
constexpr const char* kTextFile = "kou.txt";
// Bounds both the download of each text file and the read of it.
constexpr std::size_t kTextFileLimit = 64 * 1024;  // three short items; more is not read

std::string trimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

void removeFile(const std::string& path) {
    // A failure, such as there being no file, is ignored.
    std::error_code ignored;
    std::filesystem::remove(core::pathFromUtf8(path), ignored);
}

// The items of a downloaded text file, or nullopt when it did not arrive.
std::optional<std::vector<std::string>> itemsOf(const std::string& path) {
    core::Bytes bytes;
    if (!core::readFile(path, bytes, kTextFileLimit))
        return std::nullopt;
    return ReadInputItems(std::string(bytes.begin(), bytes.end()), kNoticeSlots);
}

}  // namespace

bool NoticesSwitchedOff(const char* value) {
    // An unset variable (null) never switches off; only exactly "off" or "0" do, so "OFF" does
    // not.
    return value != nullptr && (std::string_view(value) == "off" || std::string_view(value) == "0");
}

int DrawMarkerNumber(core::RandomSource& random) {
    return core::RandomInt(random, 1000000);
}

std::string ViewMarkerPath(int number) {
    return "/kougif/count/" + std::to_string(number) + ".dat";
}

// Example: slot 2, number 42 gives "/kougif/count02/42.dat".
std::string ClickMarkerPath(int slot, int number) {
    return "/kougif/count0" + std::to_string(slot) + "/" + std::to_string(number) + ".dat";
}

std::vector<std::string> ReadInputItems(const std::string& text, std::size_t count) {
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    // Stops after `count` items; the rest of the text is not read.
    while (i < n && items.size() < count) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        // This also consumes the line end that closed the previous item, so "a,\nb" gives two
        // items, not an empty third; but "a,,b" gives "a", "" and "b".
        if (i < n && isLineEnd(text[i])) {  // a blank line holds no item
            ++i;
            continue;
        }
        std::string item;
        if (i < n && text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            // Quoted text is kept untrimmed, and an unclosed quote runs to the end of the text.
            // Text after the closing quote, up to the comma or line end, is dropped: ` "x" y,z`
            // gives "x" and "z".
            item = text.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
            i = close == std::string::npos ? n : close + 1;
            while (i < n && text[i] != ',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const std::size_t start = i;
            while (i < n && text[i] != ',' && !isLineEnd(text[i]))
                ++i;
            item = trimBlanks(text.substr(start, i - start));
        }
        if (i < n && text[i] == ',')
            ++i;
        items.push_back(core::sjis::toUtf8(item));
    }
    return items;
}

std::string MarkerFile(const std::string& programFolder) {
    const std::string path = core::ProgramFile(programFolder, "0.dat");
    // Created empty once; its bytes are what every marker upload sends.
    if (!core::fileExists(path))
        core::writeFileAtomically(path, {});
    return path;
}

NoticesContent LoadNotices(FileTransfer& transfer, const std::string& folder, int viewMarker) {
    NoticesContent content;
    const std::string marker = MarkerFile(folder);
    std::vector<std::string> local;
    for (const char* name : kPictureFiles)
        local.push_back(core::ProgramFile(folder, name));
    local.push_back(core::ProgramFile(folder, kAddressFile));
    local.push_back(core::ProgramFile(folder, kTextFile));
    // Cleared first because a download leaves an existing local file alone; so afterwards any
    // picture that exists came from this run.
    for (const std::string& path : local)
        removeFile(path);

    bool connected = transfer.FtpUpload(ViewMarkerPath(viewMarker), marker);
    const char* remote[] = {"/kougif/1.gif", "/kougif/2.gif", "/kougif/3.gif", "/kougif/url.txt",
                            "/kougif/kou.txt"};
    // k 0-2 are the pictures, bounded by kNoticePictureMaxBytes; k 3 is url.txt. The loop ends at
    // the first call that does not connect.
    for (int k = 0; k < 4 && connected; ++k)
        connected = transfer.FtpDownloadUpTo(remote[k], local[k],
                                             k < kNoticeSlots ? kNoticePictureMaxBytes : kTextFileLimit);
    if (connected) {
        if (const auto items = itemsOf(local[3])) {
            for (std::size_t k = 0; k < items->size(); ++k)
                content.addresses[k] = (*items)[k];
        }
        if (transfer.FtpDownloadUpTo(remote[4], local[4], kTextFileLimit)) {
            if (const auto items = itemsOf(local[4])) {
                for (std::size_t k = 0; k < items->size(); ++k)
                    content.texts[k] = (*items)[k];
            }
        } else {
            // Default texts only when kou.txt did not connect; a kou.txt that connected but holds
            // fewer than three items leaves the rest empty.
            content.texts.fill(kDefaultNoticeText);
        }
        for (int k = 0; k < kNoticeSlots; ++k) {
            if (core::fileExists(local[k]))
                content.pictures[k] = local[k];
        }
    } else {
        content.texts.fill(kDefaultNoticeText);
    }
    content.connected = connected;
    return content;
}

bool UploadClickMarker(FileTransfer& transfer, const std::string& folder, int slot, int marker) {
    return transfer.FtpUpload(ClickMarkerPath(slot, marker), MarkerFile(folder));
}

}  // namespace zephron::internet
