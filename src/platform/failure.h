// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one failure type: a message box title and text. Each front end catches it at the top,
// shows it (window) or prints it (batch), and ends the run; files written so far stay written.
#include <stdexcept>
#include <string>
#include <vector>

namespace serix {

// What kind of fault ended the run, for callers that act on it (an exit status, a binding's
// error class, a hint to add); the text is for people only.
enum class FailureKind {
    Check,       // the program's own check of the data or the run
    Input,       // a file or records that cannot be read as the kind chosen
    OtherKind,   // a file whose first bytes show another kind than the one chosen
    Usage,       // an option or argument that is wrong
    Arithmetic,  // overflow, division by zero, a value of the wrong type
    File,        // a file that cannot be opened, read or written
    Memory,      // memory that cannot be had
    Cancelled,   // the run was cancelled
};

// "check", "input", "other-kind", "usage", "arithmetic", "file", "memory", "cancelled".
const char* FailureKindName(FailureKind kind);

class Failure : public std::runtime_error {
public:
    Failure(std::string title, std::string text, FailureKind kind = FailureKind::Check)
        : std::runtime_error(title + ": " + text), title_(std::move(title)), text_(std::move(text)), kind_(kind) {}
    const std::string& Title() const { return title_; }
    const std::string& Text() const { return text_; }
    FailureKind Kind() const { return kind_; }
    // The same failure with more text after its own.
    Failure Extended(const std::string& more) const { return Failure(title_, text_ + more, kind_); }

private:
    std::string title_;
    std::string text_;
    FailureKind kind_;
};

// Raised when the user presses Cancel while a run is going: the program ends at once. The library
// call adds the output files that the run has begun and leaves incomplete, or, when the cancel
// came after the report was finished (during the band), the files that are whole.
struct Cancelled {
    std::vector<std::string> IncompleteFiles;
    std::vector<std::string> WholeFiles;
};

// Title of boxes that have no title of their own.
inline const char* const kProgramName = "Serix";

// Platform failures (the run-time errors of the original environment), with a text that says
// what was being done and with which value.
[[noreturn]] void RaiseOverflow(const std::string& what);
[[noreturn]] void RaiseTypeMismatch(const std::string& what);
[[noreturn]] void RaiseDivisionByZero(const std::string& what);
[[noreturn]] void RaiseFileError(const std::string& what);
// Memory that cannot be had: `what` names the table and its size.
[[noreturn]] void RaiseOutOfMemory(const std::string& what);
// The program's own check: a message box with this title and text.
[[noreturn]] void RaiseCheck(const std::string& title, const std::string& text);
// The same for a file that cannot be read as its kind, and for a wrong option or argument.
[[noreturn]] void RaiseInput(const std::string& title, const std::string& text);
[[noreturn]] void RaiseUsage(const std::string& title, const std::string& text);

}  // namespace serix
