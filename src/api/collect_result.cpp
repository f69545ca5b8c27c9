// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/analysis.h"
#include "api/option_names.h"
#include "prep/period_of.h"
#include "prep/prep_text.h"

namespace serix {

// Only reads the state and copies from it, so the run can go on afterwards. Periods, dimensions
// and items count from 1 in the state, while the result's vectors count from 0; hence the p - 1
// below.
AnalysisResult CollectResult(const RunState& st) {
    const RunSettings& s = st.Settings;
    const EstimationState& e = st.Est;
    AnalysisResult r;
    r.InputPath = s.InputPath;
    r.Scheme = s.Scheme;
    r.YearsPerPeriod = s.NumYears;
    r.BeginDate = s.BeginDate;
    r.EndDate = s.EndDate;
    r.NumDimensions = s.NumDimensions;
    // The state-space flag is tested first and wins if both are set.
    const SmootherChoice smoother = s.StateSpaceSmoothing ? SmootherChoice::StateSpace
                                    : s.SmoothingFlag == "Y"  ? SmootherChoice::Exponential
                                                              : SmootherChoice::None;
    r.Smoother = SmootherName(smoother);
    r.Smoothing = smoother == SmootherChoice::Exponential;
    r.Eccentric = s.EccentricCalendar;
    r.KeepZeros = s.KeepZeros;
    if (st.Query.QueryDone) r.Query = st.Query.QueryReport;
    r.RecordsInRange = st.Series.RecordsInRange;

    const int np = s.NumPeriods;
    r.Periods.resize(static_cast<std::size_t>(np));
    for (int p = 1; p <= np; ++p) {
        PeriodResult& pr = r.Periods[static_cast<std::size_t>(p - 1)];
        pr.Index = p;
        pr.Label = s.PeriodLabel(p);
        pr.LabelText = PeriodLabelText(s, p);
        // Start begins one day past the range and End one day before it, so the first day found
        // replaces both. For a range of days 100 to 199 they begin as 200 and 99, and day 100 sets
        // both to 100. A period that no day falls in keeps Start later than End.
        pr.Start = s.EndDate + 1;
        pr.End = s.BeginDate - 1;
    }
    // Each period's first and last day within the range, by the run's own period mapping.
    for (std::int32_t day = s.BeginDate; day <= s.EndDate; ++day) {
        const int p = PeriodOf(s, static_cast<float>(day));
        // Days that map to no period of the run are skipped; they would index outside Periods.
        if (p < 1 || p > np) continue;
        PeriodResult& pr = r.Periods[static_cast<std::size_t>(p - 1)];
        if (day < pr.Start) pr.Start = day;
        if (day > pr.End) pr.End = day;
    }

    // Counts the rows of the final series, not NumDimensions, so a state without estimates gives
    // no series at all.
    const int dims = e.FinalSeries.Rows();
    for (int d = 1; d <= dims; ++d) {
        DimensionSeriesResult ds;
        ds.Dimension = d;
        for (int p = 1; p <= np; ++p) {
            ds.Value.push_back(e.FinalSeries(d, p));
            // The count arrays may be shorter than the number of periods; periods beyond their end
            // get 0.
            ds.Items.push_back(p <= e.PeriodSeriesCount.Size() ? e.PeriodSeriesCount(p) : 0);
            ds.Pairs.push_back(p <= e.PeriodDyadCount.Size() ? e.PeriodDyadCount(p) : 0);
        }
        r.Series.push_back(std::move(ds));
    }

    for (int j = 1; j <= st.Series.NumSeries; ++j) {
        ItemResult it;
        it.Name = st.Obs.ObsName(j);
        it.Periods = j <= st.Obs.ObsCases.Size() ? st.Obs.ObsCases(j) : 0;
        // Bounded by the loading matrix as well as by the setting, so an item gets no loadings
        // when none were estimated.
        for (int d = 1; d <= s.NumDimensions && d <= e.Loading.Rows(); ++d) it.Loadings.push_back(e.Loading(d, j));
        it.Mean = st.Series.SeriesMean(j);
        it.SD = st.Series.SeriesSD(j);
        r.Items.push_back(std::move(it));
    }

    r.Iterations = e.History;
    r.DimensionInfo = e.Dimensions;
    r.MetricMean = e.MetricMean;
    r.MetricSD = e.MetricSD;
    r.Notes = st.Notes;
    // The paths stay empty when no files are written, while the texts below are filled either way.
    if (st.Report.WriteFiles) {
        r.LogPath = st.Report.LogPath;
        r.PrnPath = st.Report.PrnPath;
    }
    r.LogText = st.Report.Log.Text();
    r.PrnText = st.Report.Prn.Text();
    return r;
}

}  // namespace serix
