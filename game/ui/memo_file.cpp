#include "ui/memo_file.h"

#include <fstream>
#include <iterator>

#include "core/sjis.h"

using namespace zephron::core;

namespace zephron::ui {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string MemoFile_Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::ofstream create(file, std::ios::binary);
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string text;
    text.reserve(bytes.size());
    for (char c : sjis::toUtf8(bytes)) {
        if (c != '\r')
            text += c;
    }
    return text;
}

bool MemoFile_Write(const std::filesystem::path& file, const std::string& utf8Text) {
    std::size_t begin = 0;
    std::size_t end = utf8Text.size();
    while (begin < end && isBlank(utf8Text[begin]))
        ++begin;
    while (end > begin && isBlank(utf8Text[end - 1]))
        --end;
    std::string body;
    for (char c : utf8Text.substr(begin, end - begin)) {
        if (c == '\n')
            body += "\r\n";  // the file keeps the line ends of a Windows text file
        else if (c != '\r')
            body += c;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << sjis::fromUtf8(body) << "\r\n";
    return static_cast<bool>(out.flush());
}

}  // namespace zephron::ui
