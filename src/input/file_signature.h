#pragma once
// What a file's first bytes say it is, so that a file read as the wrong kind is named for what it
// looks like instead of having its bytes printed.
#include <string>
#include <string_view>

namespace serix {

// How many first bytes the checks look at.
inline constexpr std::size_t kSignatureBytes = 4096;

// "an Excel workbook (.xlsx), which --kind xlsx reads" for the known binary kinds; empty when the
// bytes name none.
std::string BinaryKindName(std::string_view head);

// The bytes name a known binary kind or hold a byte 0, which no text file has.
bool LooksBinary(std::string_view head);

// Raises the check under title when head (the file's first bytes) looks binary: "<path> is not a
// text file: it looks like ...".
void CheckTextFile(std::string_view head, const std::string& path, const std::string& title);

// Raises the check under title when path names a pipe (a FIFO, the /dev/fd/N of a shell's
// "<(...)", a standard input fed by "|") or a socket: a reader that reads its file twice would find
// only what its first pass left. Nothing is opened, so a pipe without a writer does not block.
void CheckReadableTwice(const std::string& path, const std::string& title);

// The same over the first bytes of the file at path (nothing when it cannot be opened: the reader
// reports that itself).
void CheckTextFileAt(const std::string& path, const std::string& title);

}  // namespace serix
