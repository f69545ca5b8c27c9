// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/aggregate_series.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/finite_check.h"
#include "platform/memory_limit.h"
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

// The cells as the runs of records close them, in that order: a run for a series and period
// that already has a cell replaces it, as a later write into the matrix would.
struct CellRuns {
    std::vector<int> series, period;
    std::vector<float> value, cases;
    bool ordered = true;  // every run after the one before it in series and period

    void Reserve(std::size_t n, bool keepCases) {
        series.reserve(n);
        period.reserve(n);
        value.reserve(n);
        if (keepCases) cases.reserve(n);
    }

    void Add(int s, int t, float v, float c, bool keepCases) {
        if (!series.empty() && (s < series.back() || (s == series.back() && t <= period.back()))) ordered = false;
        series.push_back(s);
        period.push_back(t);
        value.push_back(v);
        if (keepCases) cases.push_back(c);
    }

    // Into SeriesMatrix (and CellCases), the readings alone, series by series in ascending period.
    void MoveInto(SeriesData& to, bool keepZeros, bool keepCases) {
        std::vector<std::size_t> order(series.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        if (!ordered)
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return series[a] != series[b] ? series[a] < series[b] : period[a] < period[b];
            });
        SeriesCells& cells = to.SeriesMatrix;
        cells.Start.Redim(to.NumSeries + 1);
        cells.Period.Redim(static_cast<int>(order.size()));
        cells.Value.Redim(static_cast<int>(order.size()));
        to.CellCases.Redim(keepCases ? static_cast<int>(order.size()) : 0);
        int q = 0, s = 1;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t r = order[k];
            // Of runs for one cell, the last one stands.
            if (k + 1 < order.size() && series[order[k + 1]] == series[r] && period[order[k + 1]] == period[r]) continue;
            if (!IsReading(value[r], keepZeros)) continue;
            while (s <= series[r]) cells.Start(s++) = q + 1;
            ++q;
            cells.Period(q) = period[r];
            cells.Value(q) = value[r];
            if (keepCases) to.CellCases(q) = cases[r];
        }
        while (s <= to.NumSeries + 1) cells.Start(s++) = q + 1;
        cells.Period.Resize(q);
        cells.Value.Resize(q);
        if (keepCases) to.CellCases.Resize(q);
        *this = CellRuns();
    }
};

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
    // At most a cell per record in range: the cells grow with the readings, not with the
    // series times the periods.
    CellRuns runs;
    const std::uint64_t most = static_cast<std::uint64_t>(std::max(series.RecordsInRange, 0));
    const std::uint64_t cellBytes = 3 * sizeof(int) + (keepCases ? sizeof(float) : 0);
    const std::string table = "the cells of " + std::to_string(series.NumSeries) + " series (up to " +
                              std::to_string(most) + ")";
    CheckTableSize(table, most + 1, cellBytes);
    WithMemory(table, (most + 1) * cellBytes, [&] { runs.Reserve(static_cast<std::size_t>(most), keepCases); });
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
            runs.Add(runSeries, runPeriod, kKeptZeroCell, cases, keepCases);
        } else {
            runs.Add(runSeries, runPeriod, cell, cases, keepCases);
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
    runs.MoveInto(series, keepZeros, keepCases);
    series.PooledMeansSD = SpreadOfMeans(pooledSum, pooledCases);
    NoteRecordsWithoutPeriod(st, withoutPeriod);
    NoteZeroReadings(st, zeroCells, negative);

    // Taken from the list of names rather than moved within ObsName: a series without a record in
    // range would let that move overwrite names of records not yet read.
    for (int s = 1; s <= series.NumSeries; ++s) obs.ObsName.Set(s, series.SeriesNames(s));
}

}  // namespace serix
