// The open and save dialogs of pitcher files, starting at a path (its folder and file name).
#pragma once

#include <QWidget>
#include <optional>
#include <string>

namespace zephron::pitchers {

constexpr const char* kPitcherOpenTitle = "ピッチャーファイルの読み込み";
constexpr const char* kPitcherSaveTitle = "ピッチャーファイルの保存";

// nullopt when cancelled. The save dialog does not ask about an existing file: the editor asks
// in the game's words.
std::optional<std::string> AskPitcherFileToOpen(QWidget* parent, const std::string& startPath);
std::optional<std::string> AskPitcherFileToSave(QWidget* parent, const std::string& startPath);

}  // namespace zephron::pitchers
