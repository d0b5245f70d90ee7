#include "ui/memo_file.h"

#include "core/binary_io.h"
#include "core/sjis.h"

using namespace zephron::core;

namespace zephron::ui {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// More than any note pad holds; a bigger file is not read into the window.
constexpr std::size_t kMemoMaxSize = 1u << 20;

std::string utf8Path(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string MemoFile_Read(const std::filesystem::path& file) {
    const std::string path = utf8Path(file);
    Bytes raw;
    const ReadStatus status = readDataFile(path, raw, kMemoMaxSize);
    if (status == ReadStatus::Missing) {
        writeFileAtomically(path, {});
        return {};
    }
    if (status != ReadStatus::Ok)
        return {};  // a FIFO, a folder or a huge file: nothing to show, and nothing is created
    const std::string bytes(raw.begin(), raw.end());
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
    const std::string encoded = sjis::fromUtf8(body) + "\r\n";
    // Saved whole through a temporary file: on a full disk the old memo stays as it was.
    return writeFileAtomically(utf8Path(file), Bytes(encoded.begin(), encoded.end()));
}

}  // namespace zephron::ui
