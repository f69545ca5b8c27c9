// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/report_layout.h"

#include <regex>

namespace serix::testing {

// Walks a report log from top to bottom with one cursor, holding each line to a fixed text,
// pattern or width, and then holds the series file to the period count found in that log. Both
// inputs are first cut into lines at CR LF, and everything that fails lands in one shared problem
// list. A mismatched line adds a problem and the walk goes on; only a log under ten lines ends it
// early. The walk depends on order, since the counts read near the top decide how many table rows
// and series lines are expected later.
std::vector<std::string> SplitCrLfLines(const std::string& bytes, std::vector<std::string>& problems) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t crlf = bytes.find("\r\n", start);
        if (crlf == std::string::npos) {
            // Text after the last CR LF is still returned as a line, so "a\r\nb" gives "a" and "b"
            // plus this problem. Empty input gives no lines and no problem.
            problems.push_back("the last line does not end with CR LF");
            lines.push_back(bytes.substr(start));
            break;
        }
        std::string line = bytes.substr(start, crlf - start);
        // The search took the first CR LF pair, so a CR or LF left inside the line stands alone.
        // The line has not been added yet, hence size() + 1 for its 1-based number.
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
            problems.push_back("a bare line break in line " + std::to_string(lines.size() + 1));
        lines.push_back(line);
        start = crlf + 2;
    }
    return lines;
}

namespace {

// The pattern must cover the whole line, not just part of it. It is compiled again on each call,
// which is why the patterns used inside loops below are built once beforehand.
bool Matches(const std::string& line, const char* pattern) { return std::regex_match(line, std::regex(pattern)); }

}  // namespace

// Fills the facts as it goes: the period and series counts come from the header, one converged
// flag is added per expected dimension, and tableWritten is set once the table has been walked. A
// header count that cannot be read stays 0, so it also changes how many table rows or series lines
// are expected further on.
LayoutFacts CheckReportLayout(const std::string& logBytes, const std::string& prnBytes, const LayoutExpectation& e) {
    LayoutFacts f;
    // The line argument is the 0-based index into the log; the message shows it 1-based.
    auto problem = [&](const std::string& what, std::size_t line, const std::string& text) {
        f.problems.push_back(what + " at log line " + std::to_string(line + 1) + ": [" + text + "]");
    };
    const std::vector<std::string> log = SplitCrLfLines(logBytes, f.problems);
    if (log.size() < 10) {
        f.problems.push_back("the log has fewer than 10 lines");
        return f;
    }

    std::size_t i = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test and the file
    // name after it is free.
    if (log[i].rfind("Estimation Report for File: ", 0) != 0) problem("first line", i, log[i]);
    ++i;
    if (e.query) {
        if (!log[i].empty()) problem("empty line before the query", i, log[i]);
        if (!Matches(log[i + 1], "Query Specification: .+")) problem("query line", i + 1, log[i + 1]);
        if (!Matches(log[i + 2], R"(\d+ records after query)")) problem("query count line", i + 2, log[i + 2]);
        i += 3;
    }
    if (!Matches(log[i], R"( \d+  records after date scan)")) problem("records line", i, log[i]);
    ++i;
    if (!log[i].empty()) problem("empty line", i, log[i]);
    ++i;
    std::smatch m;
    // Codes A and O print plain years in the period line, while the others print a year and a
    // sub-period around a dot. The single capture group is the number of time points in both
    // forms.
    const bool yearly = e.periodCode == "A" || e.periodCode == "O";
    const std::regex periodRe(yearly ? R"(Period: \d+  to \d+  (\d+)  Time Points)"
                                     : R"(Period: \d+ \. \d+  to \d+ \. \d+  (\d+)  Time Points)");
    if (std::regex_match(log[i], m, periodRe)) f.numPeriods = std::stoi(m[1]);
    else problem("period line", i, log[i]);
    ++i;
    if (std::regex_match(log[i], m, std::regex(R"(Number of Series:  (\d+) )"))) f.numSeries = std::stoi(m[1]);
    else problem("series line", i, log[i]);
    ++i;
    if (!Matches(log[i], "Exponential Smoothing: (On|Off)")) problem("smoothing line", i, log[i]);
    ++i;
    const char* fixed[] = {"  ", " ", "Iteration History: Dimension  1 ",
                           "Iter Convergence Criterion Items Reliability AlphaF AlphaB"};
    for (const char* want : fixed) {
        if (log[i] != want) problem("heading", i, log[i]);
        ++i;
    }

    // The column widths add up to 58: 4 + 12 + 10 + 6 + 12 + 7 + 7. The length test in the loop
    // below turns away other lines before the slower pattern match.
    const std::regex iterRe(R"([ \d]{3}\d[ .\d]{12}[ .\d]{10}[ \d]{6}[ .\d-]{12}[ .\d]{7}[ .\d]{7})");
    int nameWidth = -1;
    for (int d = 1; d <= e.dimensions; ++d) {
        int iterations = 0;
        while (i < log.size() && log[i].size() == 58 && std::regex_match(log[i], iterRe)) {
            ++iterations;
            ++i;
        }
        // The cursor does not move here, so the same line is tried next as a table heading or an
        // information block.
        if (iterations == 0) problem("no iteration line for dimension " + std::to_string(d), i, i < log.size() ? log[i] : "");
        bool converged = false;
        // The loadings table can stand only in the last dimension, between its iteration lines and
        // its information block. A line of exactly three spaces announces it; without one no
        // problem is added and tableWritten stays false.
        if (d == e.dimensions && i + 4 < log.size() && log[i] == "   ") {
            const char* head[] = {"   ", "  ", " ", "", "Loadings and descriptive variable information", ""};
            for (const char* want : head) {
                if (i >= log.size() || log[i] != want) problem("table heading", i, i < log.size() ? log[i] : "");
                ++i;
            }
            // "Dim 1     Dim 2" is 15 characters and 13 more stand between the name column and it,
            // so a heading of 48 characters gives a name width of 20. The dash line must then be
            // 74 long and each row 68.
            if (i < log.size() && Matches(log[i], R"( +Dim 1     Dim 2)")) nameWidth = static_cast<int>(log[i].size()) - 13 - 15;
            else problem("table columns", i, log[i]);
            ++i;
            const std::string tail = "Cases   Loading   Loading   Mean    Std Deviation";
            if (i >= log.size() || log[i].rfind("     Variable", 0) != 0 || log[i].size() < tail.size() ||
                log[i].compare(log[i].size() - tail.size(), tail.size(), tail) != 0)
                problem("table heading line", i, i < log.size() ? log[i] : "");
            ++i;
            if (i >= log.size() || log[i] != std::string(static_cast<std::size_t>(nameWidth + 54), '-'))
                problem("dash line", i, i < log.size() ? log[i] : "");
            ++i;
            // Apart from the name, the columns take 5 + 5 + 9 + 9 + 10 + 10 = 48 characters, the
            // same 48 that the row length test adds to the name width.
            const std::regex rowRe(R"([ \d]{5}.+[ \d]{5}[ .\d-]{9}[ .\d-]{9}[ .\d-]{10}[ .\d]{10})");
            for (int s = 1; s <= f.numSeries; ++s, ++i) {
                if (i >= log.size() || static_cast<int>(log[i].size()) != nameWidth + 48 ||
                    !std::regex_match(log[i], rowRe))
                    problem("table row " + std::to_string(s), i, i < log.size() ? log[i] : "");
            }
            f.tableWritten = true;
        }
        // An empty line also ends a dimension, so the title on the line after it decides which of
        // the two this is. A dimension without the block counts as not converged, which is a fact
        // for the caller and not a problem.
        if (i + 3 < log.size() && log[i].empty() && log[i + 1] == "Dimension " + std::to_string(d) + " Information") {
            converged = true;
            // Digits before the point are optional, so both ".85" and "1.85" pass.
            if (!Matches(log[i + 2], R"(Eigen Estimate \d*\.\d{0,2} of possible \d*\.\d{0,2})"))
                problem("eigen line", i + 2, log[i + 2]);
            if (!Matches(log[i + 3], R"(  Pct Variance Explained: \d*\.\d{0,2})")) problem("variance line", i + 3, log[i + 3]);
            i += 4;
        }
        f.converged.push_back(converged);
        if (i >= log.size() || !log[i].empty()) problem("end-of-dimension empty line", i, i < log.size() ? log[i] : "");
        ++i;
    }
    // Exactly six lines must remain: one holding a single space, the metric line and four empty
    // ones.
    if (i + 6 != log.size()) {
        problem("closing lines: expected 6 more lines, found " + std::to_string(log.size() - i), i,
                i < log.size() ? log[i] : "");
    } else {
        if (log[i] != " ") problem("closing space line", i, log[i]);
        if (!Matches(log[i + 1], R"(Weighted Average Metric: Mean: [ .\d-]{6} St\. Dev: [ .\d-]{6})"))
            problem("metric line", i + 1, log[i + 1]);
        for (std::size_t k = i + 2; k < log.size(); ++k)
            if (!log[k].empty()) problem("closing empty line", k, log[k]);
    }

    const std::vector<std::string> prn = SplitCrLfLines(prnBytes, f.problems);
    // Each dimension contributes one line per period, so 40 periods and 2 dimensions need 80
    // lines.
    if (static_cast<int>(prn.size()) != f.numPeriods * e.dimensions)
        f.problems.push_back("the series file has " + std::to_string(prn.size()) + " lines, expected " +
                             std::to_string(f.numPeriods * e.dimensions));
    // The leading fields depend on the period code: A has the year alone, O a first and a last
    // year, D a day number and an ISO date, and the rest a year and a sub-period. A value with
    // three decimals and two whole numbers follow in each case.
    const char* prnPattern = e.periodCode == "A"   ? R"((\d+)\t-?\d+\.\d{3}\t\d+\t\d+)"
                             : e.periodCode == "O" ? R"((\d+)\t(\d+)\t-?\d+\.\d{3}\t\d+\t\d+)"
                             : e.periodCode == "D" ? R"((-?\d+)\t(\d{4}-\d\d-\d\d)\t-?\d+\.\d{3}\t\d+\t\d+)"
                                                   : R"((\d+)\t(\d+)\t-?\d+\.\d{3}\t\d+\t\d+)";
    const std::regex prnRe(prnPattern);
    for (std::size_t k = 0; k < prn.size(); ++k) {
        if (!std::regex_match(prn[k], m, prnRe)) {
            f.problems.push_back("series file line " + std::to_string(k + 1) + ": [" + prn[k] + "]");
            continue;
        }
        // The end year is inclusive: with 5 years per block, a block starting in 1990 must end in
        // 1994.
        if (e.periodCode == "O" && std::stoi(m[2]) != std::stoi(m[1]) + e.yearsPerBlock - 1)
            f.problems.push_back("block end year in series file line " + std::to_string(k + 1));
        if ((e.periodCode == "M" || e.periodCode == "Q")) {
            const int sub = std::stoi(m[2]);
            if (sub < 1 || sub > (e.periodCode == "M" ? 12 : 4))
                f.problems.push_back("sub-period in series file line " + std::to_string(k + 1));
        }
    }
    return f;
}

}  // namespace serix::testing
