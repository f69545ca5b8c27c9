// SPDX-License-Identifier: GPL-3.0-or-later
// The SPSS and SAS adapter (through the statistics file library) and the table loader over
// arbitrary bytes, as each of its kinds: every input either reads or ends with the program's own
// failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/stat_file_reader.h"
#include "input/table_reader.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int kind : {serix::kFileSav, serix::kFilePor, serix::kFileSas7bdat}) {
        serix::RunState st;
        try {
            const serix::TableData table = serix::ReadStatFileBytes(bytes, "fuzz", kind, "stat");
            serix::LoadTableRecords(st, table, "fuzz", "stat");
        } catch (const serix::Failure&) {
        } catch (const serix::Cancelled&) {
        }
    }
    return 0;
}
