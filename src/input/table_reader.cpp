// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/table_reader.h"

#include <filesystem>

#include "input/byte_cursor.h"
#include "input/file_kinds.h"
#include "input/file_signature.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

std::string TableReaderTitle(int kind) { return KindRowOf(kind).readerTitle; }

namespace {

// A file whose first bytes name another kind than the one it is read as (a workbook saved as .xls
// but named .xlsx, a Stata file read as SPSS) is named for what it is, not for what its reader
// could not make of it. Text read as a binary kind keeps its reader's message (LoadInputFile adds
// what it looks like).
void CheckKindOfBytes(std::string_view bytes, const FileKindRow& row, const std::string& path,
                      const std::string& title, KindWording wording) {
    if (row.text) {
        CheckTextFile(bytes, path, title, wording);
        return;
    }
    const SniffedKind sniffed = SniffKind(bytes);
    if (!sniffed.Known() || (sniffed.foreign != nullptr && !sniffed.foreign->tellsKind)) return;
    if (sniffed.row != nullptr && (sniffed.row->text || SameReader(*sniffed.row, row))) return;
    const std::string looksLike =
        sniffed.row != nullptr ? LooksLikeText(sniffed, FamilyHead(*sniffed.row), wording) : sniffed.LooksLike();
    throw Failure(title, path + " cannot be read as " + row.readAs + ": it looks like " + looksLike + ".",
                  FailureKind::OtherKind);
}

}  // namespace

void CheckTableFileSize(const std::string& path, const std::string& title) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxTableFileBytes)
        RaiseCheck(title, path + " has " + std::to_string(size) + " bytes; a table file may have at most " +
                              std::to_string(kMaxTableFileBytes >> 20) + " MiB.");
}

TableData ReadTableData(const std::string& path, int kind, const std::string& sheet, KindWording wording) {
    const FileKindRow& row = KindRowOf(kind);
    const std::string& title = row.readerTitle;
    CheckTableFileSize(path, title);
    std::string bytes = ReadWholeFileText(path);
    CheckKindOfBytes(bytes, row, path, title, wording);
    return row.readTable(std::move(bytes), path, kind, sheet, title);
}

void ReadTableFile(RunState& st) {
    const RunSettings& s = st.Settings;
    const TableData table = ReadTableData(s.InputPath, s.FileKind, s.SheetName, s.KindChoice);
    LoadTableRecords(st, table, s.InputPath, TableReaderTitle(s.FileKind));
}

}  // namespace serix
