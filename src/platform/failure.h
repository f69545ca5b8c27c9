#pragma once
// The one failure type: a message box title and text. Each front end catches it at the top,
// shows it (window) or prints it (batch), and ends the run; files written so far stay written.
#include <stdexcept>
#include <string>
#include <vector>

namespace serix {

class Failure : public std::runtime_error {
public:
    Failure(std::string title, std::string text)
        : std::runtime_error(title + ": " + text), title_(std::move(title)), text_(std::move(text)) {}
    const std::string& Title() const { return title_; }
    const std::string& Text() const { return text_; }

private:
    std::string title_;
    std::string text_;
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

}  // namespace serix
