/*
 * Implements Registry over a ProfileFile stored at path_. Each key becomes a section named by its
 * root and path, and each value a line whose escaped name maps to type-prefixed data. Every read
 * parses the whole file again. Every write loads the file, edits it and saves it whole, so nothing
 * is cached between calls. Percent escaping keeps characters that ProfileFile would trim, unquote
 * or read as INI syntax out of the stored text, and Unescape reverses it on reading.
 */
#include "setup/model/registry.h"

#include <filesystem>
#include <system_error>

#include <cstdio>

#include "setup/model/file_io.h"
#include "setup/model/profile_file.h"
#include "setup/model/text_util.h"

namespace zephron::setup {
namespace {

bool NeedsEscape(char c, bool isName) {
    const auto byte = static_cast<unsigned char>(c);
    // '%' is escaped so Unescape never misreads plain text, and quotes so Unquoted never strips
    // them. Names also escape '=', ';' and '[', which would end a key, start a comment or open a
    // header.
    if (byte < 0x20 || c == '%' || c == '"' || c == '\'') {
        return true;
    }
    return isName && (c == '=' || c == ';' || c == '[');
}

std::string Escape(const std::string& text, bool isName) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only edge spaces and tabs would be trimmed by ProfileFile, so " a b " becomes "%20a
        // b%20".
        const bool atEnd = i == 0 || i + 1 == text.size();
        if (NeedsEscape(c, isName) || (atEnd && (c == ' ' || c == '\t'))) {
            char hex[4];
            // hex holds '%', two digits and the terminator, e.g. a newline becomes %0A.
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = AsciiUpper(c);
    return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
}

std::string Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' not followed by two hex digits is kept as it is.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            plain += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::string SectionName(RegistryRoot root, const std::string& key) {
    std::string name = RegistryRootName(root);
    if (!key.empty()) {
        // An empty key names the root's own section.
        name += "\\" + key;
    }
    return name;
}

std::string ValueName(const std::string& name) {
    return name.empty() ? "@" : Escape(name, true);
}

ProfileFile Load(const std::string& path) {
    std::optional<std::string> text = ReadWholeFile(path);
    // A file that is missing or cannot be read behaves as an empty registry.
    return text ? ProfileFile::Parse(*text) : ProfileFile();
}

}  // namespace

RegistryFile::RegistryFile(std::string path) : path_(std::move(path)) {}

bool RegistryFile::Save(const ProfileFile& file) {
    // The file's folder is made with the first value written, not before.
    std::error_code ignored;
    // Errors are ignored here; only the write's result is returned.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    return WriteFileAtomically(path_, file.Text());
}

bool RegistryFile::KeyExists(RegistryRoot root, const std::string& key) const {
    return Load(path_).HasSection(SectionName(root, key));
}

std::optional<std::string> RegistryFile::ReadRaw(RegistryRoot root, const std::string& key,
                                                 const std::string& name) const {
    return Load(path_).Find(SectionName(root, key), ValueName(name));
}

std::optional<std::string> RegistryFile::ReadString(RegistryRoot root, const std::string& key,
                                                    const std::string& name) const {
    const std::optional<std::string> raw = ReadRaw(root, key, name);
    if (!raw) {
        return std::nullopt;
    }
    // A value stored as another type, such as dword: or hex:, reads as no string.
    for (const std::string_view prefix : {"sz:", "expand_sz:"}) {
        if (raw->compare(0, prefix.size(), prefix) == 0) {
            return Unescape(std::string_view(*raw).substr(prefix.size()));
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> RegistryFile::ReadDword(RegistryRoot root, const std::string& key,
                                                     const std::string& name) const {
    const std::optional<std::string> raw = ReadRaw(root, key, name);
    // Accepts one to eight hex digits after "dword:" (a size of 7 to 14), so the value fits in 32
    // bits, e.g. dword:0000002a gives 42.
    if (!raw || raw->compare(0, 6, "dword:") != 0 || raw->size() == 6 || raw->size() > 14) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : std::string_view(*raw).substr(6)) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

bool RegistryFile::WriteRaw(RegistryRoot root, const std::string& key, const std::string& name,
                            const std::string& data) {
    ProfileFile file = Load(path_);
    file.Set(SectionName(root, key), ValueName(name), data);
    return Save(file);
}

std::vector<std::string> RegistryFile::ValueNames(RegistryRoot root, const std::string& key) const {
    std::vector<std::string> names;
    for (const std::string& name : Load(path_).KeyNames(SectionName(root, key))) {
        // "@" maps back to the default value's empty name.
        names.push_back(name == "@" ? std::string() : Unescape(name));
    }
    return names;
}

bool RegistryFile::CreateKey(RegistryRoot root, const std::string& key) {
    ProfileFile file = Load(path_);
    // An existing key returns true without saving, so the file is left untouched.
    if (file.HasSection(SectionName(root, key))) {
        return true;
    }
    file.AddSection(SectionName(root, key));
    return Save(file);
}

bool RegistryFile::WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                               const std::string& value, bool expandable) {
    return WriteRaw(root, key, name, (expandable ? "expand_sz:" : "sz:") + Escape(value, false));
}

bool RegistryFile::WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                              std::uint32_t value) {
    char text[16];
    // Eight lowercase digits plus "dword:" and the terminator fit in 16 bytes.
    std::snprintf(text, sizeof text, "dword:%08x", value);
    return WriteRaw(root, key, name, text);
}

bool RegistryFile::WriteBinary(RegistryRoot root, const std::string& key, const std::string& name,
                               const std::vector<std::uint8_t>& bytes) {
    std::string text = "hex:";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        // Bytes become comma-separated lowercase pairs, e.g. {1, 255} gives hex:01,ff; with no
        // bytes only "hex:" is written.
        std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : ",%02x", bytes[i]);
        text += hex;
    }
    return WriteRaw(root, key, name, text);
}

bool RegistryFile::DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
    ProfileFile file = Load(path_);
    // A missing value returns false without saving.
    if (!file.Find(SectionName(root, key), ValueName(name))) {
        return false;
    }
    file.RemoveKey(SectionName(root, key), ValueName(name));
    return Save(file);
}

bool RegistryFile::DeleteKey(RegistryRoot root, const std::string& key) {
    ProfileFile file = Load(path_);
    const std::string section = SectionName(root, key);
    // Matching the section plus '\' removes subkeys but not siblings that share a prefix: deleting
    // ...\App removes ...\App\Sub but leaves ...\Apple.
    const std::string below = section + "\\";
    bool found = false;
    // SectionNames returns a copy, so removing sections during the loop does not disturb it.
    for (const std::string& name : file.SectionNames()) {
        if (EqualsNoCase(name, section) ||
            (name.size() > below.size() &&
             EqualsNoCase(std::string_view(name).substr(0, below.size()), below))) {
            file.RemoveSection(name);
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    // The registry is the installer's own file: with the last key gone, so is the file.
    if (file.SectionNames().empty()) {
        // std::remove returns 0 on success; the file is deleted rather than saved.
        return std::remove(path_.c_str()) == 0;
    }
    return Save(file);
}

}  // namespace zephron::setup
