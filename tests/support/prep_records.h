// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records for the series-step tests, put into the observation table as a reader would leave them.
#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "prep/prepare_series.h"
#include "prep/series_list.h"
#include "state/run_state.h"

namespace serix::testing {

struct Reading {
    std::string name;
    int year, month, day;
    float value;
    int cases;
};

inline void Load(RunState& st, const std::vector<Reading>& readings) {
    const int n = static_cast<int>(readings.size());
    st.Obs.ObsName.Redim(n);
    st.Obs.ObsDate.Redim(n);
    st.Obs.ObsValue.Redim(n);
    st.Obs.ObsCases.Redim(n);
    for (int i = 1; i <= n; ++i) {
        const Reading& r = readings[static_cast<std::size_t>(i - 1)];
        st.Obs.ObsName.Set(i, r.name);
        st.Obs.ObsDate(i) = static_cast<float>(SerialFromDate(r.year, r.month, r.day));
        st.Obs.ObsValue(i) = r.value;
        st.Obs.ObsCases(i) = r.cases;
    }
    st.Obs.NumRecords = n;
}

// Series list and the whole matrix build, as a run does them.
inline void Prepare(RunState& st, const RunSettings& settings, const std::vector<Reading>& readings) {
    st.Settings = settings;
    Load(st, readings);
    BuildSeriesList(st, st.Obs.NumRecords);
    BuildSeriesMatrix(st, st.Obs.NumRecords);
}

}  // namespace serix::testing
