// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One latent series from the series-by-period matrix: forward and backward recursion over the
// ratios of each item's readings, their mean, rescaled to the output metric.
#include "state/run_state.h"

namespace serix {

// The readings (cells other than 0) of series 1..ns of a matrix of np periods, series by series.
void CellsOfMatrix(const Mat1<float>& m, int ns, int np, SeriesCells& cells);
// The same of series 1..ns of cells (where a cell may hold 0, no reading).
void ReadingsOfCells(const SeriesCells& from, int ns, SeriesCells& cells);
// Every period of series 1..ns of the cells, 0 where a series has no cell: the plain matrix that
// the literal reference loops sweep.
Mat1<float> MatrixOfCells(const SeriesCells& cells, int ns, int np);

// Builds the reading index of the current SeriesMatrix (which series are read in which period).
// Called once per dimension before the iterations; ExtractDimension builds it when missing.
void BuildReadingIndex(RunState& st);
// The same from the readings themselves, for a run that keeps no SeriesMatrix (a band replicate).
void BuildReadingIndexFromCells(RunState& st, SeriesCells cells);
// True when the index was built for the run's NumSeries and NumPeriods and not marked stale since.
bool ReadingIndexIsCurrent(const RunState& st);

// Marks the reading index stale (after SeriesMatrix has been changed).
void InvalidateReadingIndex(RunState& st);

void ExtractDimension(RunState& st);

// The same computation with the plain loops over every period pair and series; the reference
// that the sparse recursion must match bit for bit.
void ExtractDimensionLiteral(RunState& st);

// PeriodSeriesCount and PeriodDyadCount of the current matrix (no PeriodCountsDone test).
void ComputePeriodCounts(RunState& st);
void ComputePeriodCountsLiteral(RunState& st);

}  // namespace serix
