// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader and the table loader over arbitrary bytes: every input either reads or ends with
// the program's own failure (or the Cancel of an unanswered column prompt).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/csv_reader.h"
#include "input/table_reader.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    serix::RunState st;  // its dialogs answer no prompt
    try {
        const serix::TableData table = serix::ParseCsv(std::string(bytes), "fuzz.csv", "csv");
        serix::LoadTableRecords(st, table, "fuzz.csv", "csv");
    } catch (const serix::Failure&) {
    } catch (const serix::Cancelled&) {
    }
    return 0;
}
