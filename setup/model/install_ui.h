// What the install run needs from its windows: message boxes (answered later, without a
// nested event loop), the progress window and the failure view of the main window.
#pragma once

#include <functional>
#include <string>

namespace zephron::setup {

// DeleteOrKeep: the shared-file question, "はい(&Y)", "いいえ(&N)", "すべて削除(&D)", "すべて保存(&A)".
enum class Buttons { Ok, OkCancel, YesNo, DeleteOrKeep };
enum class Icon { Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No, DeleteAll, KeepAll };

struct Message {
    std::string title;
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::Information;
};

enum class RunOutcome { Completed, Stopped, Aborted };

class InstallUi {
  public:
    virtual ~InstallUi() = default;
    // Shows a message box; `answered` is called once with the button pressed (it may be called
    // before Ask returns). Yes/No boxes preselect No.
    virtual void Ask(const Message& message, std::function<void(Answer)> answered) = 0;

    virtual void SetMainWindowVisible(bool visible) = 0;
    virtual void SetStatusWindowVisible(bool visible) = 0;
    virtual void SetStatusMessage(const std::string& text) = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    virtual void SetProgress(int percent, const std::string& text) = 0;
    virtual void SetAbortEnabled(bool enabled) = 0;
    // The main window's read-me view with the failure text and "続行(&C)"; `continued` runs when
    // that button is pressed.
    virtual void ShowFailureDetails(const std::string& title, const std::string& text,
                                    std::function<void()> continued) = 0;
    // The run is over: the background window is enabled again, the progress and main windows close.
    virtual void RunEnded(RunOutcome outcome) = 0;
};

}  // namespace zephron::setup
