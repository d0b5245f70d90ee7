// One running game per program folder: a lock file that a second start finds taken.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

#include "startup_rules.h"

namespace zephron::ui {

class LockFileInstanceGuard final : public InstanceGuard {
  public:
    // The lock is "zephron.lock" in `folder`, or in the per-user runtime folder when `folder`
    // cannot hold it. A lock left by a crashed run is taken over.
    explicit LockFileInstanceGuard(const QString& folder);
    bool acquire() override;

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace zephron::ui
