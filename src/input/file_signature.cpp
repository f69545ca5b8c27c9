/*
 * Judges a file by its first bytes. BinaryKindName turns known signatures into a phrase,
 * LooksBinary adds the test for a byte 0, and CheckTextFile builds the failure from both.
 * CheckTextFileAt reads the head of a file from disk and passes it to the same check.
 * CheckReadableTwice stands apart: it asks the file system what the path names and reads no bytes.
 */
#include "input/file_signature.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/failure.h"

namespace serix {

namespace {

// substr stops at the end of s, so input shorter than the prefix simply does not match.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool Holds(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Stata releases 102 to 115: release, byte order 1 or 2, file type 1.
bool IsOldStata(std::string_view h) {
    // Guards the reads of h[0] to h[2] below against an empty or very short file.
    if (h.size() < 4) return false;
    const auto release = static_cast<unsigned char>(h[0]);
    return release >= 102 && release <= 115 && (h[1] == 1 || h[1] == 2) && h[2] == 1;
}

constexpr unsigned char kSasMagic[32] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0xc2, 0xea, 0x81, 0x60, 0xb3, 0x14, 0x11, 0xcf, 0xbd, 0x92,
                                         0x08, 0x00, 0x09, 0xc7, 0x31, 0x8c, 0x18, 0x1f, 0x10, 0x11};

}  // namespace

// Each phrase carries its own article, because CheckTextFile sets it straight after "it looks
// like".
std::string BinaryKindName(std::string_view h) {
    using namespace std::string_view_literals;
    if (StartsWith(h, "PK\x03\x04"sv)) {
        // Both spreadsheet kinds are ZIP archives, told apart by names found in the given bytes.
        // If those names lie further on in the file, the answer is the plain "a ZIP archive".
        if (Holds(h, "application/vnd.oasis.opendocument.spreadsheet"))
            return "an OpenDocument spreadsheet (.ods), which --kind ods reads";
        if (Holds(h, "xl/") || Holds(h, "[Content_Types].xml"))
            return "an Excel workbook (.xlsx), which --kind xlsx reads";
        return "a ZIP archive";
    }
    if (StartsWith(h, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv))
        return "an Excel 97-2003 workbook (.xls) or another old Office file, which this program does not read; "
               "save it as .xlsx or .csv";
    if (StartsWith(h, "<stata_dta>") || IsOldStata(h)) return "a Stata data set (.dta), which --kind stata reads";
    // The sv suffix keeps the full length of the literal; as a plain C string it would end at its
    // first byte 0, be empty, and match every input.
    if (StartsWith(h, "\x00\x00\x02\x00\x04\x04"sv) || StartsWith(h, "\x00\x00\x02\x00\x05\x04"sv) ||
        StartsWith(h, "\x00\x00\x02\x00\x06\x04"sv))
        return "a Lotus worksheet (.wk1), which --kind worksheet reads";
    if (StartsWith(h, "$FL2")) return "an SPSS data file (.sav), which --kind sav reads";
    if (StartsWith(h, "$FL3")) return "a compressed SPSS data file (.zsav), which --kind zsav reads";
    // The length is given explicitly because the array begins with bytes of value 0.
    if (StartsWith(h, std::string_view(reinterpret_cast<const char*>(kSasMagic), sizeof kSasMagic)))
        return "a SAS data set (.sas7bdat), which --kind sas7bdat reads";
    if (StartsWith(h, "HEADER RECORD*******LIB"))
        return "a SAS transport file (.xpt), which this program does not read; save it as .sas7bdat";
    if (StartsWith(h, "%PDF")) return "a PDF document";
    if (StartsWith(h, "\x1f\x8b"sv)) return "a gzip-compressed file; uncompress it first";
    return std::string();
}

bool LooksBinary(std::string_view head) {
    // Both tests are needed: a known format, such as a PDF, may have no byte 0 in its head, and an
    // unknown one is noticed only by such a byte.
    return !BinaryKindName(head).empty() || head.find('\0') != std::string_view::npos;
}

void CheckTextFile(std::string_view head, const std::string& path, const std::string& title) {
    using namespace std::string_view_literals;
    // Callers may hand over a whole file, as ParseCsv does. The cut makes the verdict the same as
    // for CheckTextFileAt, which reads no more than this.
    head = head.substr(0, kSignatureBytes);
    if (!LooksBinary(head)) return;
    // Excel's "Unicode Text" and other tools' UTF-16 start with a byte-order mark; its bytes of
    // value 0 make no binary file.
    if (StartsWith(head, "\xff\xfe"sv) || StartsWith(head, "\xfe\xff"sv))
        RaiseCheck(title, path + " is UTF-16 text, which this program does not read: save it as UTF-8 "
                                 "(in Excel: \"CSV UTF-8\").");
    std::string kind = BinaryKindName(head);
    // With no known signature, only a byte 0 can have led here.
    if (kind.empty()) kind = "a binary file (it holds bytes of value 0)";
    RaiseCheck(title, path + " is not a text file: it looks like " + kind + ".");
}

void CheckReadableTwice(const std::string& path, const std::string& title) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;  // the reader says why it cannot open it
    // stat follows symbolic links, so a link is judged by what it leads to. Regular files pass.
    if (!S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode)) return;
    RaiseCheck(title, path + " is a pipe, not a file: its text can be read only once, and this kind is read twice "
                             "(a first pass counts the lines). Save the text to a file and read that.");
}

void CheckTextFileAt(const std::string& path, const std::string& title) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string head(kSignatureBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // The buffer starts as all zeros, so the unread part must go: a text of 100 bytes would
    // otherwise keep 3996 bytes of value 0 and be refused as binary.
    head.resize(static_cast<std::size_t>(in.gcount()));
    CheckTextFile(head, path, title);
}

}  // namespace serix
