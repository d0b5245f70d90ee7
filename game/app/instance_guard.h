// One running game per program folder: a lock file that a second start finds taken.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

#include "core/startup_rules.h"

namespace zephron::app {

class LockFileInstanceGuard final : public core::InstanceGuard {
  public:
    // The lock is "zephron.lock" in `folder`, or in the per-user runtime folder when `folder`
    // cannot hold it. A lock left by a crashed run is taken over.
    explicit LockFileInstanceGuard(const QString& folder);
    bool acquire() override;

  private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace zephron::app
