// お知らせ (frmInfomation): the three advertisement slots fetched from the game's FTP server at
// start-up, and the empty marker files that count its views and the clicks on its pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "internet/model/file_transfer.h"

namespace zephron::internet {

constexpr int kNoticeSlots = 3;
// The most of each notice picture that is downloaded: a banner is a few kilobytes; a bigger
// file is cut and nothing of it kept.
constexpr std::uint64_t kNoticePictureMaxBytes = 2 * 1024 * 1024;
constexpr const char* kDefaultNoticeText = "広告募集中！ここにコメントも入れることが出来ます";
constexpr const char* kAdvertisingPagePath = "zephron/koukoku.html";

struct NoticesContent {
    std::array<std::string, kNoticeSlots> texts;      // UTF-8
    std::array<std::string, kNoticeSlots> addresses;  // as served; empty: none
    // The downloaded picture of each slot; nullopt keeps the built-in picture.
    std::array<std::optional<std::string>, kNoticeSlots> pictures;
    bool connected = false;
};

// The environment variable that switches the panel off in an installation (or an automated
// run) whatever the settings say: "off" or "0".
constexpr const char* kNoticesVariable = "ZEPHRON_NOTICES";
bool NoticesSwitchedOff(const char* variableValue);

// A marker's number: below one million.
int DrawMarkerNumber(core::RandomSource& random);
// "/kougif/count/<n>.dat" and "/kougif/count0<slot>/<n>.dat" (slot 1-3).
std::string ViewMarkerPath(int number);
std::string ClickMarkerPath(int slot, int number);

// The first `count` items of a text in the comma-separated input format (Shift-JIS bytes): an
// item ends at a comma or a line end, and may be quoted. Returned as UTF-8.
std::vector<std::string> ReadInputItems(const std::string& sjisText, std::size_t count);

// Loads the panel: the view marker, then the five files in order, each only while every
// connection so far was made. Blocking; `viewMarker` is drawn by the caller.
NoticesContent LoadNotices(FileTransfer& transfer, const std::string& programFolder, int viewMarker);

// The empty marker file "0.dat" in the program folder (created when missing).
std::string MarkerFile(const std::string& programFolder);

// A click on picture `slot` (1-3): leaves its marker. Blocking.
bool UploadClickMarker(FileTransfer& transfer, const std::string& programFolder, int slot, int marker);

}  // namespace zephron::internet
