// Transfers run away from the window thread so that the windows keep painting and answering
// while a slow server is waited for; what follows a transfer runs back on the window thread.
#pragma once

#include <QObject>
#include <functional>

namespace zephron::kit {

// Runs `work`, then `done`. `done` is dropped when the runner's context object is gone by then.
using WorkRunner = std::function<void(std::function<void()> work, std::function<void()> done)>;

// `work` on a thread of its own, `done` on `context`'s thread once it has ended.
WorkRunner OffWindowThread(QObject* context);
// Both at once, in turn, on the caller's thread (the window tests).
WorkRunner AtOnce();

}  // namespace zephron::kit
