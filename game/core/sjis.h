// Shift-JIS (code page 932) <-> UTF-8 conversion for the text fields of the data files.
#pragma once

#include <string>
#include <string_view>

namespace zephron::core::sjis {

// Decodes Shift-JIS bytes to UTF-8. Bytes that are not valid Shift-JIS become U+FFFD.
std::string toUtf8(std::string_view sjisBytes);

// Encodes UTF-8 text as Shift-JIS. Characters the code page lacks become '?'.
std::string fromUtf8(std::string_view utf8);

// Number of bytes of the longest prefix of `sjisBytes` with at most `maxBytes` bytes
// that does not split a double-byte character.
std::size_t prefixLength(std::string_view sjisBytes, std::size_t maxBytes);

}  // namespace zephron::core::sjis
