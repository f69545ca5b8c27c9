// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two statistics of the band: putting a replicate's series on the full-sample series' metric,
// and the percentile of the aligned replicates per period. Computed in double: they are the band's
// own arithmetic, not a step of the single-run estimation.
#include <vector>

namespace serix {

// Replaces rep[0..n-1] by the replicate series on the metric of full[0..n-1]: reflected first when
// the two correlate negatively, then given the full-sample series' mean and standard deviation over
// the periods. False, leaving rep as it was, when the replicate has no spread or a value that is
// not a finite number.
bool AlignToFull(const float* full, std::vector<double>& rep);

// The p-quantile (0 <= p <= 1) of sorted[0..n-1], n >= 1, by linear interpolation between order
// statistics: h = (n - 1) p, x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]). The same
// definition as R's default (type 7) and NumPy's "linear".
double SortedQuantile(const std::vector<double>& sorted, double p);

}  // namespace serix
