// One running game per program folder: a lock file that a second start finds taken.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "core/startup_rules.h"

namespace zephron::app {

class LockFileInstanceGuard final : public core::InstanceGuard {
  public:
    // The lock is "zephron.lock" in the hidden lock folder ".zephron-locks" of `folder`, or in
    // the per-user runtime folder when `folder` cannot hold it. A lock left by a crashed run is taken over.
    explicit LockFileInstanceGuard(const QString& folder);
    bool acquire() override;
    std::string failureReason() const override { return reason_; }

  private:
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::string reason_;
};

// The notice shown once at start-up when the data folder cannot be written: settings, players
// and records of this run will not be kept. Nothing when the folder is writable.
std::optional<core::Message> ReadOnlyFolderNotice(const QString& folder);

}  // namespace zephron::app
