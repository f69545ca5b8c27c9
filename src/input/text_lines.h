// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An input text file read line by line, opened read-only. Lines may end with LF or CR LF; the
// CR is not part of the line. Lines are read as they stream, in a buffer of fixed size: of a line
// longer than the reader accepts only the beginning is kept, so that a file without line breaks
// (a binary file, say) takes no more memory than a short one.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace serix {

// The longest line a reader accepts.
inline constexpr std::size_t kMaxLineLength = 32767;

class TextLines {
public:
    // Raises the file failure, naming the path, when the file cannot be opened. Of each line at
    // most `longest` + 1 characters are kept: enough to tell that it is too long.
    explicit TextLines(const std::string& path, std::size_t longest = kMaxLineLength);
    ~TextLines();
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    // The next line (its first `longest` + 1 characters); false at the end of the file. A failing
    // read raises the file failure with the system's reason.
    bool Next(std::string& line);
    // The whole length of the line Next returned last, however much of it was kept.
    std::size_t LineLength() const { return lineLength_; }
    // Lines read so far: the number of the line Next returned last.
    int LineNumber() const { return lineNumber_; }

private:
    bool Fill();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::size_t keep_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the unread part of buffer_
    std::size_t lineLength_ = 0;
    int lineNumber_ = 0;
};

}  // namespace serix
