#include "core/program_folder.h"

#include <filesystem>
#include <system_error>

#include "core/binary_io.h"

#ifdef _WIN32
#ifndef NOMINMAX  // libstdc++ of mingw-w64 defines it already
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace zephron::core {
namespace {

std::string toUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // A bare program name has no folder part: it was started from the current folder.
    std::filesystem::path full =
        folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(folder, ec);
    if (ec)
        full = folder;
    full = full.lexically_normal();
    // "/opt/zephron/" names the same folder as "/opt/zephron".
    if (full.has_relative_path() && !full.has_filename())
        full = full.parent_path();
    return full;
}

}  // namespace

std::string ProgramFolder(std::string_view executablePath, const char* homeVariable) {
    if (homeVariable != nullptr && *homeVariable != '\0')
        return toUtf8(absoluteFolder(pathFromUtf8(homeVariable)));
    std::filesystem::path executable = pathFromUtf8(std::string(executablePath));
    return toUtf8(absoluteFolder(executable.parent_path()));
}

std::string RunningExecutablePath(std::string_view argv0) {
#ifdef _WIN32
    // The module's own file, in UTF-16 (any folder name), as long as the system allows.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0)
            break;
        if (length < self.size()) {
            self.resize(length);
            return toUtf8(std::filesystem::path(self));
        }
        if (self.size() >= 32768)
            break;
        self.resize(self.size() * 2);
    }
#else
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return toUtf8(self);
#endif
    return std::string(argv0);
}

std::string ProgramFile(const std::string& folder, std::string_view name) {
    return toUtf8(pathFromUtf8(folder) / pathFromUtf8(std::string(name)));
}

}  // namespace zephron::core
