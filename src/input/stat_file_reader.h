// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SPSS (.sav, .zsav, .por) and SAS (.sas7bdat) data files, through the adapter over the statistics
// file library (stat_file_adapter_readstat.cpp; stat_file_adapter_none.cpp in a build without it).
#include <optional>
#include <string>
#include <string_view>

#include "input/table_data.h"

namespace serix {

// True when this build reads these files.
bool StatFileReaderAvailable();

// The file's bytes as a table: one column per variable, one row per case. A numeric variable
// with a date format gives date cells (SPSS: seconds since 14 October 1582; SAS: days or seconds
// since 1 January 1960); system- and user-missing values give empty cells; value labels of
// numeric variables are kept. kind is kFileSav, kFileZsav, kFilePor or kFileSas7bdat.
TableData ReadStatFileBytes(std::string_view bytes, const std::string& path, int kind, const std::string& title);

// A day serial from a value of a variable with this display format, when the format is a date
// format of the file's family: SPSS (DATE, ADATE, EDATE, SDATE, JDATE, DATETIME, ...) or SAS
// (DATE, MMDDYY, YYMMDD, DATETIME, ...). nullopt for any other format.
std::optional<double> StatFileDay(double value, std::string_view format, bool spss);

}  // namespace serix
