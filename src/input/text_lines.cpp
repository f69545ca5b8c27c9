#include "input/text_lines.h"

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace serix {

TextLines::TextLines(const std::string& path) : path_(path) {
    errno = 0;
    in_.open(path, std::ios::in | std::ios::binary);
    if (!in_.is_open()) {
        const int err = errno;
        RaiseFileError("cannot open " + path + " for reading" +
                       (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
    }
}

bool TextLines::Next(std::string& line) {
    if (!std::getline(in_, line)) {
        if (in_.bad()) RaiseFileError("cannot read " + path_ + " after line " + std::to_string(lineNumber_));
        return false;
    }
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace serix
