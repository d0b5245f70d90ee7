// Path text as the installer handles it. Scripts write Windows paths with "\"; after macro
// expansion they are host paths with the host's separator ("/", or "\" on Windows). Folders
// are kept with a trailing separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zephron::setup {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

bool IsSeparator(char c);
// Every separator turned into the host's.
std::string ToHostSeparators(std::string_view path);
// The path with one trailing separator (the host's added when it has none).
std::string WithTrailingSeparator(std::string_view path);
// What follows the last separator.
std::string FileNamePart(std::string_view path);
// Everything before the last separator (without it); empty when there is none.
std::string FolderPart(std::string_view path);
bool IsAbsolutePath(std::string_view path);
bool HasDotDotSegment(std::string_view path);
// "." and ".." segments resolved and repeated separators merged, by the text alone; a ".."
// above the root stays at the root. Keeps a trailing separator.
std::string LexicallyNormal(std::string_view path);
// True when `path` is `folder` itself or lies below it (both normalised first).
bool IsInsideFolder(std::string_view path, std::string_view folder);

}  // namespace zephron::setup
