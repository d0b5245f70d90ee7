// Whole-file reading and writing. A file is written to a temporary name beside it and renamed
// into place, so that a reader (or an abort) never sees half of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zephron::setup {

// Paths are UTF-8 text; on Windows the file functions take them as such, not in the ANSI code page.
std::filesystem::path PathFromUtf8(const std::string& path);
std::optional<std::string> ReadWholeFile(const std::string& path);

// At most `limit` bytes from the start of a file; `cut` when there was more.
struct FileStart {
    std::string text;
    bool cut = false;
};
std::optional<FileStart> ReadFileStart(const std::string& path, std::size_t limit);
// True when the file now holds exactly `content`.
bool WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace zephron::setup
