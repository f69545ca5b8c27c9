// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/number_format.h"
#include "platform/number_text.h"
#include "report/report_lines.h"

namespace serix {

namespace {

// A text brought to `width` characters by spaces on its left; a longer text stays whole.
std::string PadLeft(const std::string& text, std::size_t width) {
    // The sizes are unsigned, so the comparison must come before the subtraction: a text longer
    // than width would otherwise wrap round to a huge count of spaces.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

void WriteDimensionInformation(RunState& st) {
    const EstimationState& e = st.Est;
    LineFile& log = st.Report.Log;
    log.WriteLine("");
    log.WriteLine("Dimension " + IntText(st.Settings.CurrentDimension) + " Information");
    log.WriteLine("Eigen Estimate " + FormatNumber(e.EigenEstimate, "###.##") + " of possible " +
                  FormatNumber(e.EigenPossible, "###.##"));
    // PctVariance is held as a fraction, so 0.4567 is shown as 45.67.
    const float percent = 100.0f * e.PctVariance;
    log.WriteLine("  Pct Variance Explained: " + FormatNumber(percent, "###.##"));
}

// Phi has two readings: the autoregressive coefficient for AR(1), and the smoothing rate for the
// exponential model, which has no ratio to show. The local level model shows its ratio alone. An
// empty or other Model falls through to the last text. The comparisons are exact, so a model
// renamed where it is set must be renamed here too.
std::string PassSmoothingText(const PassSmoothing& pass) {
    if (pass.Model == "AR(1)")
        return "AR(1) phi " + FormatNumber(pass.Phi, "0.000") + " ratio " + FormatNumber(pass.Ratio, "###0.0000");
    if (pass.Model == "local level") return "local level ratio " + FormatNumber(pass.Ratio, "###0.0000");
    if (pass.Model == "exponential") return "exponential smoothing rate " + FormatNumber(pass.Phi, "0.000");
    return "left as it is";
}

std::string StateSpaceFitLine(const PassSmoothing& forward, const PassSmoothing& backward) {
    return "State-Space Fit: Forward " + PassSmoothingText(forward) + ", Backward " + PassSmoothingText(backward);
}

void WriteMetricLines(RunState& st) {
    LineFile& log = st.Report.Log;
    log.WriteLine(" ");
    // Both figures are brought to six characters, so 52.31 gets one space before it and 100.00
    // none, and the text after the mean stays in its column.
    log.WriteLine("Weighted Average Metric: Mean: " + PadLeft(FormatNumber(st.Est.MetricMean, "###.00"), 6) +
                  " St. Dev: " + PadLeft(FormatNumber(st.Est.MetricSD, "###.00"), 6));
    for (int i = 0; i < 4; ++i) log.WriteLine("");
}

void CloseReportFiles(RunState& st) {
    st.Report.Log.Close();
    st.Report.Prn.Close();
}

}  // namespace serix
