// One entry of the script's [CopyFile] list, after macro expansion: an optional "(Dch)" (ask
// for the next disk first), the destination path, optionally "|" and a destination name, and
// optionally "," and options. The file-name part of the destination path names the source in
// the distribution folder; a source name ending in "_" is a compressed file.
#pragma once

#include <string>
#include <string_view>

namespace zephron::setup {

struct CopyFileEntry {
    bool diskChange = false;
    std::string options;     // from the first "," on, as written ("" when none)
    std::string sourceName;  // the file in the distribution folder
    bool compressed = false;
    // Host separators, ".." not yet resolved. A compressed source without "|" lands under the
    // name recorded inside it: the placeholder "AUTO.EXT" stands for it here.
    std::string destination;

    bool HasOption(std::string_view option) const;
};

CopyFileEntry ParseCopyFileEntry(std::string_view expanded);

}  // namespace zephron::setup
