// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/byte_cursor.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/memory_limit.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Loads a whole file into memory and reads binary values from such bytes through a bounds-checked
// cursor. ReadInto serves both the byte and the text loader. The numeric reads go through Unsigned
// to Take, and Take calls Need before it moves the offset, so a read that fails leaves the
// position where it was. The cursor only views the bytes, so their owner must outlive it, and the
// byte order has to be set before the first number that depends on it.
template <class Bytes>
Bytes ReadInto(const std::string& path) {
    // Cleared so that an error left by an earlier call is not reported as the reason; if it is
    // still 0 after a failed open, the message gives no reason.
    errno = 0;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        const int err = errno;
        RaiseFileError("cannot open " + path + " for reading" +
                       (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
    }
    // The file's size, where it has one, is taken in one allocation: growing the table while
    // reading would need up to twice the file's size.
    Bytes bytes;
    // With an error code these calls report failure without throwing; a size that cannot be had
    // only skips the reservation, and the loop below still reads the file.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > 0)
            WithMemory("reading " + path, size, [&] { bytes.reserve(static_cast<std::size_t>(size)); });
    }
    // Read through the stream (not its buffer) so that a failing read, a directory for one, sets
    // badbit instead of throwing.
    char chunk[1 << 16];
    // The last, short chunk makes read fail but still has a count: 70000 bytes arrive as 65536 and
    // then 4464, and the next read gets 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (in.bad()) break;
    }
    if (in.bad()) RaiseFileError("cannot read " + path);
    return bytes;
}

}  // namespace

std::vector<unsigned char> ReadWholeFile(const std::string& path) { return ReadInto<std::vector<unsigned char>>(path); }

std::string ReadWholeFileText(const std::string& path) { return ReadInto<std::string>(path); }

ByteCursor::ByteCursor(std::span<const unsigned char> bytes, std::string source, std::string title)
    : bytes_(bytes), source_(std::move(source)), title_(std::move(title)) {}

void ByteCursor::Fail(std::uint64_t offset, const std::string& problem) const {
    RaiseCheck(title_, source_ + ", byte " + IntText(static_cast<long long>(offset)) + ": " + problem);
}

void ByteCursor::Need(std::uint64_t n, const char* what) const {
    // Compared with what is left, not as pos_ + n, which could wrap for a huge n. Left cannot
    // underflow because pos_ never passes Size.
    if (n <= Left()) return;
    Fail(pos_, std::string("the file ends (after ") + IntText(static_cast<long long>(Size())) +
                   " bytes) while reading " + what + ", which needs " + std::to_string(n) + " bytes from here.");
}

void ByteCursor::Seek(std::uint64_t offset, const char* what) {
    // An offset equal to Size is allowed: it is the end of the data, with nothing left to read.
    if (offset > Size())
        Fail(pos_, std::string("the file ends (after ") + IntText(static_cast<long long>(Size())) + " bytes) before " +
                       what + ", at byte " + std::to_string(offset) + ".");
    pos_ = offset;
}

std::span<const unsigned char> ByteCursor::Take(std::uint64_t n, const char* what) {
    Need(n, what);
    // Need has already bounded n by the data in memory, so the narrowing casts lose nothing. The
    // result is a view, not a copy.
    const auto part = bytes_.subspan(static_cast<std::size_t>(pos_), static_cast<std::size_t>(n));
    pos_ += n;
    return part;
}

std::uint64_t ByteCursor::Unsigned(int width, const char* what) {
    const auto b = Take(static_cast<std::uint64_t>(width), what);
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        // Picks the bytes from most to least significant: 01 02 gives 258 with the high byte first
        // and 513 otherwise.
        const std::size_t k = static_cast<std::size_t>(highByteFirst_ ? i : width - 1 - i);
        v = (v << 8) | b[k];
    }
    return v;
}

std::int64_t ByteCursor::Signed(int width, const char* what) {
    const std::uint64_t v = Unsigned(width, what);
    if (width == 8) return static_cast<std::int64_t>(v);
    const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
    // Extends the sign without a branch. For one byte FF, 255 ^ 128 is 127 and 127 - 128 is -1;
    // for 7F, 255 - 128 is 127. Width 8 returned above, as it already fills the result.
    return static_cast<std::int64_t>(v ^ sign) - static_cast<std::int64_t>(sign);
}

float ByteCursor::Float(const char* what) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(Unsigned(4, what)));
}

double ByteCursor::Double(const char* what) { return std::bit_cast<double>(Unsigned(8, what)); }

bool ByteCursor::SkipIf(std::string_view text) {
    // Tested before memcmp, which would otherwise read past the end of the data.
    if (text.size() > Left()) return false;
    if (std::memcmp(bytes_.data() + pos_, text.data(), text.size()) != 0) return false;
    pos_ += text.size();
    return true;
}

void ByteCursor::Expect(std::string_view text) {
    if (SkipIf(text)) return;
    std::string found;
    // Shows at most as many bytes as were expected, fewer at the end of the data, with "?" for
    // those outside printable ASCII.
    for (std::uint64_t i = pos_; i < Size() && found.size() < text.size(); ++i) {
        const unsigned char c = bytes_[static_cast<std::size_t>(i)];
        found += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    Fail(pos_, "expected \"" + std::string(text) + "\" but found \"" + found + "\"" +
                   (Left() < text.size() ? " and the end of the file." : "."));
}

}  // namespace serix
