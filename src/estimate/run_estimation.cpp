// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimate/run_estimation.h"

#include <cmath>

#include "estimate/correlations.h"
#include "estimate/estimation_notes.h"
#include "estimate/extract_dimension.h"
#include "estimate/extraction_steps.h"
#include "estimate/residuals.h"
#include "estimate/stop_request.h"
#include "platform/failure.h"
#include "platform/finite_check.h"
#include "prep/prep_text.h"
#include "report/report_lines.h"

namespace serix {

namespace {

// Runs the estimation one dimension after another and feeds the report. Each iteration extracts a
// latent series and then makes a loadings pass, which correlates every series of sufficient spread
// with it, derives signs and weights, and measures how far the loadings moved. Once that measure
// is no longer above the criterion, a closing pass with Converged set writes the final figures.
// Before the next dimension the readings are replaced by their residuals. The steps communicate
// through st.Est and the current dimension in st.Settings, so their order matters.
constexpr int kMaxIterations = 100;

// NaN gives 0 as well, since both comparisons fail. BuildResiduals multiplies each residual by
// this sign and adds 100, so sign 0 turns all readings of the series into 100.
int SignOf(float x) { return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0); }

// Dimension figures of a closing pass; false when they cannot be formed (dimension 2 after a
// first dimension that did not converge, whose figures do not exist).
bool ComputeDimensionFigures(EstimationState& e, int dimension) {
    // The second dimension needs these figures later: EigenPossible as its total and PctVariance
    // as the share already explained.
    if (dimension == 1) {
        e.PctVariance = e.EigenEstimate / e.CoverageSum;
        e.EigenPossible = e.CoverageSum;
        e.Dimension1Converged = true;
        return true;
    }
    if (!e.Dimension1Converged) return false;
    // Rescales the second dimension to what the first left over. If the first explained 6 of 10
    // (0.6) and the second has 2.5 of 10 on the residuals, then explained is 0.25, the remaining
    // 0.4 gives a CoverageSum of 4, the eigen estimate becomes 1 and PctVariance 0.1. The old
    // PctVariance must be read before the last step overwrites it.
    const float explained = e.EigenEstimate / e.CoverageSum;
    const float remaining = 1.0f - e.PctVariance;
    e.CoverageSum = remaining * e.EigenPossible;
    e.EigenEstimate = explained * e.CoverageSum;
    e.PctVariance = e.EigenEstimate / e.EigenPossible;
    return true;
}

// The sums of a loadings pass: a loading that is not finite (its correlation's sums overflow)
// makes the eigen estimate NaN, a series mean near the float range the metric infinite.
void CheckLoadingPass(const RunState& st, float weightSum) {
    const EstimationState& e = st.Est;
    const int dim = st.Settings.CurrentDimension;
    const std::string step = "the loadings pass of " + extraction::IterationText(st);
    if (!std::isfinite(e.EigenEstimate) || !std::isfinite(weightSum)) {
        // The sums only show that something overflowed. This scan finds the first series whose
        // loading did, so that the message can name it.
        for (int j = 1; j <= st.Series.NumSeries; ++j)
            if (!std::isfinite(e.Loading(dim, j)))
                RaiseNotFinite("the loading of " + SeriesText(st.Obs.ObsName(j)) + " on dimension " + std::to_string(dim),
                               e.Loading(dim, j), step + " (the sums of its correlation with the latent series overflow)");
        RaiseNotFinite("the eigen estimate", e.EigenEstimate, step);
    }
    if (!std::isfinite(e.MetricMean)) RaiseNotFinite("the weighted sum of the series means", e.MetricMean, step);
    if (!std::isfinite(e.MetricSD)) RaiseNotFinite("the weighted sum of the series deviations", e.MetricSD, step);
}

// One pass over all items: loadings, weights, signs, metric and the convergence measure.
void LoadingPass(RunState& st) {
    RunSettings& s = st.Settings;
    SeriesData& sd = st.Series;
    EstimationState& e = st.Est;
    const int dim = s.CurrentDimension;
    const int periods = s.NumPeriods;

    const int nameWidth = NameWidth(st);
    const bool writeTable = e.Converged && dim == s.NumDimensions && st.Report.FormTables;
    if (writeTable) WriteLoadingsHeading(st, nameWidth);

    // These sums live in the run state and still hold the previous pass, so each pass has to clear
    // them.
    e.MetricMean = 0.0f;
    e.MetricSD = 0.0f;
    e.EigenEstimate = 0.0f;
    e.Convergence = 0.0f;
    e.CoverageSum = 0.0f;
    float weightSum = 0.0f;
    int itemCount = 0;

    // Each item's readings as the recursion's index holds them: the periods with data in order.
    const ReadingIndex& ix = e.Index;
    // A rebuild shows through ix, which is a reference to the same index.
    if (!ReadingIndexIsCurrent(st)) BuildReadingIndex(st);
    const float* latent = e.Latent.Row(3);

    for (int j = 1; j <= sd.NumSeries; ++j) {
        const int first = ix.Cells.Start(j);
        const int periodsWithData = ix.Cells.Start(j + 1) - first;
        st.Obs.ObsCases(j) = periodsWithData;

        // A series with a deviation of 0.001 or less is not correlated and keeps the loading it
        // already has. Data() is indexed from 1, so adding first points at the series' own first
        // reading.
        if (sd.SeriesSD(j) > 0.001f)
            e.Loading(dim, j) = ReadingsCorrelation(ix.Cells.Period.Data() + first, ix.Cells.Value.Data() + first,
                                                    periodsWithData, latent);
        if (dim == 2) {
            // The correlation was taken with residuals, so it is scaled by the share of variance
            // the first dimension left. A first loading of 0.8 leaves 0.36, and a correlation of
            // 0.5 becomes 0.18.
            const double l1 = e.Loading(1, j);
            const float unexplained = static_cast<float>(1.0 - l1 * l1);
            e.Loading(2, j) = unexplained * e.Loading(2, j);
            st.UI->SetCaption("Estimate Dimension 2");
            PumpEvents(*st.UI);
        }
        if (writeTable) st.Report.Log.WriteLine(LoadingsRow(st, j, nameWidth));

        const float coverage = static_cast<float>(static_cast<double>(periodsWithData) / static_cast<double>(periods));
        const float loading = e.Loading(dim, j);
        const double dl = loading;
        // Squared loadings count by the share of periods read: a loading of 0.8 with 15 of 20
        // periods adds 0.48 here and 0.75 to CoverageSum.
        e.EigenEstimate = e.EigenEstimate + static_cast<float>(dl * dl * static_cast<double>(coverage));
        e.CoverageSum = e.CoverageSum + coverage;
        // Series with three readings or fewer still enter the sums but cannot hold up convergence.
        // For the others the change is scaled by coverage, so a move of 0.02 at half coverage
        // counts as 0.01.
        if (periodsWithData > 3) {
            const float change = std::fabs(loading - e.PrevLoading(j)) * coverage;
            if (change > e.Convergence) e.Convergence = change;
        }

        // Stored only after the change has been measured against the old value.
        e.PrevLoading(j) = loading;
        e.ItemSign(j) = SignOf(loading);
        e.ItemWeight(j) = static_cast<float>(dl * dl);
        ++itemCount;

        e.MetricMean = e.MetricMean + sd.SeriesMean(j) * e.ItemWeight(j);
        e.MetricSD = e.MetricSD + sd.SeriesSD(j) * e.ItemWeight(j);
        weightSum = weightSum + e.ItemWeight(j);
    }

    CheckLoadingPass(st, weightSum);

    // With all loadings at 0 there is no weight to divide by, and the metric stays 0.
    if (weightSum > 0.0f) {
        e.MetricMean = e.MetricMean / weightSum;
        e.MetricSD = e.MetricSD / weightSum;
    }
    if (dim == 1) {
        e.SavedMetricMean = e.MetricMean;
        e.SavedMetricSD = e.MetricSD;
    } else {
        // The second dimension is expressed in the first dimension's metric.
        e.MetricMean = e.SavedMetricMean;
        e.MetricSD = e.SavedMetricSD;
    }

    const float reliability = ForwardBackwardCorrelation(st);
    if (!std::isfinite(reliability))
        RaiseNotFinite("the correlation of the forward and backward estimates", reliability,
                       "the loadings pass of " + extraction::IterationText(st) + " (their sums of squares overflow)");
    // The closing pass adds no entry to History. The entry holds the criterion this iteration was
    // run under, before any doubling below.
    if (!e.Converged) {
        e.History.push_back({dim, e.Iteration, e.Convergence, e.Criterion, itemCount, reliability, e.AlphaF, e.AlphaB});
        st.Report.Log.WriteLine(IterationLine(st, itemCount, reliability));
        st.UI->SetStatus(IterationStatus(st));
    }
    // A measure that rises instead of falling loosens the criterion, so an estimate that swings
    // back and forth can still end. With a criterion of 0.001, a rise from 0.004 to 0.005 makes it
    // 0.002.
    if (e.Convergence > e.PrevConvergence) e.Criterion = 2.0f * e.Criterion;
    e.PrevConvergence = e.Convergence;

    if (e.Converged && ComputeDimensionFigures(e, dim)) {
        WriteDimensionInformation(st);
        DimensionRecord& d = e.Dimensions.back();
        if (st.Settings.StateSpaceSmoothing) st.Report.Log.WriteLine(StateSpaceFitLine(e.SmoothingF, e.SmoothingB));
        d.HasFigures = true;
        d.EigenEstimate = e.EigenEstimate;
        d.EigenPossible = e.EigenPossible;
        d.PctVariance = e.PctVariance;
    }
}

}  // namespace

// With more than one dimension the readings in st are overwritten by residuals, so a second call
// on the same state does not start from the original data.
void RunEstimation(RunState& st) {
    RunSettings& s = st.Settings;
    EstimationState& e = st.Est;

    // Nothing to estimate: say so instead of writing a report of nothing.
    if (st.Series.NumSeries < 1)
        RaiseCheck(kProgramName,
                   "No series is left to estimate: every series has fewer than two periods with readings in the "
                   "chosen range, or the same value in all of them.");
    if (s.NumPeriods < 2)
        RaiseCheck(kProgramName, "The chosen range has " + std::to_string(s.NumPeriods) +
                                     " period; at least two periods are needed to estimate a series.");

    e.History.clear();
    e.Dimensions.clear();
    e.FinalSeries.Redim(s.NumDimensions, s.NumPeriods);
    // The setting itself is the loop counter because the passes read the current dimension from
    // it.
    for (s.CurrentDimension = 1; s.CurrentDimension <= s.NumDimensions; ++s.CurrentDimension) {
        // LoadingPass writes its figures into the last record, so the record must exist before the
        // first pass.
        e.Dimensions.push_back({});
        e.SmoothingR = {};
        e.Dimensions.back().Dimension = s.CurrentDimension;
        // If this start value is not above the start criterion, the first turn goes straight to
        // the closing pass without extracting anything.
        e.Convergence = e.StartConvergence;
        e.Criterion = e.StartCriterion;
        e.Converged = false;
        st.Chart.ChartFrameDrawn = false;

        // The closing pass takes a turn of its own, so the loadings must settle by extraction 99
        // for the dimension to count as converged.
        for (e.Iteration = 1; e.Iteration <= kMaxIterations; ++e.Iteration) {
            StopIfAsked(st);
            st.Chart.PlotColour = e.Iteration % 7;
            if (e.Convergence > e.Criterion) {
                ExtractDimension(st);
                LoadingPass(st);
            } else {
                // The closing pass recomputes the loadings from the same estimate: measure 0.
                e.Converged = true;
                // Converged must be set before this call, since LoadingPass reads it to decide on
                // the table and the figures.
                LoadingPass(st);
                break;
            }
        }

        e.Dimensions.back().Converged = e.Converged;
        // Includes the closing pass: 8 when the seventh extraction met the criterion, 101 when the
        // turns ran out.
        e.Dimensions.back().Iterations = e.Iteration;
        if (s.StateSpaceSmoothing) {
            e.Dimensions.back().Forward = e.SmoothingF;
            e.Dimensions.back().Backward = e.SmoothingB;
            e.Dimensions.back().Readings = e.SmoothingR;
        }
        NoteDimensionEnd(st, kMaxIterations);
        // Kept here because the next dimension's extraction reuses Latent.
        for (int p = 1; p <= s.NumPeriods; ++p) e.FinalSeries(s.CurrentDimension, p) = e.Latent(3, p);
        if (st.Report.FormTables) WritePrnLines(st);
        // Needs the signs and latent series of the dimension just finished, so it runs before the
        // next one starts.
        if (s.CurrentDimension < s.NumDimensions) BuildResiduals(st);
    }
    // The loop ends one past the last dimension; the closing report lines get a valid one again.
    s.CurrentDimension = s.NumDimensions;

    WriteMetricLines(st);
    CloseReportFiles(st);
    st.UI->SetStatus(st.UI->Status() + " Execution Completed");
    st.UI->RunFinished();
}

}  // namespace serix
