// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/number_format.h"
#include "report/report_lines.h"

namespace serix {

std::string IterationLine(const RunState& st, int itemCount, float reliability) {
    const EstimationState& e = st.Est;
    // Field ends fall at columns 4, 16, 26, 32, 44, 51 and 58, under the last letter of each
    // word of the heading "Iter Convergence Criterion Items Reliability AlphaF AlphaB".
    return FormatCountRight(e.Iteration, "###", 4) + FormatRight(e.Convergence, "#.0000", 12) +
           FormatRight(e.Criterion, "#.000", 10) + FormatCountRight(itemCount, "###", 6) +
           FormatRight(reliability, "#.000", 12) + FormatRight(e.AlphaF, "#.000", 7) +
           FormatRight(e.AlphaB, "#.000", 7);
}

std::string IterationStatus(const RunState& st) {
    const EstimationState& e = st.Est;
    return "Iteration:" + FormatCountRight(e.Iteration, "###", 4) + "     " + "Converge:" +
           FormatRight(e.Convergence, "#.0000", 7) + "     " + "Criterion:" + FormatRight(e.Criterion, "#.000", 5);
}

}  // namespace serix
