/*
 * Backs the merge dialog for either ranking or pennant files. The kind chosen at construction
 * picks every caption, dialog text, filter and help topic, and decides where the merge goes. The
 * user sets a base path and builds a list of distinct files with add, select and removeSelected.
 * ok then checks that both are set, asks for confirmation and runs the merge. Ranking merges go to
 * MergeRankingFiles and pennant merges to the injected callback; both get the base path with its
 * outer spaces trimmed and the list in the order it was built.
 */
#include "players/model/file_merge_model.h"

#include <algorithm>

#include "players/model/file_merge.h"
#include "players/model/player_file.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

constexpr char kMergeErrorTitle[] = "マージエラー";

}  // namespace

FileMergeModel::FileMergeModel(MergeKind kind, Settings& settings, Prompter& prompter,
                               PennantMerge pennantMerge)
    : kind_(kind), settings_(settings), prompter_(prompter), pennantMerge_(std::move(pennantMerge)) {}

std::string FileMergeModel::windowTitle() const {
    return kind_ == MergeKind::Ranking ? "ランキングファイルのマージ" : "ペナントデータファイルのマージ";
}

std::string FileMergeModel::baseLabel() const {
    return kind_ == MergeKind::Ranking ? "元になるランキングファイル" : "元になるペナントデータファイル";
}

std::string FileMergeModel::listLabel() const {
    return kind_ == MergeKind::Ranking ? "マージするランキングファイル" : "マージするペナントデータファイル";
}

int FileMergeModel::helpTopic() const {
    return kind_ == MergeKind::Ranking ? 33 : 62;
}

// Both open dialogs share this start and filter. When the stored ranking or pennant path names an
// existing file, the dialog starts at that file; otherwise it starts in the program folder with
// the default name.
FileDialogRequest FileMergeModel::dialog(const char* title) const {
    const bool ranking = kind_ == MergeKind::Ranking;
    FileDialogRequest request =
        ranking ? DialogStartAt(settings_.rankingPath(), settings_.programFolder(), "ZEPHRON.RNK")
                : DialogStartAt(settings_.pennantPath(), settings_.programFolder(), "ZEPHRON.SAV");
    request.title = title;
    request.filter =
        ranking ? "ランキングファイル(*.rnk;*.rk2)|*.rnk;*.rk2" : "ペナントデータファイル(*.sav)|*.sav";
    return request;
}

FileDialogRequest FileMergeModel::baseDialog() const {
    FileDialogRequest request = dialog(kind_ == MergeKind::Ranking ? "元になるランキングファイルの指定"
                                                                   : "元になるペナントデータファイルの指定");
    request.newFileAllowed = true;  // a missing base file is created by the merge
    return request;
}

FileDialogRequest FileMergeModel::addDialog() const {
    return dialog(kind_ == MergeKind::Ranking ? "マージするランキングファイルの指定"
                                              : "マージするペナントデータファイルの指定");
}

// Paths are compared exactly as given, so the same file spelled differently (other case, extra
// spaces) can be listed twice.
bool FileMergeModel::add(const std::string& path) {
    if (std::find(files_.begin(), files_.end(), path) != files_.end()) {
        prompter_.ask({"追加できません", "既に登録されています", MessageIcon::Error, MessageButtons::Ok});
        return false;
    }
    files_.push_back(path);
    return true;
}

void FileMergeModel::select(int position) {
    if (position < 0 || position >= static_cast<int>(files_.size()))
        return;
    selection_ = position;
    deleteEnabled_ = true;
}

// The selection is cleared but 削除 stays enabled while entries remain, so a second press without a
// new click does nothing.
void FileMergeModel::removeSelected() {
    if (!selection_)
        return;
    files_.erase(files_.begin() + *selection_);
    selection_.reset();
    if (files_.empty())
        deleteEnabled_ = false;
}

bool FileMergeModel::merge() {
    if (kind_ == MergeKind::Ranking)
        return MergeRankingFiles(TrimSpaces(base_), files_, prompter_);
    // With no pennant callback given, merge returns false and ok returns false without showing any
    // message.
    return pennantMerge_ && pennantMerge_(TrimSpaces(base_), files_, prompter_);
}

bool FileMergeModel::ok() {
    if (TrimSpaces(base_).empty()) {
        prompter_.ask({kMergeErrorTitle, "元になるファイルが設定されていません", MessageIcon::Error,
                       MessageButtons::Ok});
        return false;
    }
    if (files_.empty()) {
        prompter_.ask({kMergeErrorTitle, "マージするファイルが設定されていません", MessageIcon::Error,
                       MessageButtons::Ok});
        return false;
    }
    // Any answer other than Yes keeps the dialog open with nothing written.
    if (prompter_.ask({"マージ処理を開始します", "よろしいですか？", MessageIcon::Question,
                       MessageButtons::YesNo}) != MessageAnswer::Yes)
        return false;
    // Both merge paths report their own errors, so only success is announced here.
    if (!merge())
        return false;
    const std::string what =
        kind_ == MergeKind::Ranking ? "ランキングファイルのマージが" : "ペナントデータファイルのマージが";
    prompter_.ask({"正常終了", what + "\n正しく終了しました", MessageIcon::Information, MessageButtons::Ok});
    return true;
}

}  // namespace zephron::players
