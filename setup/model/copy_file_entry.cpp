/*
 * Parses one [CopyFile] entry by peeling it from the outside in: the "(Dch)" mark wherever it
 * stands, then options from the first comma on, then the destination path and the optional "|"
 * rename. The source name and the compressed flag come from the path before "|", so renaming never
 * changes which source file is read.
 */
#include "setup/model/copy_file_entry.h"

#include "setup/model/paths.h"
#include "setup/model/text_util.h"

namespace zephron::setup {

bool CopyFileEntry::HasOption(std::string_view option) const {
    return ContainsNoCase(options, option);
}

CopyFileEntry ParseCopyFileEntry(std::string_view expanded) {
    CopyFileEntry entry;
    std::string text(expanded);
    // Only the first "(Dch)" is taken out; a second one stays in the text.
    if (const std::size_t mark = text.find("(Dch)"); mark != std::string::npos) {
        text.erase(mark, 5);
        entry.diskChange = true;
    }
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        entry.options = text.substr(comma);
    }
    // With no comma, substr(0, npos) keeps the whole text.
    const std::string target = ToHostSeparators(text.substr(0, comma));
    const std::size_t bar = target.find('|');
    const std::string destinationPath = target.substr(0, bar);
    entry.sourceName = FileNamePart(destinationPath);
    entry.compressed = !entry.sourceName.empty() && entry.sourceName.back() == '_';
    entry.destination = destinationPath;
    if (bar != std::string::npos) {
        entry.destination = FolderPart(destinationPath) + kSeparator + target.substr(bar + 1);
    } else if (entry.compressed) {
        entry.destination = FolderPart(destinationPath) + "/AUTO.EXT";
    }
    return entry;
}

}  // namespace zephron::setup
