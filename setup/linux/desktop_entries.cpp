/*
 * Writes and removes what the Linux desktop reads about installed programs: desktop entry files
 * for shortcuts, file handlers and uninstall menu items, one MIME package per associated
 * extension, and default-program lines in mimeapps.list. Exec lines are built by ExecLine and
 * QuoteExecArgument, so program and argument text is escaped twice, once by the Exec word rules
 * and once as an entry string. RegisterAssociation writes the package, then the hidden handler,
 * then rebuilds the MIME database, and sets the default last. UndoAssociation reads the type back
 * from the package before deleting it, so it needs that package to still exist. Every
 * mimeapps.list edit goes through WithDefaultApplication, which changes one key line (and possibly
 * its section header) and rejoins the other lines as they were.
 */
#include "setup/linux/desktop_entries.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "setup/model/file_io.h"
#include "setup/model/paths.h"
#include "setup/model/text_util.h"

// The child that RunQuietly starts receives this process's environment through this declaration.
extern char** environ;

namespace zephron::setup {
namespace {

namespace fs = std::filesystem;

// Compared with trimmed lines, so the match is exact and case-sensitive.
constexpr const char* kDefaultSection = "[Default Applications]";

// Only ASCII A-Z is folded, whatever the locale, so an extension always maps to the same file
// names.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// A value of a desktop entry: control characters would break the line.
std::string EntryValue(const std::string& text) {
    std::string value;
    for (const char c : text) {
        // Drops every byte below 0x20, tab and newline included; bytes from 0x80 up pass, so UTF-8
        // text is kept.
        if (static_cast<unsigned char>(c) >= 0x20) {
            value += c;
        }
    }
    return value;
}

// The single quote is left as it is; every attribute that RegisterAssociation writes is in double
// quotes.
std::string XmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// "file://" and the path, with every byte outside the unreserved set percent-encoded.
std::string FileUrl(const std::string& path) {
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += c;
        } else {
            char hex[4];
            // Four chars hold '%', two hex digits and the terminator.
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            url += hex;
        }
    }
    return url;
}

// An icon file beside the program with its name ("zephron" → "zephron.svg"), else none.
std::string IconBeside(const std::string& program) {
    std::string stem = program;
    const std::string name = FileNamePart(program);
    // dot > 0 keeps a name such as ".bashrc" whole; otherwise the extension is cut from the full
    // path, so "/opt/z/zephron.bin" probes "/opt/z/zephron.svg" first.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        stem.resize(stem.size() - (name.size() - dot));
    }
    // The first existing file wins, so SVG is preferred over PNG, and PNG over XPM.
    for (const char* extension : {".svg", ".png", ".xpm"}) {
        if (fs::is_regular_file(stem + extension)) {
            return stem + extension;
        }
    }
    return {};
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // Needs a regular file that the current user may execute; a folder or a document fails, which
    // makes WriteShortcutEntry write a Link entry instead.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The Exec line: the program and its arguments, "%1" (the file) becoming the field code %f.
std::string ExecLine(const std::string& program, const std::vector<std::string>& arguments, bool needsFile) {
    // An argument that is exactly "%1" becomes a bare %f, while "%1" inside a longer argument has
    // its % doubled by QuoteExecArgument and stays literal. With needsFile, %f is appended when no
    // argument gave it, so {"-o","%1"} and {"-o"} both give "/opt/z/app -o %f".
    std::string line = QuoteExecArgument(program);
    bool hasFile = false;
    for (const std::string& argument : arguments) {
        if (argument == "%1") {
            line += " %f";
            hasFile = true;
        } else {
            line += " " + QuoteExecArgument(argument);
        }
    }
    if (needsFile && !hasFile) {
        line += " %f";
    }
    return line;
}

// A failure to create the parent folders is ignored, and WriteFileAtomically alone decides the
// result; the mode is set afterwards and a failing chmod still returns true.
bool WriteEntryFile(const std::string& path, const std::string& content, mode_t mode) {
    std::error_code error;
    fs::create_directories(FolderPart(path), error);
    if (!WriteFileAtomically(path, content)) {
        return false;
    }
    chmod(path.c_str(), mode);
    return true;
}

// Taken by value because argv needs non-const char pointers into strings that must outlive the
// spawn.
void RunQuietly(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error go to /dev/null so the tool's messages do not mix with the
    // installer's; standard input is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Blocks until the child exits; a spawn that fails, e.g. because the tool is not installed, is
    // ignored, and the exit status is never read.
    if (posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Rebuilds the user's MIME database from its packages; with no package left, the database
// (nothing but what the packages made) goes as well.
void UpdateMimeDatabase(const DesktopPlaces& places) {
    // places.mime is used as a prefix, so it must end in a separator, as DesktopPlaces shows.
    const std::string packages = places.mime + "packages";
    std::error_code error;
    // Removing an empty packages folder first means "no package left" and "never had one" both
    // lead to deleting the whole mime folder instead of running the tool.
    if (fs::is_directory(packages, error) && fs::is_empty(packages, error)) {
        fs::remove(packages, error);
    }
    if (!fs::exists(packages, error)) {
        fs::remove_all(places.mime, error);
        return;
    }
    RunQuietly({"update-mime-database", places.mime});
}

std::string ReadText(const std::string& path) {
    return ReadWholeFile(path).value_or(std::string());
}

void WriteMimeApps(const DesktopPlaces& places, const std::string& text) {
    // A file that holds nothing any longer was this installer's alone.
    if (Trim(text).find_first_not_of('\n') == std::string_view::npos) {
        std::remove(places.mimeApps.c_str());
        return;
    }
    std::error_code error;
    fs::create_directories(FolderPart(places.mimeApps), error);
    // A failed write is not reported to the caller.
    WriteFileAtomically(places.mimeApps, text);
}

// The lines of a text; `endsWithNewline` says whether the last one was ended.
std::vector<std::string> Lines(const std::string& text, bool& endsWithNewline) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Splits on '\n' only, so a '\r' stays in its line. "a\nb\n" gives {"a","b"} with
        // endsWithNewline true, "a\nb" the same lines with false, and "" no lines with true.
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    endsWithNewline = text.empty() || text.back() == '\n';
    return lines;
}

std::string KeyOf(const std::string& line) {
    // A line without '=' gives an empty key, which never equals a non-empty MIME type.
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : std::string(Trim(line.substr(0, equals)));
}

bool IsSectionLine(const std::string& line) {
    // Only the first non-blank character is checked, so a lone '[' already counts as a section.
    const std::string_view trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
    // Quoted only when it holds a character the desktop entry standard reserves: tools that
    // read the program as the Exec line's first word (xdg-mime, xdg-open) take the quotes
    // for part of the name.
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    // A non-empty argument with no reserved character is written bare, only '%' doubled so it is
    // not read as a field code: "50%" becomes "50%%".
    if (!argument.empty() && argument.find_first_of(kReserved) == std::string::npos) {
        std::string plain;
        for (const char c : argument) {
            plain += c;
            if (c == '%') {
                plain += '%';
            }
        }
        return EntryValue(plain);
    }
    std::string quoted = "\"";
    for (const char c : argument) {
        // Inside the quotes a backslash goes before ", `, $ and \, and % is doubled as in the bare
        // case; `a "b` becomes `"a \"b"` here and `"a \\"b"` after the doubling below.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    // The Exec value is a string of the entry as well: its backslashes are doubled again.
    std::string value;
    for (const char c : quoted) {
        value += c;
        if (c == '\\') {
            value += '\\';
        }
    }
    return EntryValue(value);
}

std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false;
    bool any = false;
    // A quote toggles grouping, is dropped and marks the word as present, so an empty pair yields
    // an empty word; backslashes are plain characters. `-a "b c" ""` gives {"-a", "b c", ""}.
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (any) {
                words.push_back(word);
            }
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) {
        words.push_back(word);
    }
    return words;
}

std::string WriteShortcutEntry(const ShortcutRequest& request) {
    std::string path = request.path;
    // Compared without case: "Zephron.LNK" becomes "Zephron.desktop", and a path without either
    // suffix gets ".desktop" added.
    if (EndsWithNoCase(path, ".lnk")) {
        path.resize(path.size() - 4);
    }
    if (!EndsWithNoCase(path, ".desktop")) {
        path += ".desktop";
    }
    std::error_code error;
    fs::create_directories(FolderPart(path), error);
    // A shortcut to a shortcut is a copy of it.
    if (EndsWithNoCase(request.target, ".desktop") || EndsWithNoCase(request.target, ".lnk")) {
        // A failed copy is not reported; the path is returned either way.
        fs::copy_file(request.target, path, fs::copy_options::overwrite_existing, error);
        return path;
    }
    std::string name = FileNamePart(path);
    // Removes the eight characters of ".desktop", which the path now surely ends with in some
    // case, leaving the name shown in menus.
    name.resize(name.size() - 8);
    std::string entry = "[Desktop Entry]\n";
    if (IsExecutableFile(request.target)) {
        entry += "Type=Application\nName=" + EntryValue(name) +
                 "\nExec=" + ExecLine(request.target, SplitArguments(request.arguments), false) + "\n";
        if (!request.workingFolder.empty()) {
            entry += "Path=" + EntryValue(request.workingFolder) + "\n";
        }
        entry += "Terminal=false\n";
    } else {
        // A document or a folder: the desktop opens it with its own program.
        entry += "Type=Link\nName=" + EntryValue(name) + "\nURL=" + FileUrl(request.target) + "\n";
    }
    // The icon is searched beside the target for both kinds of entry.
    if (const std::string icon = IconBeside(request.target); !icon.empty()) {
        entry += "Icon=" + EntryValue(icon) + "\n";
    }
    // Executable, as desktops ask of launchers they are to trust.
    WriteEntryFile(path, entry, 0755);
    // Returned even when WriteEntryFile failed.
    return path;
}

std::optional<std::string> DefaultApplication(const std::string& mimeAppsText, const std::string& type) {
    bool endsWithNewline = false;
    bool inSection = false;
    // Every line is scanned; a later [Default Applications] section turns the search back on, and
    // the first line with the key wins, so "text/x-foo = app.desktop" gives "app.desktop".
    for (const std::string& line : Lines(mimeAppsText, endsWithNewline)) {
        if (IsSectionLine(line)) {
            inSection = Trim(line) == kDefaultSection;
        } else if (inSection && KeyOf(line) == type) {
            return std::string(Trim(line.substr(line.find('=') + 1)));
        }
    }
    return std::nullopt;
}

// Edits only the first [Default Applications] section and, inside it, the last line with the key;
// with no section and a handler, a new section is appended at the end of the file.
std::string WithDefaultApplication(const std::string& mimeAppsText, const std::string& type,
                                   const std::optional<std::string>& handler) {
    bool endsWithNewline = false;
    std::vector<std::string> lines = Lines(mimeAppsText, endsWithNewline);
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trim(lines[i]) == kDefaultSection) {
            header = i;
            break;
        }
    }
    const std::string line = handler ? type + "=" + *handler : std::string();
    if (header == lines.size()) {
        if (handler) {
            lines.push_back(kDefaultSection);
            lines.push_back(line);
        }
    } else {
        std::size_t end = header + 1;
        while (end < lines.size() && !IsSectionLine(lines[end])) {
            ++end;
        }
        std::size_t found = end;
        // lastKey is the section's last non-blank line, so a new key line goes right after it
        // rather than after blank lines before the next section; in an empty section it follows
        // the header.
        std::size_t lastKey = header;
        for (std::size_t i = header + 1; i < end; ++i) {
            if (!Trim(lines[i]).empty()) {
                lastKey = i;
            }
            if (KeyOf(lines[i]) == type) {
                found = i;
            }
        }
        if (handler && found != end) {
            lines[found] = line;
        } else if (handler) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), line);
        } else if (found != end) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
            --end;
            bool empty = true;
            for (std::size_t i = header + 1; i < end; ++i) {
                empty &= Trim(lines[i]).empty();
            }
            // A section this installer added alone goes with its last entry.
            if (empty && end == header + 1) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header));
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // Every line but the last gets its newline back; the last one gets it if the input ended
        // with one or a handler is set, so "" plus a handler gives "[Default
        // Applications]\nt=h\n".
        if (i + 1 < lines.size() || endsWithNewline || handler) {
            text += "\n";
        }
    }
    return text;
}

std::string HandlerId(const std::string& extension) {
    // Lower-cased, so "TXT" and "txt" share one handler: "Foo" gives
    // "ventrel-foo_auto_file.desktop". The extension comes without its dot, as the glob "*.<ext>"
    // shows.
    return "ventrel-" + LowerAscii(extension) + "_auto_file.desktop";
}

namespace {

std::string PackagePath(const DesktopPlaces& places, const std::string& extension) {
    return places.mime + "packages/ventrel-" + LowerAscii(extension) + ".xml";
}

std::string PackageType(const std::string& package) {
    // Reads back the type between the first `<mime-type type="` and the next quote, still
    // XML-escaped as written; a missing package or a missing mark gives an empty type.
    const std::string text = ReadText(package);
    const std::string mark = "<mime-type type=\"";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + mark.size();
    return text.substr(start, text.find('"', start) - start);
}

}  // namespace

std::string CurrentDefault(const DesktopPlaces& places, const std::string& type) {
    // Empty both when the file or key is missing and when the value is empty; the caller cannot
    // tell these apart.
    return DefaultApplication(ReadText(places.mimeApps), type).value_or(std::string());
}

bool RegisterAssociation(const DesktopPlaces& places, const FileAssociation& association) {
    const std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        XmlEscaped(association.contentType) + "\">\n    <comment>" + XmlEscaped(association.description) +
        "</comment>\n    <glob pattern=\"*." + XmlEscaped(LowerAscii(association.extension)) +
        "\"/>\n  </mime-type>\n</mime-info>\n";
    // A failed write returns false before mimeapps.list is touched, though a package written
    // before a failed handler write stays; the result says nothing about the database rebuild or
    // the mimeapps.list write.
    if (!WriteEntryFile(PackagePath(places, association.extension), package, 0644)) {
        return false;
    }
    std::string handler = "[Desktop Entry]\nType=Application\nName=" + EntryValue(association.description) +
                          "\nExec=" + ExecLine(association.program, association.arguments, true) +
                          "\nMimeType=" + EntryValue(association.contentType) +
                          ";\nNoDisplay=true\nTerminal=false\n";
    if (const std::string icon = IconBeside(association.program); !icon.empty()) {
        handler += "Icon=" + EntryValue(icon) + "\n";
    }
    if (!WriteEntryFile(places.applications + HandlerId(association.extension), handler, 0644)) {
        return false;
    }
    UpdateMimeDatabase(places);
    WriteMimeApps(places, WithDefaultApplication(ReadText(places.mimeApps), association.contentType,
                                                 HandlerId(association.extension)));
    return true;
}

void UndoAssociation(const DesktopPlaces& places, const std::string& extension, const std::string& previous) {
    const std::string package = PackagePath(places, extension);
    const std::string type = PackageType(package);
    const std::string handler = HandlerId(extension);
    if (!type.empty()) {
        const std::string text = ReadText(places.mimeApps);
        // A recorded previous default is written back; without one the key is removed only if it
        // still names this installer's handler, so a default the user chose since then stays.
        if (!previous.empty()) {
            WriteMimeApps(places, WithDefaultApplication(text, type, previous));
        } else if (DefaultApplication(text, type) == handler) {
            WriteMimeApps(places, WithDefaultApplication(text, type, std::nullopt));
        }
    }
    std::remove(package.c_str());
    // When the previous default is this installer's own handler, compared without case,
    // mimeapps.list points to it again, so its file is kept.
    if (!EqualsNoCase(previous, handler)) {
        std::remove((places.applications + handler).c_str());
    }
    // Rebuilt only if the mime folder is still there; once no package is left, UpdateMimeDatabase
    // deletes the folder instead.
    if (fs::exists(places.mime)) {
        UpdateMimeDatabase(places);
    }
}

std::string UninstallEntryPath(const DesktopPlaces& places, const std::string& key) {
    // Named after the entry's key, every byte outside [A-Za-z0-9] in hexadecimal, so that two
    // products never share a file.
    const std::string name = key.substr(key.rfind('\\') == std::string::npos ? 0 : key.rfind('\\') + 1);
    std::string id;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // byte < 0x80 keeps the result ASCII whatever the locale; '_' is itself encoded as "_5F",
        // so an encoded byte never looks like a plain one.
        if (std::isalnum(byte) != 0 && byte < 0x80) {
            id += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", byte);
            id += hex;
        }
    }
    return places.applications + "ventrel-uninstall-" + id + ".desktop";
}

void WriteUninstallEntry(const DesktopPlaces& places, const std::string& key, const std::string& displayName,
                         const std::string& uninstaller, const std::string& log) {
    // The uninstaller and the log path become two separately quoted Exec words; unlike the
    // NoDisplay handlers, this entry shows in the menu, and a failed write is not reported.
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + EntryValue(displayName) +
                              " のアンインストール\nExec=" + QuoteExecArgument(uninstaller) + " " +
                              QuoteExecArgument(log) +
                              "\nIcon=edit-delete\nTerminal=false\nCategories=Settings;PackageManager;\n";
    WriteEntryFile(UninstallEntryPath(places, key), entry, 0644);
}

}  // namespace zephron::setup
