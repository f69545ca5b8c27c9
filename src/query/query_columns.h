// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The case selection's second read of the input file: the values of the columns that its
// conditions name, for every record.
#include <cmath>
#include <limits>
#include <string>

#include "state/run_state.h"

namespace serix {

// Read the file at path with the same layout rules as its reader and fill st.Query.QueryValues,
// sized NumRecords x columnCount and zeroed first, with the values of the file columns
// st.Query.QueryColumns(1..columnCount): row = observation (Stata) or sheet row (worksheet)
// number, slot = position in QueryColumns. Strings and label cells leave 0; missing values NaN.
void LoadStataQueryColumns(RunState& st, const std::string& path, int columnCount);
void LoadWorksheetQueryColumns(RunState& st, const std::string& path, int columnCount);
// The same for the table kinds (CSV, sheets, SPSS and SAS files): row = record number, columns
// numbered from 1; texts that are no number leave 0.
void LoadTableQueryColumns(RunState& st, const std::string& path, int columnCount);
// The same for records given in memory (st.Settings.Memory): nothing to read again but their
// query values, each narrowed to a float as a Stata "d" variable is.
void LoadMemoryQueryColumns(RunState& st, int columnCount);

// A file's 8-byte number as the 32-bit float a condition compares: beyond a float's range it
// compares as infinite; a NaN (missing) stays one and matches nothing.
inline float QueryFloat(double x) {
    if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max()))
        return x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

}  // namespace serix
