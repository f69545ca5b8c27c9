#include "input/table_reader.h"

#include <filesystem>

#include "input/byte_cursor.h"
#include "input/csv_reader.h"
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

TableData ReadTableData(const std::string& path, int kind, const std::string& sheet) {
    const std::string title = TableReaderTitle(kind);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxTableFileBytes)
        RaiseCheck(title, path + " has " + std::to_string(size) + " bytes; a table file may have at most " +
                              std::to_string(kMaxTableFileBytes >> 20) + " MiB.");
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (kind) {
        case kFileCsv: return ParseCsv(data, path, title);
        case kFileXlsx:
        case kFileOds: return ReadSheetBytes(data, path, kind, sheet, title);
        default: return ReadStatFileBytes(data, path, kind, title);
    }
}

void ReadTableFile(RunState& st) {
    const RunSettings& s = st.Settings;
    const TableData table = ReadTableData(s.InputPath, s.FileKind, s.SheetName);
    LoadTableRecords(st, table, s.InputPath, TableReaderTitle(s.FileKind));
}

}  // namespace serix
