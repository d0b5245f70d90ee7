// Small text helpers shared by the script reader, the macros and the install run.
// Comparisons fold ASCII letters only: script keys, macros and paths are ASCII in practice,
// and Japanese text must compare byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace zephron::setup {

char AsciiUpper(char c);
std::string ToUpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Position of `needle` in `text` from `from` on, ASCII letters folded; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);
bool ContainsNoCase(std::string_view text, std::string_view needle);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// Spaces and tabs removed from both ends.
std::string_view Trim(std::string_view text);
// The text before the first `separator` (all of it when there is none).
std::string_view CutAt(std::string_view text, char separator);
// Printable ASCII turned into its full-width form (space into the ideographic space), as the
// failure report shows the system's error texts.
std::string ToFullWidth(std::string_view text);

}  // namespace zephron::setup
