// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two statistics of the band: putting a replicate's series on the full-sample series' metric,
// and the percentile of the aligned replicates per period. Computed in double: they are the band's
// own arithmetic, not a step of the single-run estimation.
#include <cstddef>
#include <vector>

namespace serix {

// The band's percentiles.
inline constexpr double kBandLowerQuantile = 0.05;
inline constexpr double kBandUpperQuantile = 0.95;
// The standard normal's 95th percentile: how many deviations of a normal error the band's
// distances from the estimate span.
inline constexpr double kBandNormalQuantile = 1.6448536269514722;

// Replaces rep[0..n-1] by the replicate series on the metric of full[0..n-1]: reflected first when
// the two correlate negatively, then given the full-sample series' mean and standard deviation over
// the periods. False, leaving rep as it was, when the replicate has no spread or a value that is
// not a finite number.
bool AlignToFull(const float* full, std::vector<double>& rep);

// The p-quantile (0 <= p <= 1) of sorted[0..n-1], n >= 1, by linear interpolation between order
// statistics: h = (n - 1) p, x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]). The same
// definition as R's default (type 7) and NumPy's "linear".
double SortedQuantile(const std::vector<double>& sorted, double p);

// The centred band at one period, from the replicates' values there: `all` of them sorted, and
// the same split into those that ran with the run's smoothing (`own`) and those that ran without
// it (`unsmoothed`), each sorted. The median of `own` maps onto the estimate and the 5th and 95th
// percentiles of `all` move with it: the unsmoothed replicates keep their offset from the smoothed
// ones, which is the smoothing's bias. That bias is also added to both distances from the estimate
// in quadrature: the squared difference of the two groups' medians less the share of it that is
// the unsmoothed replicates' extra noise (their variance less the smoothed ones', never below 0).
// With fewer than 2 replicates in either group the median of `all` is moved onto the estimate
// and no bias is added. `carried`, the variance of an error the replicates do not see
// (CarriedVariance), adds kBandNormalQuantile^2 x carried to both squared distances.
struct PeriodBounds {
    double Lower = 0.0, Upper = 0.0;
};
PeriodBounds CentredBounds(const std::vector<double>& all, const std::vector<double>& own,
                           const std::vector<double>& unsmoothed, double estimate, double carried);

// Where no item was read the estimate is carried from the periods around it, as it is in every
// replicate, so the replicates miss how far the series moved in between. Treating the series
// between two read periods as a random walk whose step variance is 2 `step`, that movement has
// the variance of a bridge: 2 step k (L + 1 - k) / (L + 1) at the k-th of L unread periods in a
// row, 2 step k at k periods before the first or after the last read period, `step` where nothing
// was read at all; it never exceeds `spread`, the series' own variance over the periods (a series
// that moves fast forgets where it was). 0 where an item was read. `items` holds the items read
// per period (periods beyond it count as read).
std::vector<double> CarriedVariance(const std::vector<int>& items, int periods, double step, double spread);

// The step of CarriedVariance: half the mean squared change from one period to the next over the
// rows rows[0..count-1] of `periods` values each.
double HalfMeanSquaredStep(const float* const* rows, std::size_t count, int periods);

}  // namespace serix
