// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records handed over in memory by the library call instead of a file: read by their own reader
// into the observation table, and read again for the case selection, as a file would be.
#include <string>
#include <vector>

namespace serix {

// One record: a date as a day serial (30 December 1899 is day 0) and NaN for a missing date or
// value; cases NaN or 0 count as 1000, as in a file.
struct InputRecord {
    std::string Name;
    double Date = 0.0;
    double Value = 0.0;
    double Cases = 0.0;
    std::vector<double> QueryValues;  // one per MemoryInput::ColumnNames entry, NaN for missing
};

struct MemoryInput {
    std::vector<InputRecord> Records;
    // The numeric columns that a selection condition may name, numbered from 1 as a Stata data
    // set's variables are.
    std::vector<std::string> ColumnNames;
};

}  // namespace serix
