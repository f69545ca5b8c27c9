// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook reader of a build without the spreadsheet library.
#include "input/sheet_reader.h"
#include "platform/failure.h"

namespace serix {

bool SheetReaderAvailable() { return false; }

TableData ReadSheetBytes(std::string_view, const std::string& path, int, const std::string&, const std::string& title) {
    RaiseCheck(title, path + ": this build of Serix reads no .xlsx or .ods workbooks (it was built without "
                             "liborcus); save the sheet as .csv, or build with liborcus-dev installed.");
}

}  // namespace serix
