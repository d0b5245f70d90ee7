#include "pennant/model/turn_notices.h"

#include <utility>

namespace zephron::pennant {

core::MessageAnswer TurnNotices::ask(const core::Message& message) {
    if (held_ && message.buttons == core::MessageButtons::Ok) {
        waiting_.push_back(message);
        return core::MessageAnswer::Ok;
    }
    return shown_.ask(message);
}

void TurnNotices::release() {
    held_ = false;
    // A notice said may lead to more (its box runs the event loop): those are said at once.
    std::vector<core::Message> waiting = std::exchange(waiting_, {});
    for (const core::Message& m : waiting)
        shown_.ask(m);
}

}  // namespace zephron::pennant
