// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/file_signature.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "input/file_kinds.h"
#include "platform/failure.h"

namespace serix {

namespace {

using namespace std::string_view_literals;

// A head shorter than the prefix compares unequal, since substr stops at the end of s. An empty
// prefix would match every head.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool Holds(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Stata releases 102 to 115: release, byte order 1 or 2, file type 1.
bool IsOldStata(std::string_view h) {
    // Must come before the indexing below, which checks no bounds.
    if (h.size() < 4) return false;
    const auto release = static_cast<unsigned char>(h[0]);
    return release >= 102 && release <= 115 && (h[1] == 1 || h[1] == 2) && h[2] == 1;
}

constexpr unsigned char kSasMagic[32] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0xc2, 0xea, 0x81, 0x60, 0xb3, 0x14, 0x11, 0xcf, 0xbd, 0x92,
                                         0x08, 0x00, 0x09, 0xc7, 0x31, 0x8c, 0x18, 0x1f, 0x10, 0x11};

// The byte-order marks of little-endian and big-endian UTF-16.
bool IsUtf16Head(std::string_view h) { return StartsWith(h, "\xff\xfe"sv) || StartsWith(h, "\xfe\xff"sv); }

}  // namespace

bool IsZipHead(std::string_view h) { return StartsWith(h, "PK\x03\x04"sv); }
// An OpenDocument archive stores its media type uncompressed near the start, so the text can be
// searched for without unpacking.
bool IsOdsHead(std::string_view h) {
    return IsZipHead(h) && Holds(h, "application/vnd.oasis.opendocument.spreadsheet");
}
// ZIP entry names are stored uncompressed, so either name shows if it falls within the head.
// OpenDocument is ruled out first, which keeps one archive from matching both kinds.
bool IsXlsxHead(std::string_view h) {
    return IsZipHead(h) && !IsOdsHead(h) && (Holds(h, "xl/") || Holds(h, "[Content_Types].xml"));
}
bool IsOldOfficeHead(std::string_view h) { return StartsWith(h, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv); }
bool IsStataHead(std::string_view h) { return StartsWith(h, "<stata_dta>") || IsOldStata(h); }
// The sv suffix keeps the bytes of value 0 in the literals. As plain C strings they would end at
// the first byte, leaving an empty prefix that matches every head.
bool IsWorksheetHead(std::string_view h) {
    return StartsWith(h, "\x00\x00\x02\x00\x04\x04"sv) || StartsWith(h, "\x00\x00\x02\x00\x05\x04"sv) ||
           StartsWith(h, "\x00\x00\x02\x00\x06\x04"sv);
}
bool IsSavHead(std::string_view h) { return StartsWith(h, "$FL2"); }
bool IsZsavHead(std::string_view h) { return StartsWith(h, "$FL3"); }
bool IsSas7bdatHead(std::string_view h) {
    // The length is given explicitly because the magic begins with twelve bytes of value 0, where
    // a C string would already end.
    return StartsWith(h, std::string_view(reinterpret_cast<const char*>(kSasMagic), sizeof kSasMagic));
}
bool IsSasTransportHead(std::string_view h) { return StartsWith(h, "HEADER RECORD*******LIB"); }
bool IsPdfHead(std::string_view h) { return StartsWith(h, "%PDF"); }
bool IsGzipHead(std::string_view h) { return StartsWith(h, "\x1f\x8b"sv); }
bool IsTextHead(std::string_view h) {
    return !h.empty() && !IsUtf16Head(h) && h.find('\0') == std::string_view::npos;
}

// The static empty string gives the returned reference something to refer to when nothing was
// recognised.
const std::string& SniffedKind::LooksLike() const {
    static const std::string kNothing;
    return row != nullptr ? row->looksLike : foreign != nullptr ? foreign->looksLike : kNothing;
}

// The first match in table order wins. The result points into rows, or into the foreign table, so
// rows must outlive it.
SniffedKind SniffKind(std::string_view head, const FileKindTable& rows) {
    head = head.substr(0, kSignatureBytes);
    // Binary signatures are exact; text is what remains, so it is tried last.
    for (const FileKindRow& row : rows)
        if (row.signature != nullptr && !row.text && row.signature(head)) return {&row, nullptr};
    // Foreign signatures come after the binary rows, because IsZipHead also holds for every .xlsx
    // and .ods head. They come before text, because a PDF head without a byte 0 would pass as
    // text.
    for (const ForeignSignature& f : ForeignSignatures())
        if (f.signature(head)) return {nullptr, &f};
    for (const FileKindRow& row : rows)
        if (row.signature != nullptr && row.text && row.signature(head)) return {&row, nullptr};
    return {};
}

// Either sign is enough: a "%PDF" head counts without any byte 0, and unrecognised bytes count
// once one of them is 0.
bool LooksBinary(std::string_view head) {
    const SniffedKind sniffed = SniffKind(head);
    return (sniffed.Known() && (sniffed.row == nullptr || !sniffed.row->text)) ||
           head.substr(0, kSignatureBytes).find('\0') != std::string_view::npos;
}

void CheckTextFile(std::string_view head, const std::string& path, const std::string& title, KindWording wording) {
    head = head.substr(0, kSignatureBytes);
    if (!LooksBinary(head)) return;
    // Excel's "Unicode Text" and other tools' UTF-16 start with a byte-order mark; its bytes of
    // value 0 make no binary file.
    if (IsUtf16Head(head))
        RaiseInput(title, path + " is UTF-16 text, which this program does not read: save it as UTF-8 "
                                 "(in Excel: \"CSV UTF-8\").");
    // Empty when only a byte 0 gave the head away: no signature matched, so there is no kind to
    // suggest.
    std::string kind = LooksLikeText(SniffKind(head), wording);
    if (kind.empty()) kind = "a binary file (it holds bytes of value 0)";
    // LoadInputFile passes an OtherKind failure on unchanged, so the message does not gain a
    // second line saying what the file looks like.
    throw Failure(title, path + " is not a text file: it looks like " + kind + ".", FailureKind::OtherKind);
}

// stat follows links, so a link to a pipe is judged by the pipe itself.
void CheckReadableTwice(const std::string& path, const std::string& title) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;  // the reader says why it cannot open it
    if (!S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode)) return;
    RaiseInput(title, path + " is a pipe, not a file: its text can be read only once, and this kind is read twice "
                             "(a first pass counts the lines). Save the text to a file and read that.");
}

std::string FileHead(const std::string& path) {
    // A pipe would block without a writer, or lose what is read here.
    std::error_code ec;
    // With ec given, a path that does not exist yields false instead of an exception, and so an
    // empty head.
    if (!std::filesystem::is_regular_file(path, ec)) return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::string head(kSignatureBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A short file fills only part of the buffer. For 10 bytes read, the other 4086 would stay 0
    // and make plain text look binary.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

void CheckTextFileAt(const std::string& path, const std::string& title, KindWording wording) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string head(kSignatureBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to the bytes read for the same reason as in FileHead.
    head.resize(static_cast<std::size_t>(in.gcount()));
    CheckTextFile(head, path, title, wording);
}

}  // namespace serix
