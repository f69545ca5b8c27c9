// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file kinds, one row each: how a kind is named (serix-batch's --kind, the bindings' kind, the
// window's file type), which file names imply it, how messages speak of it, how its first bytes
// are recognised and how it is read. Every front end and every message takes a kind from here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/table_data.h"
#include "state/run_state.h"

namespace serix {

struct FileKindRow {
    int code = 0;                         // FileKindCode
    std::string name{};                     // --kind NAME, kind = "NAME"
    std::vector<std::string> extensions{};  // name endings (any letter case) that imply the kind
    std::string dialogLabel{};              // the file-open dialog's file type
    std::string dialogFilter{};             // its patterns, separated by blanks
    std::string readAs{};                   // "cannot be read as <readAs>"
    std::string looksLike{};                // "it looks like <looksLike>"; empty: never recognised
    std::string helpName{};                 // "Stata" in serix-batch's help "Stata .dta"
    std::string helpEnding{};               // ".dta"; consecutive rows of one helpName share it
    // The first bytes are of this kind; nullptr for a kind its bytes do not tell (CSV is text).
    bool (*signature)(std::string_view head) = nullptr;
    bool text = false;  // recognised only after every binary signature has failed
    // Reads the file at Settings.InputPath when the file is loaded.
    void (*load)(RunState& st) = nullptr;
    // The kinds read as a table of named columns: the bytes as a table; title heads its failures.
    // The reader may keep the bytes (a CSV table's cells are stretches of them).
    TableData (*readTable)(std::string&& bytes, const std::string& path, int kind, const std::string& sheet,
                           const std::string& title) = nullptr;
    std::string readerTitle{};  // the message box title of readTable's failures
    int family = 0;           // rows of one family (not 0) read each other's files (SPSS .sav and .zsav)
    bool namedColumns = true; // takes its columns by name and offers the case selection
    bool sheets = false;      // a workbook of sheets (--sheet)
};

// A first-bytes signature of a file that no row reads (an .xls, a PDF), for messages.
struct ForeignSignature {
    std::string looksLike{};  // with what to do about it
    bool (*signature)(std::string_view head) = nullptr;
    bool tellsKind = true;  // false: too general to name against a reader (any ZIP archive)
};

using FileKindTable = std::vector<FileKindRow>;

// The kinds Serix reads, in the order of the file-open dialog.
const FileKindTable& FileKindRows();
const std::vector<ForeignSignature>& ForeignSignatures();

// The rows read each other's files: one kind, or one family.
bool SameReader(const FileKindRow& a, const FileKindRow& b);
// The first row of row's family (row itself without one): the kind a table reader's message
// tells to choose for any file of the family (--kind sav for a .zsav file too).
const FileKindRow& FamilyHead(const FileKindRow& row, const FileKindTable& rows = FileKindRows());

// The row of a kind code; nullptr for a code no row has (the records given in memory).
const FileKindRow* KindRow(int code, const FileKindTable& rows = FileKindRows());
// The row of a code that must have one (raises the check otherwise).
const FileKindRow& KindRowOf(int code, const FileKindTable& rows = FileKindRows());

// The kind implied by the file name's ending; the row without endings that reads text (ASCII)
// for any other name.
int FileKindFromName(const std::string& path, const FileKindTable& rows = FileKindRows());
// The kind of that --kind name; nullopt for a name no row has.
std::optional<int> KindNamed(const std::string& name, const FileKindTable& rows = FileKindRows());
// The same, raising a usage failure naming the choices for any other name.
int ParseFileKind(const std::string& name, const FileKindTable& rows = FileKindRows());
// "stata, worksheet, ... or sas7bdat" (joined by `separator` and, before the last, `last`).
std::string KindNames(const std::string& separator, const std::string& last, const FileKindTable& rows = FileKindRows());
std::vector<std::string> KindNameList(const FileKindTable& rows = FileKindRows());
// "Stata .dta, worksheet .wk1, ..., SPSS .sav/.zsav/.por or SAS .sas7bdat"
std::string KindHelpList(const FileKindTable& rows = FileKindRows());

// What a file's first bytes show: a row (row != nullptr), a file no row reads (foreign), or
// nothing known.
struct SniffedKind {
    const FileKindRow* row = nullptr;
    const ForeignSignature* foreign = nullptr;
    bool Known() const { return row != nullptr || foreign != nullptr; }
    const std::string& LooksLike() const;
};
SniffedKind SniffKind(std::string_view head, const FileKindTable& rows = FileKindRows());

// How a message names the kind to choose: serix-batch and the bindings by its flag ("--kind
// xlsx"), the window by its file type ("the file type \"Excel Workbook *.xlsx\"").
std::string KindChoiceText(const FileKindRow& row, KindWording wording);
// The same for a message both front ends have shown alike: serix-batch's names both ("--kind csv in
// serix-batch, the file type \"CSV File with Column Names\" in the window"), the window's its type.
std::string KindChoiceForEither(const FileKindRow& row, KindWording wording);
// "a Stata data set (.dta), which --kind stata reads"; a foreign file's own words.
std::string LooksLikeText(const SniffedKind& sniffed, KindWording wording);
// The same, naming `choose` as the kind to choose.
std::string LooksLikeText(const SniffedKind& sniffed, const FileKindRow& choose, KindWording wording);

}  // namespace serix
