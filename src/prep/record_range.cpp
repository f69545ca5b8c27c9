#include "prep/record_range.h"

#include <string>

#include "input/record_dates.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "prep/prep_notes.h"

namespace serix {

void CheckRangeOrdersBySeries(const RunSettings& settings) {
    const std::int64_t span = std::int64_t{settings.EndDate} - settings.BeginDate;
    if (span >= 100000)
        RaiseCheck(kProgramName, "The date range " + IsoDateText(settings.BeginDate) + " to " +
                                     IsoDateText(settings.EndDate) + " spans " + std::to_string(span + 1) +
                                     " days; the records can be ordered by series over at most 100000 "
                                     "days. Choose a shorter range.");
}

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
        obs.ObsName(k) = obs.ObsName(i);
        obs.ObsSeries(k) = obs.ObsSeries(i);
        obs.ObsDate(k) = obs.ObsDate(i);
        obs.ObsValue(k) = obs.ObsValue(i);
        obs.ObsCases(k) = obs.ObsCases(i);
    }
    st.Series.RecordsInRange = k;
    NoteRecordsOutsideRange(st, withReading - k, withReading);
}

}  // namespace serix
