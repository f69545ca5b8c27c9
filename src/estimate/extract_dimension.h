#pragma once
// One latent series from the series-by-period matrix: forward and backward recursion over the
// ratios of each item's readings, their mean, rescaled to the output metric.
#include "state/run_state.h"

namespace serix {

// Builds the reading index of the current SeriesMatrix (which series are read in which period).
// Called once per dimension before the iterations; ExtractDimension builds it when missing.
void BuildReadingIndex(RunState& st);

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
