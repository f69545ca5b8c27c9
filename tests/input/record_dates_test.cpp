// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/record_dates.h"

#include <gtest/gtest.h>

#include "prep/record_range.h"

namespace serix {
namespace {

// Checks how complete records set the date range and how that range then selects records. Fill
// writes date and value pairs straight into the 1-based table, naming the records s1, s2 and so
// on, so that RecordDateRange and FilterRecordsToRange run without a reader. The arrays are sized
// before they are filled.
void Fill(RunState& st, std::vector<std::pair<float, float>> dateValue) {
    const int n = static_cast<int>(dateValue.size());
    st.Obs.ObsName.Redim(n);
    st.Obs.ObsDate.Redim(n);
    st.Obs.ObsValue.Redim(n);
    st.Obs.ObsCases.Redim(n);
    st.Obs.ObsSeries.Redim(n);
    for (int r = 1; r <= n; ++r) {
        st.Obs.ObsName.Set(r, "s" + std::to_string(r));
        st.Obs.ObsDate(r) = dateValue[r - 1].first;
        st.Obs.ObsValue(r) = dateValue[r - 1].second;
        st.Obs.ObsCases(r) = 100;
    }
    st.Obs.NumRecords = n;
}

TEST(RecordDateRange, HalvesGoToEvenAndMissingReadingsDoNotWiden) {
    RunState st;
    // Records 2, 4 and 5 are complete, hence the result 3. The even neighbour of 36526.5 is 36526
    // and that of 36530.5 is 36530; the incomplete dates 1 and 99999 count for nothing.
    Fill(st, {{kMissingReading, 1.0f}, {36526.5f, 2.0f}, {1.0f, kMissingReading}, {36530.5f, 3.0f},
              {36527.0f, 4.0f}, {99999.0f, kMissingReading}});
    EXPECT_EQ(RecordDateRange(st, 6), 3);
    EXPECT_EQ(st.Settings.BeginDate, 36526);
    EXPECT_EQ(st.Settings.EndDate, 36530);
}

TEST(RecordDateRange, NoReadingLeavesTheRangeAsItWas) {
    RunState st;
    Fill(st, {{kMissingReading, 1.0f}, {5.0f, kMissingReading}});
    EXPECT_EQ(RecordDateRange(st, 2), 0);
    // A new RunState holds a reversed range, 50000 to -50000, and keeps it when no record is
    // complete.
    EXPECT_EQ(st.Settings.BeginDate, 50000);
    EXPECT_EQ(st.Settings.EndDate, -50000);
}

TEST(FilterRecordsToRange, RecordsWithoutDateOrValueTakeNoPart) {
    RunState st;
    Fill(st, {{100.0f, 1.0f}, {kMissingReading, 2.0f}, {101.0f, kMissingReading}, {102.0f, 3.0f}});
    st.Settings.BeginDate = 0;
    st.Settings.EndDate = 1000;
    FilterRecordsToRange(st, 4);
    EXPECT_EQ(st.Series.RecordsInRange, 2);
    EXPECT_EQ(st.Obs.ObsName(1), "s1");
    // Kept records are moved up, so s4 takes place 2.
    EXPECT_EQ(st.Obs.ObsName(2), "s4");
}

}  // namespace
}  // namespace serix
