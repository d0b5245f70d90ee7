// オリジナルピッチャー一覧: the list is downloaded when the window loads, and a chosen entry's
// pitcher file is downloaded into the program folder and played.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "internet/model/file_transfer.h"
#include "pitchers/model/pitcher_list.h"
#include "pitchers/model/pitcher_record.h"

namespace zephron::pitchers {

struct LoadedPitcher {
    std::string path;
    PitcherRecord record;
};

// The message of a failed connection (and of an empty list).
core::Message ConnectionFailedMessage();

class PitcherListFlow {
  public:
    PitcherListFlow(internet::FileTransfer& transfer, core::Prompter& prompter, std::string programFolder);

    // The window loads: "op.dat" is fetched afresh and read. False when the connection failed
    // or the list came back empty (the message was shown; the list stays empty).
    bool load() { return showList(fetchList()); }
    // The two steps of load, for a window that waits for the server away from its own thread.
    // fetchList only transfers the file (it reads nothing the other calls change, so it may run
    // on another thread while no other call is made); it tells whether the server answered.
    bool fetchList();
    bool showList(bool connected);
    const std::vector<std::string>& rows() const { return rows_; }
    const std::vector<PitcherListEntry>& entries() const { return entries_; }

    // ダウンロードして対決 with the selected row (-1: none): the pitcher to play, or nullopt
    // after a message (the window stays open).
    std::optional<LoadedPitcher> downloadAndPlay(int selectedRow);
    // Its three steps: the file name of the chosen entry (nullopt after a message), the
    // transfer of that file (as fetchList, safe on another thread), and the pitcher it holds.
    std::optional<std::string> chooseDownload(int selectedRow);
    bool fetchPitcher(const std::string& fileName);
    std::optional<LoadedPitcher> playDownloaded(const std::string& fileName, bool connected);

  private:
    internet::FileTransfer& transfer_;
    core::Prompter& prompter_;
    std::string folder_;
    std::vector<PitcherListEntry> entries_;
    std::vector<std::string> rows_;
};

}  // namespace zephron::pitchers
