// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check of the library call's options, made before anything is read: what the window's
// controls and serix-batch's flag parser make impossible to get wrong, with the ranges of the
// option table.
#include <optional>
#include <string>

#include "api/analysis.h"

namespace serix {

// What is wrong with the options, nullopt when nothing is: no input, dimensions, band replicates
// or threads outside their rows' ranges, a number of years without the aggregation by years, more
// date fields than the aggregation shows, a query on an ASCII file, a sheet of a file that is no
// workbook, a column answer for another field than VARIABLE, DATE, VALUE or N. `fileKind` is the
// kind the input will be read as.
std::optional<std::string> CheckAnalysisOptions(const AnalysisOptions& o, int fileKind);

}  // namespace serix
