// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of the series matrix as the aggregation closes them, one run of records per cell,
// held in proportion to the runs rather than to the series times the periods.
#include <cstdint>

#include "state/run_state.h"

namespace serix {

class CellRuns {
public:
    // Room for the runs of the records in range (their period keys already assigned): counted
    // first, so that the cells take exactly their own room.
    CellRuns(const RunState& st, bool keepCases);

    // The run of series s in period t closes with mean v over c cases.
    void Add(int s, int t, float v, float c);

    // Into SeriesMatrix (and SeriesData::CellCases when kept): the readings alone, series by
    // series in ascending period. Runs come in that order but for dates whose rounding puts a
    // later day in an earlier period; then a run for a cell that already has one replaces it, as
    // a later write into the matrix would.
    void MoveInto(SeriesData& to);

private:
    CellRuns(int numSeries, int runs, bool keepZeros, bool keepCases, bool ordered);
    void Allocate(int runs);
    void Append(int s, int t, float v, float c);

    bool keepZeros_ = false;
    bool keepCases_ = false;
    bool ordered_ = true;
    int numSeries_ = 0;
    int lastSeries_ = 0;
    int count_ = 0;
    int added_ = 0;
    SeriesCells cells_;
    Vec1<float> cases_;
    Vec1<int> series_;  // each run's series, only while the runs are not in order
};

}  // namespace serix
