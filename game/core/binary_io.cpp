#include "core/binary_io.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zephron::core {

void RecordWriter::putRaw(std::string_view raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
}

void RecordWriter::putFixed(std::string_view raw, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        bytes_.push_back(i < raw.size() ? static_cast<std::uint8_t>(raw[i]) : ' ');
}

void RecordWriter::putLittle(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::filesystem::path pathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool readFile(const std::string& path, Bytes& out) {
    // A folder opens as a stream on some systems and then throws on reading.
    if (!fileExists(path))
        return false;
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    if (!in)
        return false;
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    return !in.bad();
}

bool writeFileAtomically(const std::string& path, const Bytes& data) {
    const auto target = pathFromUtf8(path);
    auto temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathFromUtf8(path), ec);
}

}  // namespace zephron::core
