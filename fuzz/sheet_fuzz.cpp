// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook adapter (xlsx and ods through the spreadsheet library) and the table loader over
// arbitrary bytes: every input either reads or ends with the program's own failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/sheet_reader.h"
#include "input/table_reader.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int kind : {serix::kFileXlsx, serix::kFileOds}) {
        serix::RunState st;
        try {
            const serix::TableData table = serix::ReadSheetBytes(bytes, "fuzz", kind, "", "sheet");
            serix::LoadTableRecords(st, table, "fuzz", "sheet");
        } catch (const serix::Failure&) {
        } catch (const serix::Cancelled&) {
        }
    }
    return 0;
}
