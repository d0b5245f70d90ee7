// インターネットランキングに応募する: the steps behind frmNetRanking for the current replay.
//
// A submission runs in three steps so that the window can move the files off its own thread:
// prepare() checks and writes the two files, Upload() sends them (blocking), finish() opens the
// intake page and tells the player. submit() runs all three in turn.
#pragma once

#include <optional>
#include <string>

#include "core/ports.h"
#include "core/random_source.h"
#include "core/replay_record.h"
#include "internet/model/browser_opener.h"
#include "internet/model/file_transfer.h"

namespace zephron::internet {

struct Submission {
    std::string userId;
    std::string levelText;
    int serial = 0;
    std::string replayFile;   // local "tmp.rpy"
    std::string summaryFile;  // local "tmp.dat"
};

core::Message StampMismatchMessage();
core::Message ConnectionErrorMessage();
core::Message SubmittedMessage();

// Sends "tmp.rpy", then (only if that connected) "tmp.dat". True when both connected.
bool UploadSubmission(FileTransfer& transfer, const Submission& submission);

class NetRankingFlow {
  public:
    // `replay` is copied: the window reads the current replay once, when it opens.
    NetRankingFlow(const core::ReplayRecord& replay, std::string userId, std::string programFolder,
                   std::string webBase, core::Prompter& prompter, BrowserOpener& browser,
                   core::RandomSource& random);

    // The window's labels and the name box's first text.
    std::string userIdCaption() const;  // "ユーザＩＤ：VIS000"
    std::string levelCaption() const;   // "レベル10"
    std::string scoreCaption() const;   // "得点 123点"
    std::string presetName() const;     // the replay's player name, trimmed, fit for the line

    // 現在のランキングを見る: the level's ranking page.
    void viewRanking();

    // ランキングに応募, first step: nullopt after a message when the replay cannot be sent (the
    // window stays open); otherwise the files are written and the submission is ready to upload.
    std::optional<Submission> prepare(const std::string& name, const std::string& memo);
    // Last step, with what UploadSubmission() said: the browser and the closing message.
    void finish(const Submission& submission, bool connected);
    // All steps in turn; true when the window closes.
    bool submit(FileTransfer& transfer, const std::string& name, const std::string& memo);

  private:
    core::ReplayRecord replay_;
    std::string userId_;
    std::string folder_;
    std::string webBase_;
    core::Prompter& prompter_;
    BrowserOpener& browser_;
    core::RandomSource& random_;
};

}  // namespace zephron::internet
