// The install steps that change the system beyond the copied files: shortcuts, registry
// values, INI entries and file associations.
#include <cstdlib>

#include "setup/model/file_io.h"
#include "setup/model/install_run.h"
#include "setup/model/install_run_awaiters.h"
#include "setup/model/macros.h"
#include "setup/model/paths.h"
#include "setup/model/profile_file.h"
#include "setup/model/text_util.h"

namespace zephron::setup {
namespace {

// The text before the first "," and the rest after it (empty when there is no comma).
std::pair<std::string, std::string> SplitAtComma(std::string_view text) {
    // Only the first comma splits: "TXT,Text file" gives {"TXT", "Text file"}, "a,b,c" gives {"a",
    // "b,c"}, and "TXT" gives {"TXT", ""}.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return {std::string(text), {}};
    }
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

// Always gives at least one part, and empty pieces are kept: "a,,b" gives {"a", "", "b"} and ""
// gives {""}. On the last piece `at` is npos, so `at - start` is huge and substr clamps it to the
// end of the text.
std::vector<std::string> SplitAll(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Only ASCII A–Z change, so multibyte text passes through byte for byte.
std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

void InstallRun::ReadAssociations() {
    const ProfileFile& script = session_.Script();
    // Each of the slots 1 to 20 is read. A slot without Name or File is skipped without ending the
    // scan, so numbering may have gaps.
    for (int n = 1; n <= 20; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = script.Get("Relate", "Name" + number);
        const std::string file = script.Get("Relate", "File" + number);
        if (name.empty() || file.empty()) {
            continue;
        }
        // The desktop knows files by MIME type: TypeN names it, else one is made from the extension.
        const std::string extension = SplitAtComma(name).first;
        // For example, Name1 "TXT,Text file" with no Type1 gives extension "TXT" and type
        // "application/x-txt-file".
        const std::string type =
            script.Get("Relate", "Type" + number, "application/x-" + ToLowerAscii(extension) + "-file");
        // The Name and File texts are stored unexpanded; MakeAssociations expands File later, once
        // PrepareInstallFolder has set the install folder in the session folders.
        associations_.push_back({name, file, type});
    }
}

bool InstallRun::ShortcutSelected(const std::string& name) const {
    // The first marker found decides. A name with no marker is always made, and "Default" follows
    // the start menu choice because it later becomes "(Sta)" plus the target's file name.
    if (name.find("Dsk)") != std::string::npos) {
        return options_.desktop;
    }
    if (name.find("Sta)") != std::string::npos || name == "Default") {
        return options_.startMenu;
    }
    if (name.find("Sup)") != std::string::npos) {
        return options_.startup;
    }
    if (name.find("Sen)") != std::string::npos) {
        return options_.sendTo;
    }
    return true;
}

Task InstallRun::MakeShortcuts() {
    const ProfileFile& script = session_.Script();
    const std::vector<std::string> makes = script.NumberedList("ShortCut", "Make");
    for (std::size_t i = 0; i < makes.size(); ++i) {
        if (Stopped()) {
            co_return;
        }
        // Name N pairs with the Nth Make entry by position; a missing or empty Name counts as
        // "Default".
        std::string name = script.Get("ShortCut", "Name" + std::to_string(i + 1), "Default");
        if (name.empty()) {
            name = "Default";
        }
        if (!ShortcutSelected(name)) {
            continue;
        }
        // After macro expansion the Make text before its first comma is the target and the rest is
        // the arguments: "target,-q" gives target "target" and arguments "-q".
        const auto [targetText, arguments] = SplitAtComma(ExpandMacros(makes[i], session_.Folders()));
        const std::string target = LexicallyNormal(ToHostSeparators(targetText));
        if (name == "Default") {
            name = FileNamePart(target);
        }
        // A name with no parenthesis at all gets the "(Sta)" prefix, the same marker
        // ShortcutSelected checks for the start menu.
        if (name.find('(') == std::string::npos && name.find(')') == std::string::npos) {
            name = "(Sta)" + name;
        }
        // The name expands into the shortcut path; any text after its first comma is the working
        // folder.
        const auto [pathText, workingText] = SplitAtComma(ExpandMacros(name, session_.Folders()));
        const std::string path = ToHostSeparators(pathText);
        Status("ショートカットを作成しています．．．\nCreateTarget -> " + target + "\nCreating -> " +
               LexicallyNormal(path));
        // A refused path only adds a failure, and nothing is listed for the uninstaller.
        if (!IsAllowedScriptPath(path, session_.Folders())) {
            Fail("<ShortCut> " + LexicallyNormal(path), kRefusedPathText);
        } else {
            std::string working = ToHostSeparators(workingText);
            // An empty or nonexistent working folder falls back to the target's folder.
            if (working.empty() || !host_.FolderExists(working)) {
                working = FolderPart(target);
            }
            lists_.shortcuts.push_back(host_.MakeShortcut(
                {LexicallyNormal(path), target, arguments, WithTrailingSeparator(working)}));
        }
        // Unselected names skip this pause through continue, but refused ones still wait.
        co_await Wait(session_.SetupSpeed());
    }
}

void InstallRun::WriteRegistryValues() {
    const ProfileFile& script = session_.Script();
    Registry& registry = host_.SystemRegistry();
    const std::vector<std::string> keys = script.NumberedList("Registry", "Key");
    // Stopped is part of the loop condition, so a stop ends the step before the next key.
    for (std::size_t i = 0; i < keys.size() && !Stopped(); ++i) {
        Status("レジストリを設定しています．．．");
        const std::string number = std::to_string(i + 1);
        RegistryKeyText key = ParseRegistryKeyText(keys[i]);
        // Leading and trailing backslashes are trimmed: "\Software\App\" becomes "Software\App".
        while (!key.path.empty() && key.path.front() == '\\') {
            key.path.erase(0, 1);
        }
        while (!key.path.empty() && key.path.back() == '\\') {
            key.path.pop_back();
        }
        // The key is created even when Name or Value is empty, so a Key line on its own makes an
        // empty key.
        registry.CreateKey(key.root, key.path);
        const std::string name = script.Get("Registry", "Name" + number);
        std::string value = script.Get("Registry", "Value" + number);
        if (name.empty() || value.empty()) {
            continue;
        }
        bool dropTrailing = false;
        // Every "(Pdd)" is removed before expansion. Its presence then strips one trailing
        // separator from the expanded value, for example from a folder that ends in one.
        for (std::size_t at = value.find("(Pdd)"); at != std::string::npos; at = value.find("(Pdd)")) {
            value.erase(at, 5);
            dropTrailing = true;
        }
        value = ExpandMacros(value, session_.Folders());
        if (dropTrailing && !value.empty() && IsSeparator(value.back())) {
            value.pop_back();
        }
        // The first five characters pick the type: "(Dwd)42" writes DWORD 42 and "(Str)" alone
        // writes an empty string. A value with no known prefix is written whole as a string.
        const std::string type = value.substr(0, 5);
        const std::string data = value.size() > 5 ? value.substr(5) : std::string();
        if (type == "(Str)") {
            registry.WriteString(key.root, key.path, name, data);
        } else if (type == "(Exp)") {
            registry.WriteString(key.root, key.path, name, data, true);
        } else if (type == "(Int)" || type == "(Dwd)") {
            // Parsed in base 10 and cut to 32 bits, so "-1" becomes 0xFFFFFFFF and text that is
            // not a number becomes 0.
            registry.WriteDword(key.root, key.path, name,
                                static_cast<std::uint32_t>(std::strtoll(data.c_str(), nullptr, 10)));
        } else if (type == "(Bin)") {
            // Parsed as hex and always written as four bytes, low byte first: "1A2B" gives
            // 0x00001A2B, stored as 2B 1A 00 00.
            const auto number32 = static_cast<std::uint32_t>(std::strtoull(data.c_str(), nullptr, 16));
            registry.WriteBinary(
                key.root, key.path, name,
                {static_cast<std::uint8_t>(number32), static_cast<std::uint8_t>(number32 >> 8),
                 static_cast<std::uint8_t>(number32 >> 16), static_cast<std::uint8_t>(number32 >> 24)});
        } else {
            registry.WriteString(key.root, key.path, name, value);
        }
    }
}

void InstallRun::WriteIniEntries() {
    for (const std::string& entry : session_.Script().NumberedList("IniFile", "Data")) {
        if (Stopped()) {
            return;
        }
        Status("Iniファイルを設定しています．．．");
        // A Data entry reads "section,key,value,file" after macro expansion.
        const std::vector<std::string> parts = SplitAll(ExpandMacros(entry, session_.Folders()), ',');
        // An entry with fewer than four parts is skipped silently, without a failure.
        if (parts.size() < 4) {
            continue;
        }
        // The file takes the rest of the text, commas included.
        std::string fileText = parts[3];
        // For example, "S,K,V,C:\a,b.ini" splits into five parts and rejoins parts 3 and 4 into
        // "C:\a,b.ini". Section, key and value themselves cannot hold a comma.
        for (std::size_t i = 4; i < parts.size(); ++i) {
            fileText += "," + parts[i];
        }
        const std::string file = ToHostSeparators(fileText);
        if (!IsAllowedScriptPath(file, session_.Folders())) {
            Fail("<IniFile> " + LexicallyNormal(file), kRefusedPathText);
            continue;
        }
        host_.WriteProfileString(LexicallyNormal(file), parts[0], parts[1], parts[2]);
    }
}

Task InstallRun::MakeAssociations() {
    for (const RelatePair& pair : associations_) {
        if (Stopped()) {
            co_return;
        }
        Status("関連付けを設定しています．．．");
        FileAssociation association;
        // "TXT,Text file" gives extension "TXT" and that description; "TXT" alone gets the
        // description "TXT File".
        const auto [extension, description] = SplitAtComma(pair.name);
        association.extension = extension;
        association.description = description.empty() ? extension + " File" : description;
        association.contentType = pair.contentType;
        const std::vector<std::string> parts = SplitAll(ExpandMacros(pair.file, session_.Folders()), ',');
        // SplitAll always returns at least one part, so parts[0] exists even for empty File text.
        association.verb = parts[0];
        association.program = parts.size() > 1 ? ToHostSeparators(parts[1]) : std::string();
        // With "open,prog,%1,0" the verb is "open", the program "prog", the arguments {"%1"} and
        // the icon index "0". With exactly three parts the third is the icon index and there are
        // no arguments.
        if (parts.size() > 2) {
            association.iconIndex = parts.back();
            association.arguments.assign(parts.begin() + 2, parts.end() - 1);
        }
        // A program with a space is quoted: "C:\My App\a.exe" plus argument "%1" gives "\"C:\My
        // App\a.exe\" %1".
        association.commandLine = association.program.find(' ') != std::string::npos
                                      ? "\"" + association.program + "\""
                                      : association.program;
        for (const std::string& argument : association.arguments) {
            association.commandLine += " " + argument;
        }
        const Message confirm{"関連付けの確認",
                              "拡張子 *." + association.extension + " を\n" + association.program +
                                  "\nに関連付けします．よろしいですか？",
                              Buttons::YesNo, Icon::Question};
        const Answer answer = co_await Ask(confirm);
        // An abort can be confirmed while this question is open; the run has then ended and must
        // not go on.
        if (aborted_) {
            co_return;
        }
        if (answer != Answer::Yes) {
            continue;
        }
        bool recorded = false;
        // The previous association is seeded only when no slot names this extension yet, compared
        // case-insensitively. A reinstall therefore keeps the association from before the first
        // install instead of recording its own.
        for (const std::string& slot : restore_.values) {
            recorded |= !slot.empty() && EqualsNoCase(SplitAtComma(slot).first, association.extension);
        }
        if (!recorded) {
            restore_.Seed(association.extension + "," + host_.CurrentAssociation(association));
        }
        // Associate's result is ignored; a failed association is neither reported nor counted.
        host_.Associate(association);
    }
}

}  // namespace zephron::setup
