// The merge dialog (frmFileMarge) without its window, for ranking files or finished pennant files:
// its captions, the base file, the list of files to merge, and the checks and question of ＯＫ.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "core/settings_store.h"
#include "players/model/file_set_model.h"

namespace zephron::players {

enum class MergeKind { Ranking, Pennant };

// The pennant merge belongs to the pennant files; it reports its own errors and returns true
// when the base was written.
using PennantMerge = std::function<bool(const std::string& basePath, const std::vector<std::string>& files,
                                        core::Prompter& prompter)>;

class FileMergeModel {
  public:
    FileMergeModel(MergeKind kind, core::Settings& settings, core::Prompter& prompter,
                   PennantMerge pennantMerge = {});

    MergeKind kind() const { return kind_; }
    std::string windowTitle() const;
    std::string baseLabel() const;  // lblMoto
    std::string listLabel() const;  // lblMarge
    int helpTopic() const;

    // The open dialogs of "選択" (the base file) and "追加" (a file to merge).
    FileDialogRequest baseDialog() const;
    FileDialogRequest addDialog() const;

    const std::string& basePath() const { return base_; }
    void setBase(const std::string& path) { base_ = path; }

    const std::vector<std::string>& files() const { return files_; }
    // 追加: a path already listed is refused with a message; false then.
    bool add(const std::string& path);
    // A click on a list entry; 削除 works from the first click until the list is empty again.
    void select(int position);
    std::optional<int> selection() const { return selection_; }
    bool deleteEnabled() const { return deleteEnabled_; }
    void removeSelected();

    // ＯＫ: the checks, the question and the merge. True when the dialog closes.
    bool ok();

  private:
    FileDialogRequest dialog(const char* title) const;
    bool merge();

    MergeKind kind_;
    core::Settings& settings_;
    core::Prompter& prompter_;
    PennantMerge pennantMerge_;
    std::string base_;
    std::vector<std::string> files_;
    std::optional<int> selection_;
    bool deleteEnabled_ = false;
};

}  // namespace zephron::players
