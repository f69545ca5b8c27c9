// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked reading of a binary input file held in memory: every read is tested against the end
// of the data, and every failure names the file, what was being read and the byte offset.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace serix {

// The whole file at path; raises the file error when it cannot be opened or read.
std::vector<unsigned char> ReadWholeFile(const std::string& path);
// The same as text, for a reader that keeps the bytes.
std::string ReadWholeFileText(const std::string& path);

class ByteCursor {
public:
    // `source` names the data in messages (the file's path); `title` is the message box title.
    ByteCursor(std::span<const unsigned char> bytes, std::string source, std::string title);

    void SetHighByteFirst(bool high) { highByteFirst_ = high; }
    bool HighByteFirst() const { return highByteFirst_; }

    std::uint64_t Offset() const { return pos_; }
    std::uint64_t Size() const { return bytes_.size(); }
    std::uint64_t Left() const { return bytes_.size() - pos_; }
    void Seek(std::uint64_t offset, const char* what);

    // n bytes from the current offset, which moves past them.
    std::span<const unsigned char> Take(std::uint64_t n, const char* what);
    void Skip(std::uint64_t n, const char* what) { Take(n, what); }
    // A whole number of `width` (1 to 8) bytes in the data's byte order.
    std::uint64_t Unsigned(int width, const char* what);
    std::int64_t Signed(int width, const char* what);
    float Float(const char* what);
    double Double(const char* what);
    // True (and moved past it) when the bytes at the current offset are `text`.
    bool SkipIf(std::string_view text);
    // The bytes at the current offset must be `text`.
    void Expect(std::string_view text);
    // Fails unless n bytes are left from the current offset.
    void Need(std::uint64_t n, const char* what) const;

    // The program's own check, with the message "<source>, byte <offset>: <problem>".
    [[noreturn]] void Fail(std::uint64_t offset, const std::string& problem) const;

private:
    std::span<const unsigned char> bytes_;
    std::string source_;
    std::string title_;
    std::uint64_t pos_ = 0;
    bool highByteFirst_ = false;
};

}  // namespace serix
