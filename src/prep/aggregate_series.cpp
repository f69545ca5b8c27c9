// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/aggregate_series.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/finite_check.h"
#include "prep/cell_runs.h"
#include "prep/matrix_readings.h"
#include "prep/obs_key.h"
#include "prep/period_of.h"
#include "prep/prep_notes.h"
#include "prep/prep_text.h"

namespace serix {

namespace {

// PeriodOf, with the record named in its failure.
int PeriodOfRecord(const RunState& st, int i) {
    try {
        return PeriodOf(st.Settings, st.Obs.ObsDate(i));
    } catch (const Failure& f) {
        throw f.Extended(" (" + SeriesText(st.Obs.ObsName(i)) + ", record " + std::to_string(i) +
                                     ")");
    }
}

// The population standard deviation of sum / cases over the periods with cases.
double SpreadOfMeans(const std::vector<double>& sum, const std::vector<double>& cases) {
    std::vector<double> means;
    for (std::size_t t = 1; t < sum.size(); ++t)
        if (cases[t] > 0.0) means.push_back(sum[t] / cases[t]);
    if (means.size() < 2) return 0.0;
    double mean = 0.0;
    for (const double m : means) mean += m;
    mean /= static_cast<double>(means.size());
    double squares = 0.0;
    for (const double m : means) squares += (m - mean) * (m - mean);
    return std::sqrt(squares / static_cast<double>(means.size()));
}

}  // namespace

void AssignPeriodKeys(RunState& st) {
    ObservationTable& obs = st.Obs;
    const std::int64_t scale = PeriodKeyScale(st.Settings.NumPeriods);
    for (int i = 1; i <= st.Series.RecordsInRange; ++i) obs.ObsKey(i) = PeriodOfRecord(st, i) + scale * obs.ObsSeries(i);
}

void AggregateSeries(RunState& st) {
    ObservationTable& obs = st.Obs;
    SeriesData& series = st.Series;
    const int numPeriods = st.Settings.NumPeriods;

    // The records of one series and period are consecutive (ordered by series and date, and the
    // period never decreases with the date), so each run of equal keys is one cell.
    float w = 0.0f;
    float cases = 0.0f;
    int runSeries = 0;
    int runPeriod = 0;
    std::int64_t previous = 0;
    std::int32_t withoutPeriod = 0;
    const bool keepZeros = st.Settings.KeepZeros;
    std::vector<int> zeroCells(static_cast<std::size_t>(series.NumSeries) + 1, 0);
    std::vector<bool> negative(static_cast<std::size_t>(series.NumSeries) + 1, false);
    // Every reading pooled by period, for the spread of the readings themselves.
    std::vector<double> pooledSum(static_cast<std::size_t>(numPeriods) + 1, 0.0);
    std::vector<double> pooledCases(pooledSum.size(), 0.0);
    // A band draws each cell's poll error from its cases.
    const bool keepCases = st.KeepCellCases;
    CellRuns runs(st, keepCases);
    auto closeRun = [&] {
        if (runSeries == 0) return;
        // Only negative counts can cancel out; the average of such a cell does not exist.
        if (cases == 0.0f)
            RaiseCheck(kProgramName, "The numbers of cases of " + SeriesText(series.SeriesNames(runSeries)) +
                                         " in " + PeriodText(st.Settings, runPeriod) +
                                         " add up to 0, so its readings cannot be averaged.");
        const float cell = w / cases;
        if (!std::isfinite(cell))
            RaiseNotFinite("the average of " + SeriesText(series.SeriesNames(runSeries)) + " in " +
                               PeriodText(st.Settings, runPeriod),
                           cell, "the aggregation of its readings (cases times values add up to " + FloatText(w) + ")");
        const std::size_t s = static_cast<std::size_t>(runSeries);
        if (cell < 0.0f) negative[s] = true;
        if (cell == 0.0f && keepZeros) {
            runs.Add(runSeries, runPeriod, kKeptZeroCell, cases);
        } else {
            runs.Add(runSeries, runPeriod, cell, cases);
            if (cell == 0.0f) ++zeroCells[s];
        }
        runSeries = 0;
    };

    for (int i = 1; i <= series.RecordsInRange; ++i) {
        const int period = PeriodOfRecord(st, i);
        // The matrix has no column for it (eccentric calendar or a month end past the range's
        // last month); it still counts among the records in range.
        if (period < 1 || period > numPeriods) {
            ++withoutPeriod;
            continue;
        }
        const float count = static_cast<float>(obs.ObsCases(i));
        const float weighted = count * obs.ObsValue(i);
        if ((keepZeros || obs.ObsValue(i) != 0.0f) && std::isfinite(obs.ObsValue(i))) {
            pooledSum[static_cast<std::size_t>(period)] += static_cast<double>(count) * obs.ObsValue(i);
            pooledCases[static_cast<std::size_t>(period)] += count;
        }
        if (runSeries == 0 || obs.ObsKey(i) != previous) {
            closeRun();
            w = weighted;
            cases = count;
            runSeries = obs.ObsSeries(i);
            runPeriod = period;
        } else {
            w = w + weighted;
            cases = cases + count;
        }
        previous = obs.ObsKey(i);
    }
    closeRun();
    runs.MoveInto(series);
    series.PooledMeansSD = SpreadOfMeans(pooledSum, pooledCases);
    NoteRecordsWithoutPeriod(st, withoutPeriod);
    NoteZeroReadings(st, zeroCells, negative);

    // Taken from the list of names rather than moved within ObsName: a series without a record in
    // range would let that move overwrite names of records not yet read.
    for (int s = 1; s <= series.NumSeries; ++s) obs.ObsName.Set(s, series.SeriesNames(s));
}

}  // namespace serix
