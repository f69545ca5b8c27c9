// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "platform/number_format.h"
#include "report/report_lines.h"

namespace serix {

namespace {

// A negative count gives no spaces; cast unclamped to an unsigned size it would ask for an
// enormous string. The heading relies on this when names are shorter than 8 letters.
std::string Spaces(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

}  // namespace

int NameWidth(const RunState& st) {
    std::size_t width = 0;
    for (int j = 1; j <= st.Series.NumSeries; ++j) width = std::max(width, st.Obs.ObsName(j).size());
    return static_cast<int>(width);
}

void WriteLoadingsHeading(RunState& st, int nameWidth) {
    LineFile& log = st.Report.Log;
    log.WriteLine("   ");
    log.WriteLine("  ");
    log.WriteLine(" ");
    log.WriteLine("");
    log.WriteLine("Loadings and descriptive variable information");
    log.WriteLine("");
    // Column nameWidth + 13 is where the first "Loading" of the heading below starts for names of
    // 8 letters or more, and "Dim 2" stands 10 further on, over the second.
    log.WriteLine(Spaces(nameWidth + 13) + "Dim 1     Dim 2");
    // Names shorter than "Variable" leave no gap at all before "Cases"; the dashes below keep
    // the full width of the rows' layout.
    log.WriteLine("     Variable" + Spaces(nameWidth - 8) + "Cases   Loading   Loading   Mean    Std Deviation");
    // The 54 is the heading without its name column: 5 spaces before "Variable" and 49 characters
    // from "Cases" on. The fields of a row come to nameWidth + 48, so the rule reaches 6 past
    // them.
    log.WriteLine(std::string(static_cast<std::size_t>(std::max(nameWidth + 54, 0)), '-'));
}

std::string LoadingsRow(const RunState& st, int j, int nameWidth) {
    const std::string& name = st.Obs.ObsName(j);
    // Needs the same nameWidth as the heading. A name longer than that is not cut; it pushes the
    // figures of its row to the right.
    return FormatCountRight(j, "###  ", 5) + name + Spaces(nameWidth - static_cast<int>(name.size())) +
           FormatCountRight(st.Obs.ObsCases(j), "###", 5) + FormatRight(st.Est.Loading(1, j), "##.000", 9) +
           FormatRight(st.Est.Loading(2, j), "##.000", 9) + FormatRight(st.Series.SeriesMean(j), "######.000", 10) +
           FormatRight(st.Series.SeriesSD(j), "#####.000", 10);
}

}  // namespace serix
