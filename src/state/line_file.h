// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text output file written line by line, each line ending with CR LF, one byte per character.
// Every line is flushed at once, so whatever was written before a failure stays on disk.
#include <cstdio>
#include <string>

namespace serix {

class LineFile {
public:
    LineFile() = default;
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile() { Release(); }

    // Creates or empties the file; raises the file failure when it cannot be created.
    void Open(const std::string& path);
    // Opens no file: lines are kept in Text() only (an analysis that writes no files).
    void OpenInMemory(const std::string& path);
    bool IsOpen() const { return file_ != nullptr || inMemory_; }
    // Every line written since Open, with its CR LF, when KeepText(true) was set before.
    void KeepText(bool keep) { keep_ = keep; }
    const std::string& Text() const { return text_; }
    // Writes text followed by CR LF.
    void WriteLine(const std::string& text);
    // Closes the file; raises the file failure, naming the file and the system's reason, when the
    // system reports that it could not be finished. Nothing happens when no file is open.
    void Close();
    // Closes without a check: for a run that has already ended with a failure or a cancel.
    void Release() noexcept;
    const std::string& Path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool inMemory_ = false;
    bool keep_ = false;
    std::string text_;
};

}  // namespace serix
