// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "prep/series_list.h"

namespace serix {
namespace {

// Checks how BuildSeriesList numbers the records' series, builds their sort keys and orders the
// observation table, and how SortObservations arranges equal keys. The tests describe input as
// Record rows, load them into a RunState, run the code and read the columns back, singly or as
// whole rows through Rows. ObsValue mostly holds a record's input position, which makes the order
// of tied records visible after a sort. The randomized tests of SortObservations fill the series
// and key columns themselves, because LoadRecords leaves those two alone, and compare the result
// with ReferenceSelectionSort run on the same starting table.
struct Record {
    std::string name;
    float date;
    float value;
    int cases;
};

// The table columns count from 1 and the vector from 0, so column entry i comes from records[i -
// 1]. ObsSeries and ObsKey are not sized here: a test that calls SortObservations without
// BuildSeriesList has to Redim them first.
void LoadRecords(RunState& st, const std::vector<Record>& records) {
    const int n = static_cast<int>(records.size());
    st.Obs.ObsName.Redim(n);
    st.Obs.ObsDate.Redim(n);
    st.Obs.ObsValue.Redim(n);
    st.Obs.ObsCases.Redim(n);
    for (int i = 1; i <= n; ++i) {
        const Record& r = records[static_cast<std::size_t>(i - 1)];
        st.Obs.ObsName.Set(i, r.name);
        st.Obs.ObsDate(i) = r.date;
        st.Obs.ObsValue(i) = r.value;
        st.Obs.ObsCases(i) = r.cases;
    }
    st.Obs.NumRecords = n;
}

// The record columns as one comparable row per record.
struct Row {
    std::string name;
    float date, value;
    int cases;
    std::int32_t series;
    std::int64_t key;
    // Floats are compared exactly, which suits these tests because a sort may only move values,
    // never alter them. A NaN in either float column would make a row unequal even to itself.
    bool operator==(const Row&) const = default;
};

// Reads ObsSeries and ObsKey too, so both must have at least n entries by the time this is called.
std::vector<Row> Rows(const ObservationTable& obs, int n) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({obs.ObsName(i), obs.ObsDate(i), obs.ObsValue(i), obs.ObsCases(i), obs.ObsSeries(i), obs.ObsKey(i)});
    return rows;
}

// The selection sort that SortObservations must match, written out literally.
void ReferenceSelectionSort(ObservationTable& obs, int n) {
    for (int i = 1; i <= n - 1; ++i) {
        // Starting at i and replacing only on a strictly smaller key picks the earliest of several
        // equal minima. Accepting equal keys as well would pick the last one and change the order
        // of ties.
        int smallest = i;
        for (int k = i + 1; k <= n; ++k)
            if (obs.ObsKey(k) < obs.ObsKey(smallest)) smallest = k;
        // The record at i goes to the place the smallest one leaves, which can carry it past
        // records with its own key; this is why the sort is not stable. All six columns are
        // swapped together, or the fields of two records would mix. When smallest equals i the
        // swaps change nothing.
        obs.ObsName.Swap(i, smallest);
        std::swap(obs.ObsDate(i), obs.ObsDate(smallest));
        std::swap(obs.ObsValue(i), obs.ObsValue(smallest));
        std::swap(obs.ObsCases(i), obs.ObsCases(smallest));
        std::swap(obs.ObsSeries(i), obs.ObsSeries(smallest));
        std::swap(obs.ObsKey(i), obs.ObsKey(smallest));
    }
}

TEST(BuildSeriesList, NumbersByFirstOccurrenceAndOrdersBySeriesThenDay) {
    RunState st;
    // Values identify the records after the sort.
    LoadRecords(st, {{"Alpha", 32900, 1, 10},
                     {"Alpha", 32880, 2, 20},
                     {"Beta", 32870, 3, 30},
                     {"Alpha", 32890, 4, 40},
                     {"Gamma", 32860, 5, 50}});
    BuildSeriesList(st, 5);

    EXPECT_EQ(st.Series.NumSeries, 3);
    EXPECT_EQ(st.Series.SeriesNames(1), "Alpha");
    EXPECT_EQ(st.Series.SeriesNames(2), "Beta");
    EXPECT_EQ(st.Series.SeriesNames(3), "Gamma");
    // A key is the day plus 100000 times the series number. Beta's day 32870 in series 2 gives
    // 232870, which sorts after Alpha's last key, 132900, although Beta's date is earlier.
    const std::vector<Row> expected = {
        {"Alpha", 32880, 2, 20, 1, 132880}, {"Alpha", 32890, 4, 40, 1, 132890}, {"Alpha", 32900, 1, 10, 1, 132900},
        {"Beta", 32870, 3, 30, 2, 232870},  {"Gamma", 32860, 5, 50, 3, 332860},
    };
    EXPECT_EQ(Rows(st.Obs, 5), expected);
}

TEST(BuildSeriesList, NamesEndAtCode1AndAreCaseSensitive) {
    RunState st;
    LoadRecords(st, {{"Alpha", 100, 1, 1},
                     {"Alpha\x01wave 2", 101, 2, 1},
                     {"alpha", 102, 3, 1},
                     {"ALPHA\x01x\x01y", 103, 4, 1},
                     {"\x01no name", 104, 5, 1},
                     {"ALPHA", 105, 6, 1}});
    BuildSeriesList(st, 6);

    // An assertion that stops the test, since the names of four series are read next.
    ASSERT_EQ(st.Series.NumSeries, 4);
    EXPECT_EQ(st.Series.SeriesNames(1), "Alpha");
    EXPECT_EQ(st.Series.SeriesNames(2), "alpha");
    EXPECT_EQ(st.Series.SeriesNames(3), "ALPHA");
    EXPECT_EQ(st.Series.SeriesNames(4), "");
    // Only the last two records trade places: the empty name is series 4 with key 400104, and the
    // final ALPHA belongs to series 3 with key 300105, so it moves ahead.
    const std::vector<std::string> names = {"Alpha", "Alpha", "alpha", "ALPHA", "ALPHA", ""};
    const std::vector<int> series = {1, 1, 2, 3, 3, 4};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(st.Obs.ObsName(i), names[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(st.Obs.ObsSeries(i), series[static_cast<std::size_t>(i - 1)]) << i;
    }
}

TEST(BuildSeriesList, GroupedInputKeepsItsOrder) {
    RunState st;
    // Equal keys (same series and day) in a telling order: nothing may move.
    const std::vector<Record> records = {{"A", 200, 1, 5}, {"A", 200, 2, 6}, {"A", 201, 3, 7},
                                         {"B", 150, 4, 8}, {"B", 150, 5, 9}, {"C", 100, 6, 1}};
    LoadRecords(st, records);
    BuildSeriesList(st, 6);
    // The keys are 100200, 100200, 100201, 200150, 200150 and 300100. They never fall, so a
    // selection sort finds each record already in its place and the ties keep their input order.
    for (int i = 1; i <= 6; ++i) {
        const Record& r = records[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(st.Obs.ObsValue(i), r.value) << i;
        EXPECT_EQ(st.Obs.ObsCases(i), r.cases) << i;
        EXPECT_EQ(st.Obs.ObsName(i), r.name) << i;
    }
}

TEST(BuildSeriesList, SingleRecordAndKeyRounding) {
    RunState st;
    LoadRecords(st, {{"Only", 32874, 55, 100}});
    BuildSeriesList(st, 1);
    EXPECT_EQ(st.Series.NumSeries, 1);
    EXPECT_EQ(st.Obs.ObsSeries(1), 1);
    EXPECT_EQ(st.Obs.ObsKey(1), 132874);
    EXPECT_EQ(st.Obs.ObsName(1), "Only");

    // A fraction of a day rounds to the nearest day, a half to the even one.
    RunState halves;
    // These three dates are exact in a float, so the halves are true halves. 32874.5 goes down to
    // 32874 and 32875.5 up to 32876, the even neighbour each time. The keys come out in rising
    // order, so key i still belongs to input record i.
    LoadRecords(halves, {{"A", 32874.5f, 1, 1}, {"A", 32875.5f, 2, 1}, {"A", 32876.25f, 3, 1}});
    BuildSeriesList(halves, 3);
    EXPECT_EQ(halves.Obs.ObsKey(1), 132874);
    EXPECT_EQ(halves.Obs.ObsKey(2), 132876);
    EXPECT_EQ(halves.Obs.ObsKey(3), 132876);

    // No column has been sized here, so a count of 0 must work without reading an entry.
    RunState empty;
    BuildSeriesList(empty, 0);
    EXPECT_EQ(empty.Series.NumSeries, 0);
}

TEST(BuildSeriesList, KeysPast32BitsStillOrderBySeriesAndDate) {
    // A date far beyond the calendar no longer ends the run; its series still comes second.
    RunState farDate;
    // With day + 100000 x series, Far would get 2200100000 and A 200100, and A would come first.
    // The expected order, with Far as series 1 in front, therefore rules out that formula for such
    // a date.
    LoadRecords(farDate, {{"Far", 2.2e9f, 1, 1}, {"A", 100, 1, 1}});
    BuildSeriesList(farDate, 2);
    EXPECT_EQ(farDate.Obs.ObsName(1), "Far");
    EXPECT_EQ(farDate.Obs.ObsName(2), "A");
    EXPECT_LT(farDate.Obs.ObsKey(1), farDate.Obs.ObsKey(2));

    // 21474 series fit the key day + 100000 x series in 32 bits; past that every series still
    // has its own key range, in the order of first occurrence.
    std::vector<Record> many;
    // Names run from S40000 down to S1, so record i is S(40001 - i) and becomes series i.
    // Numbering by name or by the digits in it would give a different result.
    for (int s = 40000; s >= 1; --s) {
        std::string name = "S";
        name += std::to_string(s);
        many.push_back({name, static_cast<float>(s % 3), 1, 1});
    }
    RunState fits;
    LoadRecords(fits, many);
    // The count is smaller than the table, so only the first 21474 records take part.
    BuildSeriesList(fits, 21474);
    // Record 21474 is S18527, whose day is 18527 % 3 = 2, giving the key 2147400002. This is still
    // below the 32-bit limit of 2147483647; series 21475 would start at 2147500000, above it.
    EXPECT_EQ(fits.Obs.ObsKey(21474), 2147400000 + (40000 - 21473) % 3);
    RunState past;
    LoadRecords(past, many);
    BuildSeriesList(past, 40000);
    ASSERT_EQ(past.Series.NumSeries, 40000);
    // ASSERT stops at the first wrong record, where EXPECT could print thousands of messages.
    for (int i = 1; i <= 40000; ++i) ASSERT_EQ(past.Obs.ObsSeries(i), i) << i;
    for (int i = 2; i <= 40000; ++i) ASSERT_LT(past.Obs.ObsKey(i - 1), past.Obs.ObsKey(i)) << i;

    RunState big;
    // One record more than a signed 16-bit count can hold, all with the same name and day and so
    // with equal keys.
    LoadRecords(big, std::vector<Record>(32768, Record{"A", 1, 1, 1}));
    BuildSeriesList(big, 32768);
    EXPECT_EQ(big.Series.NumSeries, 1);
    EXPECT_EQ(big.Obs.ObsSeries(32768), 1);

    RunState shortTable;
    LoadRecords(shortTable, {{"A", 1, 1, 1}});
    try {
        // The table has one record and two are asked for, so the call must end in a Failure.
        // Without the ADD_FAILURE after it, a call that returned normally would pass unnoticed.
        BuildSeriesList(shortTable, 2);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_NE(f.Text().find("Subscript out of range"), std::string::npos) << f.Text();
    }
}

// A range of more than 100000 days: the records in range come out by series, then by day,
// whatever lies outside the range.
TEST(BuildSeriesList, LongRangesOrderTheRecordsInRangeBySeriesAndDay) {
    std::mt19937 gen(11);
    for (int trial = 0; trial < 50; ++trial) {
        RunState st;
        // With this range, keys spaced 100000 apart would overlap: day 150000 of series 1 gives
        // 250000, while day -20000 of series 2 gives only 180000.
        st.Settings.BeginDate = -20000;
        st.Settings.EndDate = 150000;
        const int n = 2 + static_cast<int>(gen() % 300);
        std::vector<Record> records;
        for (int i = 1; i <= n; ++i) {
            std::string name = "s";
            name += std::to_string(gen() % 7);
            // Days run from -100000 to 299999, so records fall outside the range on both sides.
            // The inner cast to int comes before the subtraction because the generator's result is
            // unsigned and would wrap below zero.
            records.push_back({name, static_cast<float>(static_cast<int>(gen() % 400000) - 100000), static_cast<float>(i),
                               1});
        }
        LoadRecords(st, records);
        BuildSeriesList(st, n);
        // Series numbers start at 1, so the first record in range always counts as a new series
        // and its day is not compared with the initial lastDay.
        std::int32_t lastSeries = 0;
        float lastDay = 0;
        for (int i = 1; i <= n; ++i) {
            const float day = st.Obs.ObsDate(i);
            // Records outside the range may stand anywhere, so they are skipped without touching
            // lastSeries or lastDay.
            if (day < -20000 || day > 150000) continue;
            const std::int32_t series = st.Obs.ObsSeries(i);
            ASSERT_GE(series, lastSeries) << "trial " << trial << ", record " << i;
            if (series == lastSeries) {
                ASSERT_GE(day, lastDay) << "trial " << trial << ", record " << i;
            }
            lastSeries = series;
            lastDay = day;
        }
        // The values were 1 to n on input. Finding exactly these again shows that no record was
        // lost or doubled, including those the loop above skipped.
        std::vector<float> values;
        for (int i = 1; i <= n; ++i) values.push_back(st.Obs.ObsValue(i));
        std::sort(values.begin(), values.end());
        for (int i = 1; i <= n; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i - 1)], static_cast<float>(i));
    }
}

TEST(SortObservations, EqualKeysEndInSelectionSortOrder) {
    RunState st;
    // Keys 2, 2, 1: the 1 swaps with the first 2, which then stays behind the second 2.
    LoadRecords(st, {{"a", 0, 1, 1}, {"b", 0, 2, 2}, {"c", 0, 3, 3}});
    st.Obs.ObsSeries.Redim(3);
    st.Obs.ObsKey.Redim(3);
    const std::int64_t keys[] = {2, 2, 1};
    for (int i = 1; i <= 3; ++i) st.Obs.ObsKey(i) = keys[i - 1];
    SortObservations(st, 3);
    // A stable sort would give c, a, b here.
    EXPECT_EQ(st.Obs.ObsName(1), "c");
    EXPECT_EQ(st.Obs.ObsName(2), "b");
    EXPECT_EQ(st.Obs.ObsName(3), "a");
    EXPECT_EQ(st.Obs.ObsCases(2), 2);
    EXPECT_EQ(st.Obs.ObsKey(3), 2);
}

TEST(SortObservations, MatchesTheSelectionSortOnShuffledTables) {
    std::mt19937 gen(20240611);
    for (int trial = 0; trial < 400; ++trial) {
        // The first 200 trials have 1 to 12 records, the others 1 to 400.
        const int n = 1 + static_cast<int>(gen() % (trial < 200 ? 12 : 400));
        const int distinctKeys = 1 + static_cast<int>(gen() % 6);  // few keys: many ties
        RunState fast;
        std::vector<Record> records;
        for (int i = 1; i <= n; ++i) {
            std::string name = "r";
            name += std::to_string(i);
            records.push_back({name, static_cast<float>(gen() % 1000), static_cast<float>(i),
                               static_cast<int>(gen() % 500)});
        }
        LoadRecords(fast, records);
        fast.Obs.ObsSeries.Redim(n);
        fast.Obs.ObsKey.Redim(n);
        // Every other trial comes series by series, as files usually do (ties across the
        // boundaries included): the stretches between them are sorted on their own.
        const bool bySeries = trial % 2 == 1;
        for (int i = 1; i <= n; ++i) {
            const int key = static_cast<int>(gen() % static_cast<unsigned>(distinctKeys));
            // By series, the positions are cut into five stretches of nearly equal length: with n
            // = 10, records 1 and 2 are series 1 and records 9 and 10 are series 5. Otherwise the
            // series follows from the key, so 5 gives series 3.
            const int series = bySeries ? 1 + (i - 1) * 5 / n : 1 + key / 2;
            fast.Obs.ObsSeries(i) = series;
            // In the trials by series, every seventh record gets another 100000 and lands among
            // the keys of the next series: 200002 can come from series 1 as well as from series 2.
            // In the other trials key 5 becomes 300001, so different keys stay different.
            fast.Obs.ObsKey(i) = 100000 * series + (bySeries ? key % 3 + (i % 7 == 0 ? 100000 : 0) : key % 2);
        }
        RunState literal;
        // Taken before the fast sort runs, so that both sorts start from the same order.
        literal.Obs = fast.Obs;
        SortObservations(fast, n);
        ReferenceSelectionSort(literal.Obs, n);
        ASSERT_EQ(Rows(fast.Obs, n), Rows(literal.Obs, n)) << "trial " << trial << ", n " << n;
    }
}

// Wide keys (few ties, as daily records of many series have), runs already in order and runs in
// reverse, each against the literal loop.
TEST(SortObservations, MatchesTheSelectionSortOnWideAndPartlyOrderedKeys) {
    std::mt19937 gen(91);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + static_cast<int>(gen() % 600);
        const int shape = trial % 3;  // 0: random wide keys, 1: ascending with ties, 2: ascending runs reversed
        RunState fast;
        std::vector<Record> records;
        for (int i = 1; i <= n; ++i)
            records.push_back({"r" + std::to_string(i), 0.0f, static_cast<float>(i), i});
        LoadRecords(fast, records);
        fast.Obs.ObsSeries.Redim(n);
        fast.Obs.ObsKey.Redim(n);
        std::int64_t rising = 0;
        for (int i = 1; i <= n; ++i) {
            // A step of 0 repeats the previous key, which produces the ties of the ascending
            // shape.
            rising += static_cast<std::int64_t>(gen() % 3);
            std::int64_t key = 0;
            if (shape == 0) key = static_cast<std::int64_t>(gen() % static_cast<unsigned>(4 * n));
            if (shape == 1) key = rising;
            // Within a block of 37 positions the keys fall by one per record, and each new block
            // starts about 1000 higher. The random 0 or 1 makes some neighbours equal. Without it,
            // i = 36 gives -36, i = 37 gives 1000 and i = 38 gives 999, so negative keys occur
            // too.
            if (shape == 2) key = (i / 37) * 1000 - (i % 37) + static_cast<std::int64_t>(gen() % 2);
            fast.Obs.ObsKey(i) = key;
            fast.Obs.ObsSeries(i) = 1;
        }
        RunState literal;
        literal.Obs = fast.Obs;
        SortObservations(fast, n);
        ReferenceSelectionSort(literal.Obs, n);
        ASSERT_EQ(Rows(fast.Obs, n), Rows(literal.Obs, n)) << "trial " << trial << ", n " << n;
    }
}

TEST(BuildSeriesList, ShuffledInputEndsAsNumberingAndSelectionSortWould) {
    std::mt19937 gen(7);
    // The last literal is split because b is a hexadecimal digit: written as one piece, the escape
    // would take it in and form a single different character. Cut at code 1, this name joins
    // Trust, so there are at most four series.
    const std::vector<std::string> names = {"Approve", "approve", "Economy", "Trust", "Trust\x01" "b"};
    for (int trial = 0; trial < 100; ++trial) {
        const int n = 2 + static_cast<int>(gen() % 200);
        std::vector<Record> records;
        for (int i = 1; i <= n; ++i)
            records.push_back({names[gen() % names.size()], 33000.0f + static_cast<float>(gen() % 4),
                               static_cast<float>(i), static_cast<int>(gen() % 100)});
        RunState built;
        LoadRecords(built, records);
        BuildSeriesList(built, n);

        // Expected: names cut, numbered by a linear search in first-occurrence order, keyed,
        // then sorted by the literal loop.
        RunState expected;
        LoadRecords(expected, records);
        expected.Obs.ObsSeries.Redim(n);
        expected.Obs.ObsKey.Redim(n);
        std::vector<std::string> seen;
        for (int i = 1; i <= n; ++i) {
            // Without a code 1, find returns npos and substr keeps the whole name.
            const std::string name = expected.Obs.ObsName(i).substr(0, expected.Obs.ObsName(i).find('\x01'));
            expected.Obs.ObsName.Set(i, name);
            const auto at = std::find(seen.begin(), seen.end(), name);
            if (at == seen.end()) seen.push_back(name);
            // Searched again because push_back may invalidate the earlier iterator. The position
            // in seen, counted from 1, is the series number.
            const int series = static_cast<int>(std::find(seen.begin(), seen.end(), name) - seen.begin()) + 1;
            expected.Obs.ObsSeries(i) = series;
            // The cast drops fractions instead of rounding them, which makes no difference here
            // because the dates are whole days from 33000 to 33003.
            expected.Obs.ObsKey(i) = static_cast<std::int64_t>(expected.Obs.ObsDate(i)) + 100000LL * series;
        }
        ReferenceSelectionSort(expected.Obs, n);
        ASSERT_EQ(built.Series.NumSeries, static_cast<int>(seen.size()));
        ASSERT_EQ(Rows(built.Obs, n), Rows(expected.Obs, n)) << "trial " << trial;
    }
}

}  // namespace
}  // namespace serix
