// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/cell_runs.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "prep/matrix_readings.h"
#include "prep/obs_key.h"

namespace serix {

CellRuns::CellRuns(const RunState& st, bool keepCases)
    : keepZeros_(st.Settings.KeepZeros), keepCases_(keepCases), numSeries_(st.Series.NumSeries) {
    // A run begins at each record in a period of the run whose key differs from that of the
    // record in a period before it, as the aggregation counts them.
    const ObservationTable& obs = st.Obs;
    const std::int64_t scale = PeriodKeyScale(st.Settings.NumPeriods);
    const std::int64_t numPeriods = st.Settings.NumPeriods;
    int runs = 0;
    std::int64_t previous = 0;
    for (int i = 1; i <= st.Series.RecordsInRange; ++i) {
        const std::int64_t key = obs.ObsKey(i);
        const std::int64_t period = key - scale * obs.ObsSeries(i);
        if (period < 1 || period > numPeriods) continue;
        if (runs > 0 && key < previous) ordered_ = false;
        if (runs == 0 || key != previous) ++runs;
        previous = key;
    }
    Allocate(runs);
}

CellRuns::CellRuns(int numSeries, int runs, bool keepZeros, bool keepCases, bool ordered)
    : keepZeros_(keepZeros), keepCases_(keepCases), ordered_(ordered), numSeries_(numSeries) {
    Allocate(runs);
}

void CellRuns::Allocate(int runs) {
    const std::uint64_t bytes =
        sizeof(int) + sizeof(float) + (keepCases_ ? sizeof(float) : 0) + (ordered_ ? 0 : sizeof(int));
    const std::string table = "the cells of " + std::to_string(numSeries_) + " series (" + std::to_string(runs) + ")";
    CheckTableSize(table, static_cast<std::uint64_t>(runs) + 1, bytes);
    WithMemory(table, (static_cast<std::uint64_t>(runs) + 1) * bytes, [&] {
        cells_.Start.Redim(numSeries_ + 1);
        cells_.Period.Redim(runs);
        cells_.Value.Redim(runs);
        if (keepCases_) cases_.Redim(runs);
        if (!ordered_) series_.Redim(runs);
    });
}

void CellRuns::Append(int s, int t, float v, float c) {
    // Series after the last one up to s begin here (those without a cell end where they begin).
    while (lastSeries_ < s) cells_.Start(++lastSeries_) = count_ + 1;
    if (!IsReading(v, keepZeros_)) return;
    ++count_;
    cells_.Period(count_) = t;
    cells_.Value(count_) = v;
    if (keepCases_) cases_(count_) = c;
}

void CellRuns::Add(int s, int t, float v, float c) {
    // The runs were counted from the same keys; one more would be a fault of that count.
    if (++added_ > cells_.Value.Size())
        RaiseCheck(kProgramName, "The aggregation met more cells than the " + std::to_string(cells_.Value.Size()) +
                                     " its records were counted to make.");
    if (ordered_) {
        Append(s, t, v, c);
        return;
    }
    ++count_;
    series_(count_) = s;
    cells_.Period(count_) = t;
    cells_.Value(count_) = v;
    if (keepCases_) cases_(count_) = c;
}

void CellRuns::MoveInto(SeriesData& to) {
    if (!ordered_) {
        // Into order by series and period, runs for one cell in the order they came; the last
        // of them stands.
        std::vector<int> order(static_cast<std::size_t>(count_));
        std::iota(order.begin(), order.end(), 1);
        auto before = [&](int a, int b) {
            return series_(a) != series_(b) ? series_(a) < series_(b) : cells_.Period(a) < cells_.Period(b);
        };
        std::stable_sort(order.begin(), order.end(), before);
        CellRuns sorted(numSeries_, count_, keepZeros_, keepCases_, true);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int r = order[k];
            if (k + 1 < order.size() && !before(r, order[k + 1])) continue;
            sorted.Append(series_(r), cells_.Period(r), cells_.Value(r), keepCases_ ? cases_(r) : 0.0f);
        }
        *this = std::move(sorted);
    }
    while (lastSeries_ <= numSeries_) cells_.Start(++lastSeries_) = count_ + 1;
    cells_.Period.Resize(count_);
    cells_.Value.Resize(count_);
    if (keepCases_) cases_.Resize(count_);
    to.SeriesMatrix = std::move(cells_);
    to.CellCases = std::move(cases_);
}

}  // namespace serix
