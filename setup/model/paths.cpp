#include "setup/model/paths.h"

namespace zephron::setup {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string ToHostSeparators(std::string_view path) {
    std::string host(path);
    for (char& c : host) {
        if (c == '\\') {
            c = '/';
        }
    }
    return host;
}

std::string WithTrailingSeparator(std::string_view path) {
    std::string folder(path);
    if (folder.empty() || !IsSeparator(folder.back())) {
        folder += '/';
    }
    return folder;
}

static std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            return i - 1;
        }
    }
    return std::string_view::npos;
}

std::string FileNamePart(std::string_view path) {
    const std::size_t at = LastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FolderPart(std::string_view path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

bool IsAbsolutePath(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

static std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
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
    const bool absolute = !path.empty() && IsSeparator(path.front());
    for (std::string_view part : Segments(path)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(part);
            }
            continue;
        }
        kept.push_back(part);
    }
    std::string normal = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        normal += kept[i];
        if (i + 1 < kept.size()) {
            normal += '/';
        }
    }
    if (!kept.empty() && !path.empty() && IsSeparator(path.back())) {
        normal += '/';
    }
    return normal;
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    const std::string inner = WithTrailingSeparator(LexicallyNormal(path));
    const std::string outer = WithTrailingSeparator(LexicallyNormal(folder));
    return inner.compare(0, outer.size(), outer) == 0;
}

}  // namespace zephron::setup
