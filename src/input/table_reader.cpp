/*
 * Reads a table file of a given kind into memory, picks the parser for it and hands the finished
 * table to the loader. ReadTableFile takes its input from the run's settings; ReadTableData does
 * the reading without touching the run state. The size is checked before the bytes are loaded, and
 * for kinds other than CSV the leading bytes are checked before a parser gets them. One title,
 * chosen by kind, heads the messages of these steps.
 */
#include "input/table_reader.h"

#include <filesystem>

#include "input/byte_cursor.h"
#include "input/csv_reader.h"
#include "input/file_signature.h"
#include "input/sheet_reader.h"
#include "input/stat_file_reader.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

std::string TableReaderTitle(int kind) {
    switch (kind) {
        case kFileCsv: return "Read error in Module ReadCsvFile";
        case kFileXlsx:
        case kFileOds: return "Read error in Module ReadSheetFile";
        default: return "Read error in Module ReadStatFile";
    }
}

namespace {

// The texts must match the options that BinaryKindName writes into its descriptions, since
// CheckKindOfBytes searches for them there. CSV has no case and would fall to the default.
const char* KindOption(int kind) {
    switch (kind) {
        case kFileXlsx: return "--kind xlsx";
        case kFileOds: return "--kind ods";
        case kFileSav:
        case kFileZsav: return "--kind sav";  // the SPSS reader takes both
        case kFilePor: return "--kind por";
        default: return "--kind sas7bdat";
    }
}

const char* KindWords(int kind) {
    switch (kind) {
        case kFileXlsx: return "an Excel workbook (.xlsx)";
        case kFileOds: return "an OpenDocument spreadsheet (.ods)";
        case kFileSav:
        case kFileZsav: return "an SPSS data file";
        case kFilePor: return "an SPSS portable file";
        default: return "a SAS data set";
    }
}

// A file whose first bytes name another kind than the one it is read as (a workbook saved as .xls
// but named .xlsx, a Stata file read as SPSS) is named for what it is, not for what its reader
// could not make of it.
void CheckKindOfBytes(std::string_view bytes, int kind, const std::string& path, const std::string& title) {
    std::string named = BinaryKindName(bytes.substr(0, kSignatureBytes));
    // Unknown bytes and a plain ZIP archive are left to the reader: both workbook kinds are ZIP
    // archives, so that name alone contradicts neither.
    if (named.empty() || named == "a ZIP archive") return;
    // Both SPSS kinds share one option here, so a zsav file read as sav, or the reverse, passes
    // the next test. 11 is the length of "--kind zsav".
    if (named.find("--kind zsav") != std::string::npos) named.replace(named.find("--kind zsav"), 11, "--kind sav");
    if (named.find(KindOption(kind)) != std::string::npos) return;
    RaiseCheck(title, path + " cannot be read as " + KindWords(kind) + ": it looks like " + named + ".");
}

}  // namespace

TableData ReadTableData(const std::string& path, int kind, const std::string& sheet) {
    const std::string title = TableReaderTitle(kind);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // If the size cannot be found, the limit is not applied and ReadWholeFile deals with the path
    // itself.
    if (!ec && size > kMaxTableFileBytes)
        RaiseCheck(title, path + " has " + std::to_string(size) + " bytes; a table file may have at most " +
                              std::to_string(kMaxTableFileBytes >> 20) + " MiB.");
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    // Only a view of bytes, so it is valid just until this function returns; the parsers run
    // within that time.
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (kind) {
        // CSV leaves before the check of the leading bytes, whose wording would take it for a SAS
        // data set.
        case kFileCsv: return ParseCsv(data, path, title);
        default: break;
    }
    CheckKindOfBytes(data, kind, path, title);
    switch (kind) {
        case kFileXlsx:
        case kFileOds: return ReadSheetBytes(data, path, kind, sheet, title);
        default: return ReadStatFileBytes(data, path, kind, title);
    }
}

void ReadTableFile(RunState& st) {
    const RunSettings& s = st.Settings;
    const TableData table = ReadTableData(s.InputPath, s.FileKind, s.SheetName);
    // Runs only once the whole table has been parsed, so a file refused while reading leaves the
    // observation table as it was.
    LoadTableRecords(st, table, s.InputPath, TableReaderTitle(s.FileKind));
}

}  // namespace serix
