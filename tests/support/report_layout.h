// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that a report and a series file have the line layout of a finished run, whatever the
// numbers in them. Returns a list of problems (empty when the layout holds).
#include <string>
#include <vector>

namespace serix::testing {

struct LayoutExpectation {
    std::string periodCode;  // "D", "M", "Q", "A", "O"
    int dimensions = 1;
    int yearsPerBlock = 1;   // for "O"
    bool query = false;      // the header names a case selection
};

struct LayoutFacts {
    int numPeriods = 0;
    int numSeries = 0;
    std::vector<bool> converged;  // per dimension: the closing pass wrote its information
    bool tableWritten = false;
    std::vector<std::string> problems;
};

LayoutFacts CheckReportLayout(const std::string& logBytes, const std::string& prnBytes, const LayoutExpectation& e);

// The bytes split into lines at CR LF; a bare LF or a missing final CR LF is a problem.
std::vector<std::string> SplitCrLfLines(const std::string& bytes, std::vector<std::string>& problems);

}  // namespace serix::testing
