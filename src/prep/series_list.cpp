// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/series_list.h"

#include <string>
#include <vector>

#include "prep/obs_key.h"
#include "prep/record_count.h"

namespace serix {

void BuildSeriesList(RunState& st, std::int32_t n) {
    ObservationTable& obs = st.Obs;
    SeriesData& series = st.Series;
    CheckRecordCount(obs, n, false);

    obs.ObsSeries.Redim(n);
    obs.ObsKey.Redim(n);
    // A name ends at its first character of code 1; what follows is not part of the series name.
    obs.ObsName.CutAt('\x01');

    series.NumSeries = 0;
    series.SeriesNames.Redim(0);
    if (n == 0) return;

    // Numbers go to names in order of first occurrence; the record table holds each distinct name
    // once, so a series number is kept per name rather than searched for per record.
    std::vector<std::int32_t> seriesOf(static_cast<std::size_t>(obs.ObsName.NameCount()), 0);
    for (int i = 1; i <= n; ++i) {
        std::int32_t& j = seriesOf[static_cast<std::size_t>(obs.ObsName.NumberAt(i))];
        if (j == 0) {
            j = ++series.NumSeries;
            series.SeriesNames.Resize(j);
            series.SeriesNames(j) = obs.ObsName(i);
        }
        obs.ObsSeries(i) = j;
    }
    series.SeriesNames.ShrinkToFit();

    // A record without a date is ordered as day 0 of its series; the date filter drops it.
    const DayKeyRule rule = ChooseDayKeyRule(st.Settings, obs, n, series.NumSeries);
    bool ordered = true;
    for (int i = 1; i <= n; ++i) {
        obs.ObsKey(i) = DayKey(rule, KeyDay(obs.ObsDate(i)), obs.ObsSeries(i));
        if (i > 1 && obs.ObsKey(i) < obs.ObsKey(i - 1)) ordered = false;
    }
    if (!ordered) SortObservations(st, n);
}

}  // namespace serix
