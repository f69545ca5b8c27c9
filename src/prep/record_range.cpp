// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/record_range.h"

#include "input/record_dates.h"
#include "prep/prep_notes.h"

namespace serix {

// Packs the records to keep at the front of the table in a single pass, without a second table.
// The write position k never passes the read position i, so no unread record is overwritten.
// ObsKey is left behind, so keys must be assigned after this step.
void FilterRecordsToRange(RunState& st, std::int32_t n) {
    ObservationTable& obs = st.Obs;
    // Compared exactly: a day serial of 32 bits need not be a float.
    const double first = st.Settings.BeginDate;
    const double last = st.Settings.EndDate;
    std::int32_t k = 0;
    std::int32_t withReading = 0;
    for (int i = 1; i <= n; ++i) {
        const double date = obs.ObsDate(i);
        if (!HasReading(obs, i)) continue;
        ++withReading;
        if (!(first <= date && date <= last)) continue;
        k = k + 1;
        if (k == i) continue;
        obs.ObsName.Copy(k, i);
        obs.ObsSeries(k) = obs.ObsSeries(i);
        obs.ObsDate(k) = obs.ObsDate(i);
        obs.ObsValue(k) = obs.ObsValue(i);
        obs.ObsCases(k) = obs.ObsCases(i);
    }
    st.Series.RecordsInRange = k;
    // Of 10 records with 8 readings, 6 of them in range, this notes 2 outside of 8.
    NoteRecordsOutsideRange(st, withReading - k, withReading);
}

}  // namespace serix
