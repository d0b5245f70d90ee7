/*
 * Runs setup without windows. UnattendedDriver stands in for the dialogs: it answers each question
 * by fixed rules, prints every message and progress step, and runs the install or uninstall steps
 * from its own queue. Run checks the options, opens the log and starts the session, then calls
 * Install or Uninstall; each starts a run and drains the queue with RunSteps. The run reports back
 * through Ask, SetProgress, ShowFailureDetails, RunEnded and After, and the flags set there decide
 * the exit code in ExitCodeFor. Once the session has started, the work folders are removed on
 * every path.
 */
#include "setup/console/unattended_driver.h"

#include <utility>

#include "setup/model/install_run.h"
#include "setup/model/main_pages.h"
#include "setup/model/uninstall_run.h"

namespace zephron::setup {
namespace {

// The label printed after a question, naming the button that the answer stands for.
const char* AnswerLabel(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "OK";
        case Answer::Cancel:
            return "キャンセル";
        case Answer::Yes:
            return "はい";
        case Answer::No:
            return "いいえ";
        case Answer::DeleteAll:
            return "すべて削除";
        case Answer::KeepAll:
            return "すべて保存";
    }
    return "";
}

// The answer that declines: what ends the run when a question has no safe answer.
Answer Declining(Buttons buttons) {
    // YesNo and DeleteOrKeep both fall through to No.
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
        case Buttons::DeleteOrKeep:
            break;
    }
    return Answer::No;
}

}  // namespace

std::optional<Answer> UnattendedAnswer(const Message& message, bool repeated) {
    // A message with only an OK button is a notice, and OK is its only answer.
    if (message.buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    // Too little room, or a disk that is not there: only a person can mend that.
    if (message.title == "空き容量不足") {
        return std::nullopt;
    }
    if (message.title == "ディスク交換") {
        // Every disk's files may already lie in the one folder: looked for once, then given up.
        return repeated ? std::nullopt : std::optional<Answer>(Answer::Ok);
    }
    // What the script and the command line asked for: the install folder, the associations,
    // and the failure details (which are printed).
    if (message.title == "フォルダ作成" || message.title == "関連付けの確認" || message.title == "警告") {
        return Answer::Yes;
    }
    // Everything else asks whether to overwrite or delete something: kept, as the boxes'
    // preselected answer keeps it.
    return Declining(message.buttons);
}

int RunUnattendedSetup(Host& host, std::string sourceFolder, UnattendedOptions options,
                       const std::function<bool()>& acquireSingleInstance, std::ostream& out) {
    // A usage error skips the single-instance lock, so the error is still printed while another
    // setup is running.
    if (options.error.empty() && !acquireSingleInstance()) {
        out << "別のセットアッププログラムが実行中のため，終了します．" << std::endl;
        return kExitCancelled;
    }
    UnattendedDriver driver(host, std::move(sourceFolder), std::move(options), out);
    return driver.Run();
}

UnattendedDriver::UnattendedDriver(Host& host, std::string sourceFolder, UnattendedOptions options,
                                   std::ostream& out)
    : host_(host),
      session_(host, std::move(sourceFolder), options.arguments),
      options_(std::move(options)),
      out_(out) {}

// Each line is flushed to the console and to the log at once, so both hold everything printed
// before an abrupt end.
void UnattendedDriver::Print(const std::string& text) {
    out_ << text << '\n';
    out_.flush();
    if (log_.is_open()) {
        log_ << text << '\n';
        log_.flush();
    }
}

int UnattendedDriver::Run() {
    if (!options_.error.empty()) {
        Print(options_.error);
        return kExitUsage;
    }
    if (!options_.logFile.empty()) {
        // Truncating means a rerun with the same log file starts it empty.
        log_.open(options_.logFile, std::ios::out | std::ios::trunc);
        if (!log_.is_open()) {
            Print("ログファイル " + options_.logFile + " を作成できません．");
            return kExitUsage;
        }
    }
    session_.Start();
    // Even a fatal start still removes the work folders the session made.
    if (session_.Fatal()) {
        Print(session_.FatalMessage());
        session_.RemoveWorkFolders();
        return kExitFailure;
    }
    Print("＝＝ " + session_.Title() + " ＝＝");
    const int code = session_.Mode() == SetupMode::Setup ? Install() : Uninstall();
    session_.RemoveWorkFolders();
    return code;
}

int UnattendedDriver::Install() {
    RunOptions options;
    options.folderText = session_.ProposedFolder();
    // A folder given on the command line is refused when the script disables options, rather than
    // silently ignored.
    if (options_.folder) {
        if (!session_.OptionsEnabled()) {
            Print("このセットアップでは，セットアップフォルダを変更できません．");
            return kExitUsage;
        }
        options.folderText = *options_.folder;
    }
    const std::string licence = session_.Script().Get("EULA", "File");
    if (!licence.empty() && host_.FileExists(session_.SourceFolder() + licence)) {
        Print("使用許諾契約書: " + session_.SourceFolder() + licence +
              "（自動セットアップは，この契約書に同意したものとして続行します．）");
    }
    Print("セットアップフォルダ: " + options.folderText);
    InstallRun run(host_, *this, *this, session_, options);
    run.Start();
    // RunSteps drains whatever the run queued through After, so the run has ended or stopped by
    // the time it returns.
    RunSteps();
    if (run.RestartNeeded()) {
        if (run.FilesLocked()) {
            Print(
                "ファイルのコピー時に，いくつかのファイルがロックされていました．\n"
                "これらのファイルは，Windowsの再起動時に更新されます．");
        }
        Print("Windowsを再起動すると，セットアップは完了します．");
    }
    return ExitCodeFor(run.Failures());
}

int UnattendedDriver::Uninstall() {
    const UninstallChoice choice =
        ParseUninstallOption(session_.Script().Get("UnSetupOption", "CheckBox", "0,0,0,0"));
    UninstallOptions options;
    options.folderText = session_.ProposedFolder();
    options.deleteAll = choice.deleteAllMode;
    options.iniFiles = !choice.deleteAllMode && choice.checked.desktop;
    options.gidFiles = !choice.deleteAllMode && choice.checked.startMenu;
    Print("アンセットアップ(アンインストール)フォルダ: " + options.folderText);
    UninstallRun run(host_, *this, *this, session_, options);
    run.Start();
    RunSteps();
    host_.TidyUp();
    return ExitCodeFor(run.Failures());
}

void UnattendedDriver::RunSteps() {
    // now_ jumps to each step's time, so delays the run asks for cost no real waiting.
    while (!steps_.empty()) {
        Step step = steps_.top();
        steps_.pop();
        now_ = step.time;
        step.run();
    }
}

// Cancellation wins over every other outcome, and a run that never reported its end counts as a
// failure.
int UnattendedDriver::ExitCodeFor(int failures) {
    if (cancelled_) {
        return kExitCancelled;
    }
    if (!ended_) {
        Print("処理が途中で止まりました．");
        return kExitFailure;
    }
    // Any warning or error notice turns an otherwise completed run into a failure.
    if (*ended_ != RunOutcome::Completed || failures > 0 || warned_) {
        return kExitFailure;
    }
    return kExitSuccess;
}

void UnattendedDriver::Ask(const Message& message, std::function<void(Answer)> answered) {
    const std::string question = message.title + "\n" + message.text;
    // A question counts as repeated when its title and text match the previous question exactly.
    const std::optional<Answer> safe = UnattendedAnswer(message, question == lastQuestion_);
    lastQuestion_ = question;
    // An unanswerable question still gets the declining answer so the run can wind down, while
    // cancelled_ marks the whole run.
    const Answer answer = safe ? *safe : Declining(message.buttons);
    Print("【" + message.title + "】" + message.text +
          (message.buttons == Buttons::Ok ? "" : std::string(" → ") + AnswerLabel(answer)));
    if (!safe) {
        cancelled_ = true;
        Print("自動セットアップでは答えられない質問のため，中止します．");
    }
    if (message.buttons == Buttons::Ok && (message.icon == Icon::Warning || message.icon == Icon::Error)) {
        warned_ = true;
    }
    answered(answer);
}

void UnattendedDriver::SetStatusMessage(const std::string& text) {
    Print(text);
}

void UnattendedDriver::SetProgress(int percent, const std::string& text) {
    // One line per percent: a long list of files stays a short log.
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        Print("進行状況 " + text);
    }
}

void UnattendedDriver::ShowFailureDetails(const std::string& title, const std::string& text,
                                          std::function<void()> continued) {
    Print("【" + title + "】\n" + text);
    // Queuing the continuation with no delay, rather than calling it here, lets the current step
    // finish first.
    After(0, std::move(continued));
}

void UnattendedDriver::RunEnded(RunOutcome outcome) {
    ended_ = outcome;
}

void UnattendedDriver::After(int milliseconds, std::function<void()> step) {
    // sequence_ gives each queued step a distinct, rising number alongside its time.
    steps_.push({now_ + milliseconds, sequence_++, std::move(step)});
}

}  // namespace zephron::setup
