// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ASCII reader: a first pass at start-up (delimiter, header line, count, date range) and a
// second pass when the options are confirmed (the observation table).
#include <string>

#include "state/run_state.h"

namespace serix {

// Trims leading and trailing spaces of `text` (in place) and returns it, or the text between the
// quotes when it begins and ends with a double quote.
std::string StripQuotes(std::string& text);

// First pass over Settings.InputPath. A file that is not text fails naming the kind it looks like;
// a failure in the first lines of a .csv file with named columns says to read it as CSV.
void PreRead(RunState& st);
// The first pass itself.
void PreReadLines(RunState& st);

// Second pass: fills the observation table with Ascii.AsciiRecordCount records.
void LoadAsciiRecords(RunState& st);

}  // namespace serix
