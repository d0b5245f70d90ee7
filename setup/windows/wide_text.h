// The installer keeps its text in UTF-8; the Windows API is called in its UTF-16 ("W") form, so
// that Japanese names need no particular ANSI code page.
#pragma once

#include <string>

namespace zephron::setup {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// The system's text for an error code (FormatMessage), without the line break at its end.
std::string ErrorText(unsigned long error);

}  // namespace zephron::setup
