/*
 * Parses INI text into sections whose lines keep comments and blank lines as written, answers
 * lookups from that model and edits it in place, so Text writes back everything not changed. Lines
 * before the first header go into a headerless preamble that FindSection never returns but Text
 * still writes. Every lookup goes through FindSection, which returns the first section whose name
 * matches without regard to case. Every writer goes through SectionForWriting, which reuses that
 * section or appends a new one and decides whether a blank line goes before it.
 */
#include "setup/model/profile_file.h"

#include "setup/model/text_util.h"

#include <unordered_map>

namespace zephron::setup {
namespace {

std::string Unquoted(std::string_view value) {
    // Only a matching pair is stripped: "x" and 'x' lose their quotes, while "x' and a lone quote
    // stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return std::string(value.substr(1, value.size() - 2));
    }
    return std::string(value);
}

bool IsComment(std::string_view trimmed) {
    // Only ';' starts a comment; empty lines are kept as raw lines too.
    return trimmed.empty() || trimmed.front() == ';';
}

}  // namespace

ProfileFile ProfileFile::Parse(std::string_view text) {
    ProfileFile file;
    std::size_t start = 0;
    while (start < text.size()) {
        // A text ending in a newline gives no extra empty line, because start then equals the size
        // and the loop ends.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            Section section;
            // Headers are not stored as lines; Text rebuilds them from the name, so anything else
            // on a header line is not written back.
            section.name = std::string(Trim(CutAt(trimmed.substr(1), ']')));
            file.sections_.push_back(std::move(section));
            continue;
        }
        if (file.sections_.empty()) {
            Section preamble;
            preamble.hasHeader = false;
            file.sections_.push_back(std::move(preamble));
        }
        Line entry;
        if (IsComment(trimmed)) {
            // The untrimmed line is kept so its indentation survives.
            entry.raw = std::string(line);
        } else {
            // A line without '=' is still a key: equals is npos, so the whole trimmed line becomes
            // the key and the value stays empty.
            const std::size_t equals = trimmed.find('=');
            entry.isKey = true;
            entry.key = std::string(Trim(trimmed.substr(0, equals)));
            if (equals != std::string_view::npos) {
                entry.value = std::string(Trim(trimmed.substr(equals + 1)));
            }
        }
        file.sections_.back().lines.push_back(std::move(entry));
    }
    return file;
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (section.hasHeader && EqualsNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view name) {
    return const_cast<Section*>(static_cast<const ProfileFile*>(this)->FindSection(name));
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    for (const Line& line : found->lines) {
        // The first matching key wins; later duplicates are never read.
        if (line.isKey && EqualsNoCase(line.key, key)) {
            return Unquoted(line.value);
        }
    }
    return std::nullopt;
}

std::string ProfileFile::Get(std::string_view section, std::string_view key,
                             std::string_view fallback) const {
    std::optional<std::string> value = Find(section, key);
    return value ? *value : std::string(fallback);
}

std::vector<std::string> ProfileFile::NumberedList(std::string_view section, std::string_view keyStem) const {
    // One pass over the section into an index: lists run to thousands of keys.
    std::unordered_map<std::string, std::string> byKey;
    // Values already unquotes. emplace keeps the first of duplicate keys, as Find does.
    for (auto& [key, value] : Values(section)) {
        byKey.emplace(ToUpperAscii(key), std::move(value));
    }
    const std::string stem = ToUpperAscii(keyStem);
    std::vector<std::string> values;
    // Counting stops at the first gap or empty value, e.g. Item1, Item2, Item4 gives two values.
    for (int n = 1;; ++n) {
        const auto found = byKey.find(stem + std::to_string(n));
        if (found == byKey.end() || found->second.empty()) {
            return values;
        }
        // Each key is looked up once, so moving its value out is harmless.
        values.push_back(std::move(found->second));
    }
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Values(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            if (line.isKey) {
                values.emplace_back(line.key, Unquoted(line.value));
            }
        }
    }
    return values;
}

bool ProfileFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

std::vector<std::string> ProfileFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        if (section.hasHeader) {
            names.push_back(section.name);
        }
    }
    return names;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            if (line.isKey) {
                names.push_back(line.key);
            }
        }
    }
    return names;
}

ProfileFile::Section& ProfileFile::SectionForWriting(std::string_view name) {
    if (Section* found = FindSection(name)) {
        return *found;
    }
    Section section;
    section.name = std::string(name);
    // A new section is set off from the one before by a blank line, unless one is there.
    if (!sections_.empty()) {
        const Section& last = sections_.back();
        // When the previous section already ends in a blank raw line, no second one is added.
        const bool endsBlank =
            !last.lines.empty() && !last.lines.back().isKey && Trim(last.lines.back().raw).empty();
        // A first section appended to an empty model gets no blank line, since sections_ is empty.
        section.blankBefore = !endsBlank && (last.hasHeader || !last.lines.empty());
    }
    sections_.push_back(std::move(section));
    return sections_.back();
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    Section& target = SectionForWriting(section);
    for (Line& line : target.lines) {
        if (line.isKey && EqualsNoCase(line.key, key)) {
            line.value = std::string(value);
            return;
        }
    }
    // After the section's last key, so that blank lines and comments that close it stay below.
    std::size_t at = target.lines.size();
    // Walks back over trailing blanks and comments. For lines [k1, k2, blank, ;c], at is 2 and the
    // key goes before the blank. at 0 means the section has no key, so the key goes at the end.
    while (at > 0 && !target.lines[at - 1].isKey) {
        --at;
    }
    if (at == 0) {
        at = target.lines.size();
    }
    Line line;
    line.isKey = true;
    line.key = std::string(key);
    line.value = std::string(value);
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void ProfileFile::SetMany(std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) {
        return;
    }
    Section& target = SectionForWriting(section);
    // Existing keys map by upper-cased name to their line index. Names added in this call are
    // stored with a '+' prefix and their index into added, so a key repeated in values updates its
    // pending line instead of adding a second one.
    std::unordered_map<std::string, std::size_t> lineOf;
    for (std::size_t i = 0; i < target.lines.size(); ++i) {
        if (target.lines[i].isKey) {
            lineOf.emplace(ToUpperAscii(target.lines[i].key), i);
        }
    }
    std::vector<Line> added;
    for (const auto& [key, value] : values) {
        const std::string upper = ToUpperAscii(key);
        if (const auto found = lineOf.find(upper); found != lineOf.end()) {
            // emplace kept the earliest index, so the first line of a duplicated name is the one
            // updated, as in Set.
            target.lines[found->second].value = value;
            continue;
        }
        if (const auto pending = lineOf.find("+" + upper); pending != lineOf.end()) {
            added[pending->second].value = value;
            continue;
        }
        lineOf.emplace("+" + upper, added.size());
        Line line;
        line.isKey = true;
        line.key = key;
        line.value = value;
        added.push_back(std::move(line));
    }
    // Where Set puts a new key: after the section's last key.
    std::size_t at = target.lines.size();
    while (at > 0 && !target.lines[at - 1].isKey) {
        --at;
    }
    if (at == 0) {
        at = target.lines.size();
    }
    // The new keys are inserted together, in the order they first appear in values.
    target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(at),
                        std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void ProfileFile::AddSection(std::string_view section) {
    SectionForWriting(section);
}

void ProfileFile::RemoveKey(std::string_view section, std::string_view key) {
    Section* found = FindSection(section);
    if (found == nullptr) {
        return;
    }
    for (auto it = found->lines.begin(); it != found->lines.end(); ++it) {
        if (it->isKey && EqualsNoCase(it->key, key)) {
            // Only the first matching line goes; a duplicate below it then becomes the one Find
            // reads.
            found->lines.erase(it);
            return;
        }
    }
}

void ProfileFile::RemoveSection(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->hasHeader && EqualsNoCase(it->name, section)) {
            // Only the first section of that name is removed.
            sections_.erase(it);
            return;
        }
    }
}

std::string ProfileFile::Text() const {
    std::string text;
    for (const Section& section : sections_) {
        // blankBefore is set only on appended sections; blank lines read by Parse are raw lines
        // and come out through the loop below.
        if (section.blankBefore) {
            text += "\r\n";
        }
        if (section.hasHeader) {
            text += "[" + section.name + "]\r\n";
        }
        for (const Line& line : section.lines) {
            // Keys are written as key=value without spaces, so spacing around '=' in the source is
            // not kept, while stored quotes are written back.
            text += line.isKey ? line.key + "=" + line.value : line.raw;
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace zephron::setup
