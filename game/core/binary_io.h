// Little-endian fixed-layout records, shared by every data file of the game.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zephron::core {

using Bytes = std::vector<std::uint8_t>;

// Writes fields one after another, without alignment gaps.
class RecordWriter {
  public:
    void putU8(std::uint8_t v) { bytes_.push_back(v); }
    void putI16(std::int16_t v) { putLittle(static_cast<std::uint16_t>(v), 2); }
    void putI32(std::int32_t v) { putLittle(static_cast<std::uint32_t>(v), 4); }
    void putF32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        putLittle(bits, 4);
    }
    void putF64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        putLittle(bits, 8);
    }
    void putRaw(std::string_view raw);
    // A fixed-length text field: the bytes, cut or padded with spaces to `length`.
    void putFixed(std::string_view raw, std::size_t length);
    // Pads the record with zero bytes up to `length`.
    void padTo(std::size_t length) {
        if (bytes_.size() < length)
            bytes_.resize(length, 0);
    }
    const Bytes& bytes() const { return bytes_; }

  private:
    // Out of line: inlined into a writer that starts empty, GCC 12 at -O3 takes the vector's
    // growth for a write past its end (-Wstringop-overflow), a false alarm.
    void putLittle(std::uint64_t v, int n);
    Bytes bytes_;
};

// Reads fields in order; bytes past the end of the data read as zero.
class RecordReader {
  public:
    RecordReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit RecordReader(const Bytes& b) : RecordReader(b.data(), b.size()) {}

    std::uint8_t u8() { return byteAt(pos_++); }
    std::int16_t i16() { return static_cast<std::int16_t>(little(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(little(4)); }
    float f32() {
        const auto bits = static_cast<std::uint32_t>(little(4));
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double f64() {
        const std::uint64_t bits = little(8);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string raw(std::size_t n) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>(u8());
        return s;
    }
    void skip(std::size_t n) { pos_ += n; }
    std::size_t position() const { return pos_; }

  private:
    std::uint8_t byteAt(std::size_t i) const { return i < size_ ? data_[i] : 0; }
    std::uint64_t little(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(byteAt(pos_ + i)) << (8 * i);
        pos_ += n;
        return v;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Whole-file helpers (file_access.cpp). Data files are opened only when they are regular files
// (never a FIFO or a device, which could block or never end) and read only up to the bound of
// their format, so a huge or hostile file cannot stall the game or fill its memory.
enum class ReadStatus {
    Ok,
    Missing,     // nothing at the path
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // bigger than the format allows
    WrongKind,   // the right size, but its records are not of the expected kind (callers check)
    Unreadable,  // no permission, or an I/O error
};
// Up to what a file of no fixed format is read (the opponent list, merge inputs).
constexpr std::size_t kDefaultReadLimit = 4u << 20;
ReadStatus readDataFile(const std::string& path, Bytes& out, std::size_t maxBytes = kDefaultReadLimit);
// The first `maxBytes` of a regular file of any size (files read record by record up to a count).
ReadStatus readDataFilePrefix(const std::string& path, Bytes& out, std::size_t maxBytes);
// readDataFile() == Ok.
bool readFile(const std::string& path, Bytes& out, std::size_t maxBytes = kDefaultReadLimit);
// A short Japanese reason for a failed read, for messages ("ファイルが大きすぎます").
std::string ReadStatusText(ReadStatus status);

// Writes `data` to a new temporary file beside `path` (created exclusively under a unique name,
// never through a link), flushes it to the disk and renames it over `path`: a failure part-way
// leaves the old file as it was, and two programs saving the same file never share a temporary.
// Refuses a `path` that is a folder, FIFO or device. Leftovers of our own older than a few
// minutes (a program killed mid-save) are removed on the way.
bool writeFileAtomically(const std::string& path, const Bytes& data);
// True when `name` (a file name, no folder) is one of our temporaries for the file `target`.
bool IsOwnTemporaryName(std::string_view name, std::string_view target);
// Removes our temporaries of `path` left older than `maxAgeSeconds`; returns how many.
int RemoveStaleTemporaries(const std::string& path, int maxAgeSeconds);
// A regular file (or a link to one) is at `path`.
bool fileExists(const std::string& path);
// Nothing at all is at `path`: no file, folder, FIFO or link (a dangling link included). A new
// data file is made only there; anything else in its place is named, never replaced.
bool nothingAt(const std::string& path);
// Paths are carried as UTF-8 text throughout the game.
std::filesystem::path pathFromUtf8(const std::string& utf8);

}  // namespace zephron::core
