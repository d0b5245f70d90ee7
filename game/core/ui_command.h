// What the engine asks the windows for: the window's own actions, and the letter keys that open
// a window of some part of the program (the part that registers the key answers it). The engine
// decides in which modes a key counts; it never knows which window the key opens.
#pragma once

namespace zephron::core {

enum class UiCommand {
    Panic,
    CommentToggled,  // K: the comment setting changed and wants storing
    Memo,            // M
    Training,        // T
    KeyE,
    KeyF,
    KeyH,
    KeyL,
    KeyO,
    KeyP,
    KeyR,
    KeyS,
    KeyV,
};

}  // namespace zephron::core
