// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/text_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

}  // namespace

TextLines::TextLines(const std::string& path, std::size_t longest)
    : path_(path), keep_(longest + 1), buffer_(new char[kBufferBytes]) {
    // Cleared so that a reason left by an earlier call is not reported for this one.
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        const int err = errno;
        RaiseFileError("cannot open " + path + " for reading" +
                       (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
    }
}

TextLines::~TextLines() {
    if (file_ != nullptr) std::fclose(file_);
}

// Refills an emptied buffer; false means the end of the file. A read error counts only when no
// bytes came with it, so bytes read before the error are still delivered.
bool TextLines::Fill() {
    errno = 0;
    const std::size_t got = std::fread(buffer_.get(), 1, kBufferBytes, file_);
    if (got == 0 && std::ferror(file_)) {
        const int err = errno;
        RaiseFileError("cannot read " + path_ + " after line " + IntText(lineNumber_) +
                       (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
    }
    begin_ = 0;
    end_ = got;
    return got > 0;
}

bool TextLines::Next(std::string& line) {
    line.clear();
    std::size_t length = 0;
    char last = '\0';
    bool found = false;  // a character or a line end of this line has been read
    for (;;) {
        if (begin_ == end_ && !Fill()) break;
        const char* from = buffer_.get() + begin_;
        const std::size_t left = end_ - begin_;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', left));
        const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - from) : left;
        if (line.size() < keep_) line.append(from, std::min(n, keep_ - line.size()));
        // Remembered across refills, because a CR may end one buffer and its LF begin the next.
        if (n > 0) last = from[n - 1];
        length += n;
        found = true;
        begin_ += n;
        if (lf != nullptr) {
            ++begin_;
            break;
        }
    }
    // A line end alone counts as an empty line, but nothing after the final LF does: "a\n" is one
    // line.
    if (!found) return false;
    ++lineNumber_;
    if (last == '\r') {
        --length;
        // The CR is removed only if it was kept. With `longest` 5, six characters are kept:
        // "abcdef" and CR has length 7, then 6, and the kept text has no CR to lose.
        if (line.size() > length) line.pop_back();
    }
    lineLength_ = length;
    return true;
}

}  // namespace serix
