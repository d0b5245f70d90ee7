/*
 * Carries one replay through an internet ranking submission. prepare checks the replay's stamp
 * against the current user ID and that the ID may be sent, draws a serial and writes the two
 * upload files. UploadSubmission sends them, and finish opens the intake page named by the same
 * user ID, level and serial. Each refusal or failure reaches the player through the Prompter. The
 * flow keeps references to the prompter, browser opener and random source, which must outlive it.
 */
#include "internet/model/net_ranking_flow.h"

#include "core/program_folder.h"
#include "core/sjis.h"
#include "core/user_stamp.h"
#include "internet/model/net_ranking_files.h"
#include "internet/model/user_id.h"
#include "internet/model/web_settings.h"

namespace zephron::internet {
namespace {

std::string trimmedName(const std::string& sjisName) {
    // Converted from Shift-JIS first, so the trim works on UTF-8 and removes only ASCII spaces.
    const std::string utf8 = core::sjis::toUtf8(sjisName);
    const auto first = utf8.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return utf8.substr(first, utf8.find_last_not_of(' ') - first + 1);
}

}  // namespace

core::Message StampMismatchMessage() {
    core::Message m{
        "このデータは応募出来ません",
        "データのユーザＩＤと現在のユーザＩＤが違うため\nインターネットランキングに応募出来ません",
        core::MessageIcon::Error, core::MessageButtons::Ok};
    m.systemModal = true;
    return m;
}

core::Message ConnectionErrorMessage() {
    core::Message m{"接続エラー",
                    "インターネット接続に失敗しました\n再度ランキング応募を行ってみて下さい\n"
                    "何度も続くようであれば、接続環境をお確かめください",
                    core::MessageIcon::Error, core::MessageButtons::Ok};
    m.systemModal = true;
    return m;
}

core::Message SubmittedMessage() {
    return {"ランキングに応募しました", "ランキングに応募しました\n結果はブラウザをご覧下さい",
            core::MessageIcon::Information, core::MessageButtons::Ok};
}

bool UploadSubmission(FileTransfer& transfer, const Submission& s) {
    // When the replay's upload does not connect, the summary is not attempted.
    if (!transfer.FtpUpload(RemoteReplayPath(s.userId, s.levelText, s.serial), s.replayFile))
        return false;
    return transfer.FtpUpload(RemoteSummaryPath(s.userId, s.levelText, s.serial), s.summaryFile);
}

NetRankingFlow::NetRankingFlow(const core::ReplayRecord& replay, std::string userId,
                               std::string programFolder, std::string webBase, core::Prompter& prompter,
                               BrowserOpener& browser, core::RandomSource& random)
    : replay_(replay),
      userId_(std::move(userId)),
      folder_(std::move(programFolder)),
      webBase_(std::move(webBase)),
      prompter_(prompter),
      browser_(browser),
      random_(random) {}

std::string NetRankingFlow::userIdCaption() const {
    return "ユーザＩＤ：" + userId_;
}

std::string NetRankingFlow::levelCaption() const {
    return "レベル" + LevelText(replay_.levelCode);
}

std::string NetRankingFlow::scoreCaption() const {
    return "得点 " + std::to_string(replay_.finalScore) + "点";
}

std::string NetRankingFlow::presetName() const {
    return SummaryField(trimmedName(replay_.playerName));
}

void NetRankingFlow::viewRanking() {
    OpenWebPage(browser_, WebAddress(webBase_, RankingPagePath(replay_.levelCode)));
}

std::optional<Submission> NetRankingFlow::prepare(const std::string& name, const std::string& memo) {
    // The recomputed stamp must equal the one stored in the replay; otherwise nothing is written
    // or sent.
    if (core::UserStamp(userId_, replay_.finalScore, replay_.gameDate) != replay_.authorStamp) {
        prompter_.ask(StampMismatchMessage());
        return std::nullopt;
    }
    // The ID names files on the server: one edited by hand into the settings file is not sent.
    if (!IsSendableUserId(userId_)) {
        prompter_.ask(WrongUserIdMessage());
        return std::nullopt;
    }
    Submission s;
    s.userId = userId_;
    s.levelText = LevelText(replay_.levelCode);
    // A new serial on every prepare, so each attempt names fresh files on the server.
    s.serial = DrawSubmissionNumber(random_);
    s.replayFile = core::ProgramFile(folder_, kReplayUploadFile);
    s.summaryFile = core::ProgramFile(folder_, kSummaryUploadFile);
    const SummaryLine line{s.userId, s.levelText, replay_.finalScore, s.serial, name, memo, replay_.gameDate};
    // The replay is written first. If its write fails, the summary is not written. If only the
    // summary fails, tmp.rpy stays written. Either way the same message is shown.
    if (!core::writeFileAtomically(s.replayFile, ReplayUploadBytes(replay_)) ||
        !core::writeFileAtomically(s.summaryFile, SummaryFileBytes(line))) {
        prompter_.ask({"このデータは応募出来ません", "応募するファイルを作れませんでした",
                       core::MessageIcon::Error, core::MessageButtons::Ok});
        return std::nullopt;
    }
    return s;
}

void NetRankingFlow::finish(const Submission& s, bool connected) {
    if (!connected) {
        prompter_.ask(ConnectionErrorMessage());
        return;
    }
    // The intake address carries the same user ID, level and serial that named the uploaded files.
    OpenWebPage(browser_, WebAddress(webBase_, IntakePath(s.userId, s.levelText, s.serial)));
    prompter_.ask(SubmittedMessage());
}

bool NetRankingFlow::submit(FileTransfer& transfer, const std::string& name, const std::string& memo) {
    const auto submission = prepare(name, memo);
    if (!submission)
        return false;
    // True even when the upload failed, since finish has already shown the connection error and
    // the window closes; false only when prepare refused.
    finish(*submission, UploadSubmission(transfer, *submission));
    return true;
}

}  // namespace zephron::internet
