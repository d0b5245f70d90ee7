// An INI file read and written the way the Windows profile-string functions do it:
// sections and keys match without regard to case, the first section and the first key of a
// name win, values are trimmed and lose one pair of enclosing quotes when read, and a value may
// be of any length. Writing keeps every other line as it was, adds a missing key at the end of
// its section and a missing section (after a blank line) at the end of the file. Lines end in
// CR LF when written, as the profile functions write them; LF alone is read as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zephron::setup {

class ProfileFile {
  public:
    ProfileFile() = default;
    static ProfileFile Parse(std::string_view text);

    // The value of a key; nullopt when the section or the key is missing. A key line without
    // "=" reads as an empty value.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // GetPrivateProfileString: the value, or `fallback` when the key is missing.
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // Values of key1, key2, ... of a numbered list, up to the first missing or empty one.
    std::vector<std::string> NumberedList(std::string_view section, std::string_view keyStem) const;
    bool HasSection(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    // Key names of a section in file order (lines without "=" included, comments not).
    std::vector<std::string> KeyNames(std::string_view section) const;
    // Every key of a section with its value as Get reads it, in file order.
    std::vector<std::pair<std::string, std::string>> Values(std::string_view section) const;

    // WritePrivateProfileString with a value.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Set for many keys of one section at once, in time linear in the section and the keys
    // (a log of thousands of entries is written this way).
    void SetMany(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);
    // A section without keys (the registry file keeps empty keys this way).
    void AddSection(std::string_view section);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::string Text() const;
    bool Empty() const { return sections_.empty(); }

  private:
    struct Line {
        std::string key;    // empty for blank lines and comments
        std::string value;  // trimmed, quotes kept (they go when read)
        std::string raw;    // a blank line or a comment, written back as it was
        bool isKey = false;
    };
    struct Section {
        std::string name;
        bool hasHeader = true;  // false for the lines before the first section
        bool blankBefore = false;
        std::vector<Line> lines;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    Section& SectionForWriting(std::string_view name);

    std::vector<Section> sections_;
};

}  // namespace zephron::setup
