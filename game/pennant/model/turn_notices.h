// The messages a pennant match says as a game ends ("…さんの番です", "…さんの勝ちです",
// "第N試合終了"), kept back while the game's end is being handled and said once the windows show
// the finished game. Questions are never kept back: their answer is needed at once.
#pragma once

#include <vector>

#include "core/ports.h"

namespace zephron::pennant {

class TurnNotices final : public core::Prompter {
  public:
    explicit TurnNotices(core::Prompter& shown) : shown_(shown) {}

    core::MessageAnswer ask(const core::Message& message) override;

    // From now on, plain notices wait.
    void hold() { held_ = true; }
    // The waiting notices are said, in the order they came; later ones are said at once.
    void release();
    bool waiting() const { return !waiting_.empty(); }

  private:
    core::Prompter& shown_;
    bool held_ = false;
    std::vector<core::Message> waiting_;
};

}  // namespace zephron::pennant
