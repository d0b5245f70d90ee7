/*
 * Decides how the program starts and stops. A ranking or replay file at the end of the command
 * line hands over to an outside tool; otherwise a single-instance guard is taken and the settings
 * are read. CompleteStartUp and ShutDown each store one record, the version and the player code
 * respectively. CurrentVersionText takes the version from the program title.
 */
#include "core/startup_rules.h"

#include <cctype>
#include <string_view>

#include "core/game_engine.h"
#include "core/program_folder.h"

namespace zephron::core {
namespace {

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size())
        return false;
    const std::string_view tail = s.substr(s.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const auto a = static_cast<unsigned char>(tail[i]);
        const auto b = static_cast<unsigned char>(suffix[i]);
        // Casting to unsigned char first keeps std::toupper defined for bytes above 0x7F.
        if (std::toupper(a) != std::toupper(b))
            return false;
    }
    return true;
}

}  // namespace

std::optional<HandOver> DecideHandOver(const std::vector<std::string>& arguments,
                                       const std::string& programFolder) {
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        const std::string_view t = trimmed(argument);
        if (!t.empty())
            files.emplace_back(t);
    }
    // Arguments that are all blanks count as none, so there is no hand-over.
    if (files.empty())
        return std::nullopt;
    // The arguments are joined by blanks, so the line ends as its last argument does.
    const std::string_view last = files.back();
    const char* tool = nullptr;
    // Only the last argument decides. With arguments "a.rnk" and "b.rpy", both files go to the
    // replay tool.
    if (endsWithNoCase(last, ".RNK") || endsWithNoCase(last, ".RK2"))
        tool = kRankingToolName;
    else if (endsWithNoCase(last, ".RPY"))
        tool = kReplayToolName;
    if (tool == nullptr)
        return std::nullopt;
    HandOver handOver;
    handOver.tool = tool;
    handOver.program = ProgramFile(programFolder, tool);
    handOver.arguments.push_back("--");
    handOver.arguments.insert(handOver.arguments.end(), files.begin(), files.end());
    return handOver;
}

Message AlreadyRunningMessage() {
    return {kProgramName, kAlreadyRunningText, MessageIcon::Error, MessageButtons::Ok};
}

Message LockFailedMessage(const std::string& reason) {
    return {kProgramName, "ゲームを起動できません。\n" + reason, MessageIcon::Error, MessageButtons::Ok};
}

StartUpResult StartUp(const std::vector<std::string>& arguments, Settings& settings, InstanceGuard& guard,
                      Prompter& prompter) {
    StartUpResult result;
    if (auto handOver = DecideHandOver(arguments, settings.programFolder())) {
        result.outcome = StartUpOutcome::HandOver;
        result.handOver = std::move(handOver);
        return result;
    }
    // The hand-over is decided before the guard is taken, so a tool can still be started while a
    // game runs.
    if (!guard.acquire()) {
        const std::string reason = guard.failureReason();
        prompter.ask(reason.empty() ? AlreadyRunningMessage() : LockFailedMessage(reason));
        // An empty reason means another game holds the lock. Any text means the lock itself could
        // not be made, and the message shows that text.
        result.outcome = reason.empty() ? StartUpOutcome::AlreadyRunning : StartUpOutcome::LockFailed;
        return result;
    }
    result.outcome = StartUpOutcome::Run;
    // The settings are read only after the guard is held, so a refused second start neither reads
    // nor writes the settings file.
    result.settings = settings.read();
    return result;
}

bool CompleteStartUp(Settings& settings) {
    return settings.write(setting::Version, settings.versionText());
}

bool ShutDown(Settings& settings, int currentPlayerCode) {
    return settings.writeNumber(setting::PlayerCode, currentPlayerCode);
}

std::string CurrentVersionText() {
    // The title is "ザルバト Ver" followed by the version text.
    const std::string title = ProgramTitle();
    const std::string prefix = std::string(kProgramName) + " Ver";
    // A title without the prefix is returned whole as the version text.
    return title.starts_with(prefix) ? title.substr(prefix.size()) : title;
}

}  // namespace zephron::core
