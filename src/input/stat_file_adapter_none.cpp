// SPDX-License-Identifier: GPL-3.0-or-later
// The SPSS and SAS reader of a build without the statistics file library.
#include "input/stat_file_reader.h"
#include "platform/failure.h"

namespace serix {

bool StatFileReaderAvailable() { return false; }

TableData ReadStatFileBytes(std::string_view, const std::string& path, int, const std::string& title) {
    RaiseCheck(title, path + ": this build of Serix reads no SPSS or SAS files (it was built without libreadstat); "
                             "save the data as .csv, or build with libreadstat-dev installed.");
}

}  // namespace serix
