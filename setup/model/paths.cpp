/*
 * Splits, joins and normalises path text without touching the file system. Either separator is
 * recognised on every host, and output uses the host's. LastSeparator drives the file-name and
 * folder splits. Segments drops empty pieces and feeds both HasDotDotSegment and LexicallyNormal.
 * RootLength fixes how much of an absolute path is copied as written and never climbed above.
 * IsInsideFolder normalises both paths, then compares them by prefix.
 */
#include "setup/model/paths.h"

#include "setup/model/text_util.h"

namespace zephron::setup {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// On POSIX a '\' inside a name also becomes '/', since both kinds map to kSeparator.
std::string ToHostSeparators(std::string_view path) {
    std::string host(path);
    for (char& c : host) {
        if (IsSeparator(c)) {
            c = kSeparator;
        }
    }
    return host;
}

std::string WithTrailingSeparator(std::string_view path) {
    std::string folder(path);
    // An empty path becomes the separator alone, e.g. "" gives "/" on POSIX.
    if (folder.empty() || !IsSeparator(folder.back())) {
        folder += kSeparator;
    }
    return folder;
}

static std::size_t LastSeparator(std::string_view path) {
    // Scanning from the end makes the last separator win, e.g. "a/b\c" gives 3.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            return i - 1;
        }
    }
    return std::string_view::npos;
}

std::string FileNamePart(std::string_view path) {
    const std::size_t at = LastSeparator(path);
    // A trailing separator yields an empty file name.
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FolderPart(std::string_view path) {
    const std::size_t at = LastSeparator(path);
    // For "/x" the folder is empty, because the separator cut off is the root at index 0.
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

// The part of an absolute path that ".." cannot climb above: "/" here, "C:\\" or "\\\\" on Windows.
static std::size_t RootLength(std::string_view path) {
#ifdef _WIN32
    // "C:foo" has no separator after the colon, so it gets length 0 and counts as relative.
    if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]) &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        return 3;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        return 2;
    }
    return 0;
#else
    // Only one leading separator is root; the second of "//a" becomes an empty segment that
    // Segments drops.
    return !path.empty() && IsSeparator(path.front()) ? 1 : 0;
#endif
}

bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
    return RootLength(path) > 0;
#else
    return !path.empty() && path.front() == '/';
#endif
}

static std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Running one past the end flushes the last segment; i > start skips empty pieces, so "a//b/"
    // gives "a" and "b".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start) {
                parts.push_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

bool HasDotDotSegment(std::string_view path) {
    for (std::string_view part : Segments(path)) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

std::string LexicallyNormal(std::string_view path) {
    std::vector<std::string_view> kept;
    const std::size_t rootLength = RootLength(path);
    const bool absolute = rootLength > 0;
    for (std::string_view part : Segments(path.substr(rootLength))) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // ".." cancels the previous real segment; with none to cancel it is kept on a relative
            // path ("../a") but dropped on an absolute one ("/../a" gives "/a").
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(part);
            }
            continue;
        }
        kept.push_back(part);
    }
    std::string normal = ToHostSeparators(path.substr(0, rootLength));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        normal += kept[i];
        if (i + 1 < kept.size()) {
            normal += kSeparator;
        }
    }
    // "a/../" gives "" rather than "/", because nothing is kept.
    if (!kept.empty() && !path.empty() && IsSeparator(path.back())) {
        normal += kSeparator;
    }
    return normal;
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    // The trailing separators stop "/ab" from counting as inside "/a", while "/a" still counts as
    // inside itself.
    const std::string inner = WithTrailingSeparator(LexicallyNormal(path));
    const std::string outer = WithTrailingSeparator(LexicallyNormal(folder));
#ifdef _WIN32
    // Windows file names match without regard to case.
    return inner.size() >= outer.size() && EqualsNoCase(inner.substr(0, outer.size()), outer);
#else
    return inner.compare(0, outer.size(), outer) == 0;
#endif
}

}  // namespace zephron::setup
