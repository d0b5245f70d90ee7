// The memo pad's file "memo.txt": plain Shift-JIS text beside the program.
#pragma once

#include <filesystem>
#include <string>

namespace zephron::ui {

// MemoFile_Read: the memo as UTF-8 with "\n" line ends. A missing file is created empty.
// The text comes back as it was written: line breaks and commas are kept.
std::string MemoFile_Read(const std::filesystem::path& file);

// MemoFile_Write: the text with leading and trailing blanks removed, then one line end.
// Returns false when the file cannot be written.
bool MemoFile_Write(const std::filesystem::path& file, const std::string& utf8Text);

}  // namespace zephron::ui
