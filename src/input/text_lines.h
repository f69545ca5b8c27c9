#pragma once
// An input text file read line by line, opened read-only. Lines may end with LF or CR LF; the
// CR is not part of the line.
#include <cstddef>
#include <fstream>
#include <string>

namespace serix {

// The longest line a reader accepts.
inline constexpr std::size_t kMaxLineLength = 32767;

class TextLines {
public:
    // Raises the file failure, naming the path, when the file cannot be opened.
    explicit TextLines(const std::string& path);
    // The next line; false at the end of the file.
    bool Next(std::string& line);
    // Lines read so far: the number of the line Next returned last.
    int LineNumber() const { return lineNumber_; }

private:
    std::ifstream in_;
    std::string path_;
    int lineNumber_ = 0;
};

}  // namespace serix
