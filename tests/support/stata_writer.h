// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes small Stata data sets for tests and fixtures: releases 102 to 115 (binary header) and
// 117 to 119 (tagged), either byte order, fixed and long strings, numbers and missing values.
//
//   StataData d;
//   d.release = 113;
//   d.variables = {{"varname", StataKind::Str, 12}, {"date", StataKind::Long}, {"value", StataKind::Float}};
//   d.rows = {{"ABC", 14610.0, 55.5}, {"DEF", StataMissing{}, 60.0}};
//   const std::string path = WriteStata(dir, "poll.dta", d);
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "support/temp_dir.h"

namespace serix::testing {

enum class StataKind { Byte, Int, Long, Float, Double, Str, StrL };

struct StataVariable {
    StataVariable() = default;
    StataVariable(std::string n, StataKind k = StataKind::Double, int w = 0, std::string f = "%9.0g",
                  std::string labels = "")
        : name(std::move(n)), kind(k), width(w), format(std::move(f)), labelName(std::move(labels)) {}

    std::string name;  // at most the release's name width; a name that fills it has no byte 0
    StataKind kind = StataKind::Double;
    int width = 0;  // Str only: bytes per value
    std::string format = "%9.0g";  // the display format ("%td", "%tm", ...)
    std::string labelName;         // the value labels it shows, by name (StataData::valueLabels)
};

// A missing value: '.' or 'a' to 'z'. Releases before 113 have only '.'.
struct StataMissing {
    char letter = '.';
};

// A number is converted to the variable's type (truncated towards zero for the whole types);
// a text fills a Str field (cut or padded with bytes 0, written as given, so "AB\0XY" keeps its
// byte 0) or becomes a long string of a StrL variable.
using StataCell = std::variant<double, std::string, StataMissing>;

struct StataData {
    int release = 118;
    bool highByteFirst = false;  // byte order 1 / "MSF"; default low byte first (2 / "LSF")
    std::vector<StataVariable> variables;
    std::vector<std::vector<StataCell>> rows;  // one cell per variable
    // Value-label tables by name: value -> label.
    std::map<std::string, std::map<int, std::string>> valueLabels;
};

// The file's bytes. Old releases carry one expansion field and the tagged ones one
// characteristic, so that readers step over both.
std::string StataBytes(const StataData& data);

// Writes StataBytes(data) as dir/name and returns the path.
std::string WriteStata(const TempDir& dir, const std::string& name, const StataData& data);

}  // namespace serix::testing
