// SPDX-License-Identifier: GPL-3.0-or-later
// Records given in memory read into the observation table as the file readers would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "input/memory_reader.h"
#include "platform/failure.h"
#include "query/query_columns.h"
#include "support/failure_of.h"

namespace serix {
namespace {

using testing::FailureOf;

// Runs records held in memory through the reader and checks what reaches the run state. Give
// stores the records in the settings, ReadMemoryRecords turns them into the 1-based observation
// table, the column names and the date range, and LoadMemoryQueryColumns then fills the matrix of
// query values. Each case starts from a fresh RunState, since the results are written into it. NaN
// stands for a missing reading.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// "poll" is no file here, only the name by which failure messages refer to the input. A record
// lists its name, date, value, number of cases and query values, in that order.
void Give(RunState& st, std::vector<InputRecord> records, std::vector<std::string> columns = {}) {
    st.Settings.InputPath = "poll";
    st.Settings.FileKind = kFileRecords;
    auto memory = std::make_shared<MemoryInput>();
    memory->Records = std::move(records);
    memory->ColumnNames = std::move(columns);
    st.Settings.Memory = memory;
}

TEST(ReadMemoryRecords, FillsTheTableAndTheDateRange) {
    RunState st;
    // The dates are not in order, so the range has to come from the smallest and largest, B's
    // 36526 and C's 36530, not from the first and last record.
    Give(st, {{"A", 36527.0, 55.5, 700.0, {1.0}},
                             {"B", 36526.0, 40.0, 0.0, {2.0}},
                             {"C", 36530.0, 45.0, kNaN, {kNaN}}},
                            {"topic"});
    ReadMemoryRecords(st);
    ASSERT_EQ(st.Obs.NumRecords, 3);
    EXPECT_EQ(st.Obs.ObsName(1), "A");
    EXPECT_EQ(st.Obs.ObsDate(1), 36527.0f);
    EXPECT_EQ(st.Obs.ObsValue(1), 55.5f);
    EXPECT_EQ(st.Obs.ObsCases(1), 700);
    EXPECT_EQ(st.Obs.ObsCases(2), 1000);  // 0 counts as 1000
    EXPECT_EQ(st.Obs.ObsCases(3), 1000);  // so does a missing count
    EXPECT_EQ(st.Settings.BeginDate, 36526);
    EXPECT_EQ(st.Settings.EndDate, 36530);
    ASSERT_EQ(st.Columns.NumColumns, 1);
    EXPECT_EQ(st.Columns.FirstColumn, 1);
    EXPECT_EQ(st.Columns.ColumnName(1), "topic");
}

// The zero test comes before the rounding, as for a Stata "f" or "d" count.
// A day serial with a fraction (a time stamp's) falls on its day: the fraction is dropped (the
// floor, before day 0 too), so the record stays inside the data's own range.
TEST(ReadMemoryRecords, AFractionOfADayIsATimeOfDay) {
    struct Case {
        double date;
        // 36526.75 tells the floor from rounding, which would give 36527; -10.5 and -0.25 tell it
        // from truncation, which would give -10 and 0.
        float day;
    } cases[] = {{36526.75, 36526.0f}, {36526.5, 36526.0f}, {36527.25, 36527.0f}, {-10.5, -11.0f}, {-0.25, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        RunState st;
        // The first record pins one end of the range: with -10.5 it runs from -11 to 36000, with
        // 36526.75 from 36000 to 36526.
        Give(st, {{"A", 36000.0, 50.0, 100.0, {}}, {"A", c.date, 60.0, 100.0, {}}});
        ReadMemoryRecords(st);
        EXPECT_EQ(st.Obs.ObsDate(2), c.day);
        const auto day = static_cast<std::int32_t>(c.day);
        EXPECT_EQ(st.Settings.BeginDate, std::min<std::int32_t>(36000, day));
        EXPECT_EQ(st.Settings.EndDate, std::max<std::int32_t>(36000, day));
    }
}

TEST(ReadMemoryRecords, CasesAreRoundedHalfToEvenAfterTheZeroTest) {
    // 0.4 is not zero, so it rounds to 0 and stays 0; rounding first would have turned it into
    // 1000. Negative zero compares equal to zero and does become 1000.
    const std::pair<double, int> cases[] = {{0.4, 0}, {2.5, 2}, {3.5, 4}, {-0.0, 1000}, {32767.0, 32767}, {40816.0, 40816}};
    for (const auto& [given, expected] : cases) {
        RunState st;
    Give(st, {{"A", 36526.0, 50.0, given, {}}});
        ReadMemoryRecords(st);
        EXPECT_EQ(st.Obs.ObsCases(1), expected) << given;
    }
}

TEST(ReadMemoryRecords, AMissingDateOrValueLeavesTheRecordOutButKeepsItsNumber) {
    RunState st;
    Give(st, {{"A", kNaN, 50.0, 100.0, {}},
                             {"B", 36600.0, 50.0, 100.0, {}},
                             {"C", 30000.0, kNaN, 100.0, {}},
                             {"D", 36700.0, 51.0, 100.0, {}}});
    ReadMemoryRecords(st);
    ASSERT_EQ(st.Obs.NumRecords, 4);
    EXPECT_TRUE(std::isnan(st.Obs.ObsDate(1)));
    // C is still record 3 although A, before it, has no date: incomplete records hold their place.
    EXPECT_EQ(st.Obs.ObsName(3), "C");
    EXPECT_TRUE(std::isnan(st.Obs.ObsValue(3)));
    // Neither the missing date nor the date of the record without a value widens the range.
    EXPECT_EQ(st.Settings.BeginDate, 36600);
    EXPECT_EQ(st.Settings.EndDate, 36700);
}

TEST(ReadMemoryRecords, UnusableRecordsEndTheRunNamingTheRecord) {
    struct Case {
        const char* name;
        std::vector<InputRecord> records;
        std::vector<std::string> columns;
        const char* text;
    };
    // NaN means missing, but infinity is an error. 1e39 is past the largest float, about 3.4e38,
    // while -3e20 fits a float and fails the narrower limit of 1e18. 2147483647.5 lies above
    // 2147483647, the largest signed 32-bit integer.
    const Case cases[] = {
        {"none", {}, {}, "poll holds no records."},
        {"every one missing a reading", {{"A", kNaN, 1.0, 1.0, {}}, {"B", 1.0, kNaN, 1.0, {}}}, {},
         "poll: none of its 2 records has both a date and a value; every one of them is missing one."},
        {"a value beyond a float", {{"A", 36526.0, 1e39, 1.0, {}}}, {},
         "Overflow: poll, record 1 (A): the value 1e+39 does not fit a 32-bit float"},
        {"a value beyond what the analysis can carry", {{"A\x1b", 36526.0, -3e20, 1.0, {}}}, {},
         "Overflow: poll, record 1 (A\\x1b): the value -3e+20 is outside -1e18 to 1e18"},
        {"an infinite date", {{"A", 36526.0, 1.0, 1.0, {}}, {"B", HUGE_VAL, 1.0, 1.0, {}}}, {},
         "Overflow: poll, record 2 (B): the date inf does not fit a 32-bit float"},
        {"a count beyond 32 bits", {{"A", 36526.0, 1.0, 2147483647.5, {}}}, {},
         "Overflow: poll, record 1 (A): the number of cases 2147483647.5 does not fit 32 bits"},
        {"query values for other columns", {{"A", 36526.0, 1.0, 1.0, {1.0}}}, {"topic", "subtopic"},
         "poll, record 1 (A) has 1 query values for 2 query columns."},
    };
    for (const Case& c : cases) {
        RunState st;
    Give(st, c.records, c.columns);
        const Failure f = FailureOf([&] { ReadMemoryRecords(st); }, c.name);
        EXPECT_NE(f.Text().find(c.text), std::string::npos) << c.name << ": " << f.Text();
    }
}

TEST(LoadMemoryQueryColumns, ValuesByRecordInEverySlot) {
    RunState st;
    Give(st, {{"A", 36526.0, 50.0, 100.0, {1.0, -3.0}},
                             {"B", 36527.0, 51.0, 100.0, {kNaN, 2.0}},
                             {"C", 36528.0, 52.0, 100.0, {4.5, 1e300}}},
                            {"topic", "subtopic"});
    ReadMemoryRecords(st);
    // subtopic before topic among the slots; 3 names no column.
    st.Query.QueryColumns.Redim(3);
    // A slot holds a column number, so slot 1 takes subtopic, the second value of each record, and
    // slot 2 takes topic.
    st.Query.QueryColumns(1) = 2;
    st.Query.QueryColumns(2) = 1;
    st.Query.QueryColumns(3) = 3;
    LoadMemoryQueryColumns(st, 3);
    const Mat1<float>& q = st.Query.QueryValues;
    // Rows are records and columns are slots: q(3, 1) is C's subtopic, 1e300. Such a query value
    // is not refused, as an oversized reading would be.
    ASSERT_EQ(q.Rows(), 3);
    ASSERT_EQ(q.Cols(), 3);
    EXPECT_EQ(q(1, 1), -3.0f);
    EXPECT_EQ(q(3, 1), std::numeric_limits<float>::infinity());  // beyond a float compares as infinite
    EXPECT_EQ(q(1, 2), 1.0f);
    EXPECT_TRUE(std::isnan(q(2, 2)));
    EXPECT_EQ(q(3, 2), 4.5f);
    // A slot that names no column is filled with 0, not with the NaN of a missing value.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(q(r, 3), 0.0f);
}

}  // namespace
}  // namespace serix
