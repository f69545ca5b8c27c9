// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/file_kinds.h"

#include "input/ascii_reader.h"
#include "input/csv_reader.h"
#include "input/file_signature.h"
#include "input/sheet_reader.h"
#include "input/stat_file_reader.h"
#include "input/stata_reader.h"
#include "input/table_reader.h"
#include "input/worksheet_reader.h"
#include "platform/failure.h"
#include "platform/letter_case.h"

namespace serix {

namespace {

// The rows' load entries take only the run state, so these two wrappers fetch the input path from
// its settings for readers that want it as an argument.
void LoadStata(RunState& st) { ReadStataFile(st, st.Settings.InputPath); }
void LoadWorksheet(RunState& st) { ReadWorksheetFile(st, st.Settings.InputPath); }

// The three table wrappers share one parameter list so that each fits a row's readTable entry;
// kind and sheet mean nothing to a CSV file and stay unnamed. The bytes are moved on because
// ParseCsv keeps them as the storage behind the table's cells.
TableData CsvTable(std::string&& bytes, const std::string& path, int, const std::string&, const std::string& title) {
    return ParseCsv(std::move(bytes), path, title);
}
// One reader serves both the xlsx and the ods row, so the kind is passed along with the bytes.
TableData SheetTable(std::string&& bytes, const std::string& path, int kind, const std::string& sheet,
                     const std::string& title) {
    return ReadSheetBytes(bytes, path, kind, sheet, title);
}
TableData StatFileTable(std::string&& bytes, const std::string& path, int kind, const std::string&,
                        const std::string& title) {
    return ReadStatFileBytes(bytes, path, kind, title);
}

// Rows with the same nonzero family count as one reader in SameReader and FamilyHead; a row that
// sets none has 0 and belongs to no family.
constexpr int kSpssFamily = 1;
const char* const kSheetTitle = "Read error in Module ReadSheetFile";
const char* const kStatTitle = "Read error in Module ReadStatFile";

}  // namespace

// The table is built at the first call and lives until the program ends, so pointers and
// references to its rows stay good. The order of the rows matters: FamilyHead returns the first
// row of a family, KindHelpList joins only neighbours with the same helpName, and the name lists
// follow it. A new row placed between sav and por would split the SPSS entry of the help text.
const FileKindTable& FileKindRows() {
    static const FileKindTable rows = [] {
        FileKindTable r = {
            {.code = kFileStata, .name = "stata", .extensions = {".dta"}, .dialogLabel = "Stata Dta File *.dta",
             .dialogFilter = "*.dta", .readAs = "a Stata data set", .looksLike = "a Stata data set (.dta)",
             .helpName = "Stata", .helpEnding = ".dta", .signature = IsStataHead, .load = LoadStata},
            {.code = kFileWorksheet, .name = "worksheet", .extensions = {".wk1"}, .dialogLabel = "Worksheet *.wk1",
             .dialogFilter = "*.WK1", .readAs = "a Lotus worksheet", .looksLike = "a Lotus worksheet (.wk1)",
             .helpName = "worksheet", .helpEnding = ".wk1", .signature = IsWorksheetHead, .load = LoadWorksheet},
            // Read by position, in two passes; any name without another kind's ending.
            {.code = kFileAscii, .name = "ascii", .dialogLabel = "Ascii File *.txt *.csv",
             .dialogFilter = "*.TXT *.CSV", .readAs = "ASCII text", .looksLike = "a text file",
             .helpName = "ASCII text", .signature = IsTextHead, .text = true, .load = PreRead,
             .namedColumns = false},
            // A .csv file stays ASCII by its name, as scripts that read it so rely on; --kind csv
            // reads its header. Its bytes are text, as ASCII's.
            {.code = kFileCsv, .name = "csv", .dialogLabel = "CSV File with Column Names *.csv",
             .dialogFilter = "*.csv", .readAs = "CSV text", .helpName = "CSV with a header row", .text = true,
             .load = ReadCsvFile, .readTable = CsvTable, .readerTitle = "Read error in Module ReadCsvFile"},
            {.code = kFileXlsx, .name = "xlsx", .extensions = {".xlsx"}, .dialogLabel = "Excel Workbook *.xlsx",
             .dialogFilter = "*.xlsx", .readAs = "an Excel workbook (.xlsx)", .looksLike = "an Excel workbook (.xlsx)",
             .helpName = "Excel", .helpEnding = ".xlsx", .signature = IsXlsxHead, .load = ReadTableFile,
             .readTable = SheetTable, .readerTitle = kSheetTitle, .sheets = true},
            {.code = kFileOds, .name = "ods", .extensions = {".ods"}, .dialogLabel = "OpenDocument Spreadsheet *.ods",
             .dialogFilter = "*.ods", .readAs = "an OpenDocument spreadsheet (.ods)",
             .looksLike = "an OpenDocument spreadsheet (.ods)", .helpName = "OpenDocument", .helpEnding = ".ods",
             .signature = IsOdsHead, .load = ReadTableFile, .readTable = SheetTable, .readerTitle = kSheetTitle,
             .sheets = true},
            {.code = kFileSav, .name = "sav", .extensions = {".sav"}, .dialogLabel = "SPSS Data File *.sav",
             .dialogFilter = "*.sav", .readAs = "an SPSS data file", .looksLike = "an SPSS data file (.sav)",
             .helpName = "SPSS", .helpEnding = ".sav", .signature = IsSavHead, .load = ReadTableFile,
             .readTable = StatFileTable, .readerTitle = kStatTitle, .family = kSpssFamily},
            {.code = kFileZsav, .name = "zsav", .extensions = {".zsav"},
             .dialogLabel = "SPSS Compressed Data File *.zsav", .dialogFilter = "*.zsav",
             .readAs = "an SPSS data file", .looksLike = "a compressed SPSS data file (.zsav)", .helpName = "SPSS",
             .helpEnding = ".zsav", .signature = IsZsavHead, .load = ReadTableFile, .readTable = StatFileTable,
             .readerTitle = kStatTitle, .family = kSpssFamily},
            // Its first bytes are plain text: not recognised.
            {.code = kFilePor, .name = "por", .extensions = {".por"}, .dialogLabel = "SPSS Portable File *.por",
             .dialogFilter = "*.por", .readAs = "an SPSS portable file", .helpName = "SPSS", .helpEnding = ".por",
             .load = ReadTableFile, .readTable = StatFileTable, .readerTitle = kStatTitle},
            {.code = kFileSas7bdat, .name = "sas7bdat", .extensions = {".sas7bdat"},
             .dialogLabel = "SAS Data Set *.sas7bdat", .dialogFilter = "*.sas7bdat", .readAs = "a SAS data set",
             .looksLike = "a SAS data set (.sas7bdat)", .helpName = "SAS", .helpEnding = ".sas7bdat",
             .signature = IsSas7bdatHead, .load = ReadTableFile, .readTable = StatFileTable,
             .readerTitle = kStatTitle},
        };
        return r;
    }();
    return rows;
}

// These formats have no row, and so no --kind name or reader; they are kept apart so that the name
// and help lists built from the rows never offer them. Some texts carry their own advice on what
// to do with the file.
const std::vector<ForeignSignature>& ForeignSignatures() {
    static const std::vector<ForeignSignature> foreign = {
        {"a ZIP archive", IsZipHead, false},
        {"an Excel 97-2003 workbook (.xls) or another old Office file, which this program does not read; save it as "
         ".xlsx or .csv",
         IsOldOfficeHead},
        {"a SAS transport file (.xpt), which this program does not read; save it as .sas7bdat", IsSasTransportHead},
        {"a PDF document", IsPdfHead},
        {"a gzip-compressed file; uncompress it first", IsGzipHead},
    };
    return foreign;
}

// The test against 0 keeps rows without a family apart: por and sas7bdat both have 0 and are
// different, while sav and zsav share a family and are the same.
bool SameReader(const FileKindRow& a, const FileKindRow& b) {
    return a.code == b.code || (a.family != 0 && a.family == b.family);
}

// For zsav this gives the sav row, which comes first. The result may refer to the row passed in or
// to one inside rows, so both must outlive it; a family that rows does not hold falls back to the
// row itself.
const FileKindRow& FamilyHead(const FileKindRow& row, const FileKindTable& rows) {
    if (row.family == 0) return row;
    for (const FileKindRow& r : rows)
        if (r.family == row.family) return r;
    return row;
}

// The result points into rows, or is null for an unknown code; callers that cannot handle null use
// KindRowOf.
const FileKindRow* KindRow(int code, const FileKindTable& rows) {
    for (const FileKindRow& row : rows)
        if (row.code == code) return &row;
    return nullptr;
}

const FileKindRow& KindRowOf(int code, const FileKindTable& rows) {
    const FileKindRow* row = KindRow(code, rows);
    // The dereference after this line relies on RaiseCheck not returning.
    if (row == nullptr) RaiseCheck(kProgramName, "No file kind has the code " + std::to_string(code) + ".");
    return *row;
}

// Endings are compared with the lowered path, so a row must list them in lower case, and the dot
// belongs to them: "x.zsav" does not end in ".sav", as its last four characters are "zsav". A name
// that matches no ending, "a.csv" among them, gets the text kind found on the way.
int FileKindFromName(const std::string& path, const FileKindTable& rows) {
    const std::string lower = LowerCase(path);
    std::optional<int> text;
    for (const FileKindRow& row : rows) {
        // The size test comes first because the subtraction is unsigned and would wrap for a path
        // shorter than the ending.
        for (const std::string& ending : row.extensions)
            if (lower.size() >= ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
                return row.code;
        // The csv row is text without endings too, but it has no signature, and that condition
        // keeps it from being taken here; ascii is the row that qualifies.
        if (!text && row.text && row.extensions.empty() && row.signature != nullptr) text = row.code;
    }
    return text.value_or(kFileAscii);
}

// The match is exact, case included: "SAV" names no kind.
std::optional<int> KindNamed(const std::string& name, const FileKindTable& rows) {
    for (const FileKindRow& row : rows)
        if (name == row.name) return row.code;
    return std::nullopt;
}

std::vector<std::string> KindNameList(const FileKindTable& rows) {
    std::vector<std::string> names;
    for (const FileKindRow& row : rows) names.push_back(row.name);
    return names;
}

// The separator goes before each name but the first, and last replaces it before the final one: a,
// b and c with ", " and " or " give "a, b or c". A single row gets neither.
std::string KindNames(const std::string& separator, const std::string& last, const FileKindTable& rows) {
    std::string text;
    for (std::size_t k = 0; k < rows.size(); ++k)
        text += (k == 0 ? "" : k + 1 == rows.size() ? last : separator) + rows[k].name;
    return text;
}

// An unknown name is never replaced by a default; it fails as a usage error that lists the valid
// names.
int ParseFileKind(const std::string& name, const FileKindTable& rows) {
    if (const std::optional<int> kind = KindNamed(name, rows)) return *kind;
    throw Failure(kProgramName, "Unknown file kind \"" + name + "\": choose " + KindNames(", ", " or ", rows) + ".",
                  FailureKind::Usage);
}

std::string KindHelpList(const FileKindTable& rows) {
    std::vector<std::string> entries;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const FileKindRow& row = rows[k];
        // The first row always adds an entry, so back() has one to extend. The sav, zsav and por
        // rows become "SPSS .sav/.zsav/.por"; a row without an ending starts its own entry even if
        // its name repeats.
        if (k > 0 && row.helpName == rows[k - 1].helpName && !row.helpEnding.empty())
            entries.back() += "/" + row.helpEnding;
        else
            entries.push_back(row.helpName + (row.helpEnding.empty() ? "" : " " + row.helpEnding));
    }
    std::string text;
    // The last entry is found by the count of entries, not rows, since joining makes them fewer:
    // the ten rows of the built-in table give eight.
    for (std::size_t k = 0; k < entries.size(); ++k)
        text += (k == 0 ? "" : k + 1 == entries.size() ? " or " : ", ") + entries[k];
    return text;
}

std::string KindChoiceText(const FileKindRow& row, KindWording wording) {
    if (wording == KindWording::FileType) return "the file type \"" + row.dialogLabel + "\"";
    return "--kind " + row.name;
}

// The flag wording names both programs' choices, while the file type wording needs only the
// window's.
std::string KindChoiceForEither(const FileKindRow& row, KindWording wording) {
    if (wording == KindWording::FileType) return KindChoiceText(row, wording);
    // The label is cut before its pattern: "CSV File with Column Names *.csv" loses " *.csv".
    // Without " *", find gives npos and substr keeps the whole label.
    const std::string dialogName = row.dialogLabel.substr(0, row.dialogLabel.find(" *"));
    return "--kind " + row.name + " in serix-batch, the file type \"" + dialogName + "\" in the window";
}

// The row to recommend is passed separately from the one recognised, so the two may differ.
// Without a recognised row there is no kind to recommend, and the sniffed text stands alone.
std::string LooksLikeText(const SniffedKind& sniffed, const FileKindRow& choose, KindWording wording) {
    if (sniffed.row == nullptr) return sniffed.LooksLike();
    return sniffed.row->looksLike + ", which " + KindChoiceText(choose, wording) + " reads";
}

// Recommends the recognised kind itself, as in "a Stata data set (.dta), which --kind stata
// reads"; the row is tested before it is dereferenced.
std::string LooksLikeText(const SniffedKind& sniffed, KindWording wording) {
    return sniffed.row != nullptr ? LooksLikeText(sniffed, *sniffed.row, wording) : sniffed.LooksLike();
}

}  // namespace serix
