// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file's first bytes say it is, so that a file read as the wrong kind is named for what it
// looks like instead of having its bytes printed.
#include <string>
#include <string_view>

#include "state/run_state.h"

namespace serix {

// How many first bytes the checks look at.
inline constexpr std::size_t kSignatureBytes = 4096;

// The signatures of the kinds' first bytes (the rows of file_kinds.h name them).
bool IsStataHead(std::string_view head);
bool IsWorksheetHead(std::string_view head);
bool IsXlsxHead(std::string_view head);
bool IsOdsHead(std::string_view head);
bool IsSavHead(std::string_view head);
bool IsZsavHead(std::string_view head);
bool IsSas7bdatHead(std::string_view head);
// Text: some bytes, none of value 0, and no UTF-16 byte-order mark.
bool IsTextHead(std::string_view head);
// Files no kind reads.
bool IsZipHead(std::string_view head);
bool IsOldOfficeHead(std::string_view head);
bool IsSasTransportHead(std::string_view head);
bool IsPdfHead(std::string_view head);
bool IsGzipHead(std::string_view head);

// The bytes name a known binary kind or hold a byte 0, which no text file has.
bool LooksBinary(std::string_view head);

// Raises the check under title when head (the file's first bytes) looks binary: "<path> is not a
// text file: it looks like ...", the kind to choose named as wording says.
void CheckTextFile(std::string_view head, const std::string& path, const std::string& title,
                   KindWording wording = KindWording::Flag);

// Raises the check under title when path names a pipe (a FIFO, the /dev/fd/N of a shell's
// "<(...)", a standard input fed by "|") or a socket: a reader that reads its file twice would find
// only what its first pass left. Nothing is opened, so a pipe without a writer does not block.
void CheckReadableTwice(const std::string& path, const std::string& title);

// The first bytes of the regular file at path (empty for a pipe, or when it cannot be opened).
std::string FileHead(const std::string& path);

// The same check over the first bytes of the file at path (nothing when it cannot be opened: the
// reader reports that itself).
void CheckTextFileAt(const std::string& path, const std::string& title, KindWording wording = KindWording::Flag);

}  // namespace serix
