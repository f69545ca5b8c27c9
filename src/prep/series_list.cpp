// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/series_list.h"

#include <string>
#include <unordered_map>

#include "prep/obs_key.h"
#include "prep/record_count.h"

namespace serix {

namespace {

// A name ends at its first character of code 1; what follows is not part of the series name.
void CutAtCode1(std::string& name) {
    const std::size_t cut = name.find('\x01');
    if (cut != std::string::npos) name.erase(cut);
}

}  // namespace

void BuildSeriesList(RunState& st, std::int32_t n) {
    ObservationTable& obs = st.Obs;
    SeriesData& series = st.Series;
    CheckRecordCount(obs, n, false);

    series.SeriesNames.Redim(n);
    obs.ObsSeries.Redim(n);
    obs.ObsKey.Redim(n);
    for (int i = 1; i <= n; ++i) CutAtCode1(obs.ObsName(i));

    series.NumSeries = 0;
    if (n == 0) return;

    // Numbers go to names in order of first occurrence; the map only replaces the linear search
    // of the names found so far. A record named like the one before it needs no search at all.
    std::unordered_map<std::string, std::int32_t> numberOf;
    numberOf.reserve(static_cast<std::size_t>(n));
    series.NumSeries = 1;
    series.SeriesNames(1) = obs.ObsName(1);
    numberOf.emplace(obs.ObsName(1), 1);
    obs.ObsSeries(1) = 1;
    std::int32_t j = 1;
    for (int i = 2; i <= n; ++i) {
        if (obs.ObsName(i) != obs.ObsName(i - 1)) {
            const auto found = numberOf.find(obs.ObsName(i));
            if (found != numberOf.end()) {
                j = found->second;
            } else {
                series.NumSeries = series.NumSeries + 1;
                series.SeriesNames(series.NumSeries) = obs.ObsName(i);
                numberOf.emplace(obs.ObsName(i), series.NumSeries);
                j = series.NumSeries;
            }
        }
        obs.ObsSeries(i) = j;
    }

    // The list was made for a series per record; it keeps only the series found.
    series.SeriesNames.Resize(series.NumSeries);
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
