// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes SPSS (.sav, .zsav, .por) and SAS (.sas7bdat) files for tests through libreadstat's own
// writer, from the same fixture description as the Stata writer.
#include <map>
#include <string>
#include <vector>

#include "support/stata_writer.h"

namespace serix::testing {

enum class StatFileKind { Sav, Zsav, Por, Sas7bdat };

struct StatFileOptions {
    std::string dateColumn = "date";  // holds Stata days; written with a date format of the family
    std::string dateFormat;           // empty: EDATE10 (SPSS) or DATE9 (SAS)
    // Value labels of numeric variables, by variable name.
    std::map<std::string, std::map<double, std::string>> valueLabels;
    // User-missing values of numeric variables (SPSS), by variable name.
    std::map<std::string, std::vector<double>> userMissing;
};

// The file's bytes; throws std::runtime_error with the library's message when writing fails.
std::string StatFileBytes(const StataData& data, StatFileKind kind, const StatFileOptions& options = {});

}  // namespace serix::testing
