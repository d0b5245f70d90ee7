/*
 * Reads a file whole or only its first bytes, and writes by way of a ".vsnew" file that is renamed
 * over the target. Each path goes through PathFromUtf8 first, so its bytes are read as UTF-8.
 */
#include "setup/model/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zephron::setup {

std::filesystem::path PathFromUtf8(const std::string& path) {
    // The bytes are copied unchanged into a u8string; the path type, not this code, turns them
    // into native form.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

// Reading fewer bytes than the limit sets only failbit, so a short file still succeeds; only bad()
// counts as failure.
std::optional<FileStart> ReadFileStart(const std::string& path, std::size_t limit) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    FileStart start;
    start.text.resize(limit);
    in.read(start.text.data(), static_cast<std::streamsize>(limit));
    if (in.bad()) {
        return std::nullopt;
    }
    start.text.resize(static_cast<std::size_t>(in.gcount()));
    // With limit 4, a 4-byte file gives cut false because peek hits the end, while a 5-byte file
    // gives cut true.
    start.cut = start.text.size() == limit && in.peek() != std::char_traits<char>::eof();
    return start;
}

// Any earlier file at path stays untouched unless the rename succeeds, because rename replaces the
// target in one step.
bool WriteFileAtomically(const std::string& path, const std::string& content) {
    const std::filesystem::path temporary = PathFromUtf8(path + ".vsnew");
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        // flush pushes out the buffered bytes, so a failed write shows in the stream state before
        // the rename.
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, PathFromUtf8(path), error);
    if (error) {
        // On a failed rename the ".vsnew" file is removed, so no temporary is left behind.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace zephron::setup
