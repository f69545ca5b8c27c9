// SPDX-License-Identifier: GPL-3.0-or-later
// The series steps' notes, each on a small set of records.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/prep_records.h"
#include "support/prep_settings.h"

namespace serix {
namespace {

using testing::MonthlySettings;
using testing::Prepare;
using testing::Reading;
using testing::YearlySettings;

// The notes of one kind.
std::vector<Note> NotesOf(const RunState& st, const std::string& kind) {
    // Copies the matches in the order the run noted them. A kind that never occurred gives an
    // empty list, which tests also use to show that a note is absent.
    std::vector<Note> found;
    for (const Note& n : st.Notes)
        if (NoteKindKey(n.Kind) == kind) found.push_back(n);
    return found;
}

// Matches a literal, case-sensitive piece, so wording outside the piece can change without
// breaking a test.
bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The text of the one note of this kind ("" after a failure when there is not exactly one).
std::string OnlyNote(const RunState& st, const std::string& kind) {
    const std::vector<Note> notes = NotesOf(st, kind);
    if (notes.size() != 1) {
        // ADD_FAILURE records the failure and goes on; FAIL cannot be used here because it returns
        // without a value. The empty text then makes the caller's Has checks fail too.
        ADD_FAILURE() << notes.size() << " notes of kind " << kind;
        return "";
    }
    return notes[0].Text;
}

// Three series, each read in all three years with changing values. That keeps every year at three
// items and every series in the run, so these records raise no note and a test sees just what its
// additions cause. Removing a reading would bring in thin-period notes.
const std::vector<Reading> kTwoGoodSeries = {
    {"A", 1990, 6, 1, 40, 10}, {"A", 1991, 6, 1, 60, 10}, {"A", 1992, 6, 1, 50, 10},
    {"B", 1990, 6, 1, 30, 10}, {"B", 1991, 6, 1, 50, 10}, {"B", 1992, 6, 1, 45, 10},
    {"C", 1990, 6, 1, 20, 10}, {"C", 1991, 6, 1, 25, 10}, {"C", 1992, 6, 1, 22, 10},
};

// The additions follow the nine base records, so totals in the note texts are 9 plus the number
// added.
std::vector<Reading> With(std::vector<Reading> more) {
    std::vector<Reading> all = kTwoGoodSeries;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST(PrepNotes, WellReadSeriesInTheirRangeGiveNoNote) {
    RunState st;
    Prepare(st, YearlySettings(1990, 1992), kTwoGoodSeries);
    // The message after << is evaluated only when the check fails, that is when Notes has a first
    // element, so front() is never called on an empty list.
    EXPECT_TRUE(st.Notes.empty()) << st.Notes.front().Text;
}

TEST(PrepNotes, RecordsOutsideTheRangeAreCounted) {
    RunState st;
    // One day before the range and one day after it, so an end date that is off by one changes the
    // count.
    std::vector<Reading> records = With({{"A", 1989, 12, 31, 5, 10}, {"B", 1993, 1, 1, 5, 10}});
    Prepare(st, YearlySettings(1990, 1992), records);
    const std::string text = OnlyNote(st, "records-outside-range");
    EXPECT_TRUE(Has(text, "2 of 11 records with a reading lie outside the chosen range 1990-01-01 to 1992-12-31"))
        << text;
}

// One record is "1 record ... lies", not "lie".
TEST(PrepNotes, OneRecordOutsideTheRangeOrInNoPeriodTakesTheSingular) {
    RunState outside;
    Prepare(outside, YearlySettings(1990, 1992), With({{"A", 1993, 1, 1, 5, 10}}));
    const std::string range = OnlyNote(outside, "records-outside-range");
    // 9 base records plus 1 make 10, hence 10.0%.
    EXPECT_TRUE(Has(range, "1 of 10 records with a reading lies outside the chosen range 1990-01-01 to 1992-12-31 "
                           "(10.0%) and takes no part in the analysis."))
        << range;

    RunSettings eccentric = MonthlySettings(1990, 1, 1990, 12);
    eccentric.EccentricCalendar = true;
    RunState none;
    // The eccentric calendar moves 15 November 1990 to January 1991, which is period 13 of a run
    // with 12. The record is inside the dates but in no period, and so belongs to this note and
    // not to the range note.
    Prepare(none, eccentric, {{"A", 1990, 1, 10, 40, 10}, {"A", 1990, 2, 10, 60, 10}, {"A", 1990, 11, 15, 50, 10}});
    const std::string period = OnlyNote(none, "records-without-period");
    EXPECT_TRUE(Has(period, "1 record dated within 1990-01-01 to 1990-12-31 falls outside the run's periods 1 to 12"))
        << period;
    // Checked apart from the start of the sentence, which leaves the explanation between them
    // free.
    EXPECT_TRUE(Has(period, "and takes no part in the analysis.")) << period;
}

TEST(PrepNotes, RecordsInTheDatesButInNoPeriodAreCounted) {
    RunSettings eccentric = MonthlySettings(1990, 1, 1990, 12);
    eccentric.EccentricCalendar = true;
    RunState st;
    // November and December both land in period 13, so two records are counted although they share
    // one month after the shift.
    Prepare(st, eccentric,
            {{"A", 1990, 1, 10, 40, 10}, {"A", 1990, 2, 10, 60, 10}, {"A", 1990, 11, 15, 50, 10},
             {"A", 1990, 12, 15, 50, 10}});
    const std::string text = OnlyNote(st, "records-without-period");
    EXPECT_TRUE(Has(text, "2 records dated within 1990-01-01 to 1990-12-31 fall outside the run's periods 1 to 12 "
                          "(the eccentric calendar"))
        << text;
}

// A period whose readings average exactly 0 holds no reading; a 0 averaged with other readings
// is a value like any other.
TEST(PrepNotes, ReadingsOfExactlyZeroAreCountedPerItem) {
    RunState st;
    // Net is 0 in 1990 and 1992: 2 periods. Lead averages (0 + 6) / 2 = 3 in 1990, which is a
    // value, but -3 and 3 with equal cases cancel to 0 in 1992: 1 period. Together that is 3
    // periods of 2 series.
    Prepare(st, YearlySettings(1990, 1992),
            With({{"Net", 1990, 6, 1, 0, 10}, {"Net", 1991, 6, 1, -4, 10}, {"Net", 1992, 6, 1, 0, 10},
                  {"Lead", 1990, 6, 1, 0, 10}, {"Lead", 1990, 7, 1, 6, 10}, {"Lead", 1991, 6, 1, 3, 10},
                  {"Lead", 1992, 6, 1, -3, 5}, {"Lead", 1992, 8, 1, 3, 5}}));
    const std::vector<Note> notes = NotesOf(st, "zero-readings");
    // ASSERT rather than EXPECT, because notes[0] below would be out of bounds on an empty list.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(Has(notes[0].Text, "3 periods of 2 series (Net in 2 periods, Lead in 1 period)")) << notes[0].Text;
    // Items holds the bare series names; the period counts appear in the text alone.
    EXPECT_EQ(notes[0].Items, (std::vector<std::string>{"Net", "Lead"}));
}

TEST(PrepNotes, EachDroppedSeriesIsNamedWithItsReason) {
    RunState st;
    Prepare(st, YearlySettings(1990, 1992),
            With({{"Once", 1991, 6, 1, 70, 10},
                  {"Before", 1980, 6, 1, 70, 10},
                  {"Flat", 1990, 6, 1, 50, 10}, {"Flat", 1991, 6, 1, 50, 10}, {"Flat", 1992, 6, 1, 50, 10}}));
    const std::vector<Note> notes = NotesOf(st, "series-dropped");
    // One note per reason, not per series: too few periods comes first, no spread second. Before
    // also lies outside the range, but that is noted under another kind and not counted here.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(Has(notes[0].Text, "Dropped 2 series with readings in fewer than two periods: Once (1 period), "
                                   "Before (none in the range)."))
        << notes[0].Text;
    EXPECT_EQ(notes[0].Items, (std::vector<std::string>{"Once", "Before"}));
    EXPECT_TRUE(Has(notes[1].Text, "Dropped 1 series without spread")) << notes[1].Text;
    EXPECT_TRUE(Has(notes[1].Text, "Flat (3 periods)")) << notes[1].Text;
    // Flat has readings enough, but three equal values have a deviation of 0.
    EXPECT_EQ(notes[1].Items, (std::vector<std::string>{"Flat"}));
}

// A series read in the range, but only with readings of 0 or outside every period, has readings
// there: it is not "none in the range".
TEST(PrepNotes, ASeriesReadOnlyAsZeroIsNotSaidToHaveNoneInTheRange) {
    RunSettings eccentric = YearlySettings(1990, 1992);
    eccentric.EccentricCalendar = true;
    RunState st;
    // Late is dated within the range, but the eccentric calendar moves November 1992 to 1993,
    // period 4 of 3. Zeros and Late therefore share one wording, and Before, which has no record
    // in the range, keeps the other.
    Prepare(st, eccentric,
            With({{"Zeros", 1990, 6, 1, 0, 10}, {"Zeros", 1991, 6, 1, 0, 10}, {"Late", 1992, 11, 1, 50, 10},
                  {"Before", 1980, 6, 1, 70, 10}}));
    const std::string text = OnlyNote(st, "series-dropped");
    EXPECT_TRUE(Has(text, "Dropped 3 series with readings in fewer than two periods: "
                          "Zeros (no period with a reading other than 0), Late (no period with a reading other than 0), "
                          "Before (none in the range)."))
        << text;
}

// Six years: 1990 read by one series, 1992 by two, 1995 by none; the others by three.
TEST(PrepNotes, PeriodsReadByFewerThanThreeItemsAtTheEndsAndWithin) {
    std::vector<Reading> records;
    // Entry t is the number of series read in 1990 + t, taken from A upward: 2 means A and B. The
    // value 40 + 3t + i rises each year, so no series is flat and dropped, which would lower the
    // counts.
    const int readBy[] = {1, 3, 2, 3, 3, 0};
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < readBy[t]; ++i)
            records.push_back({std::string(1, static_cast<char>('A' + i)), 1990 + t, 6, 1, 40.0f + 3.0f * t + i, 10});
    // A is read in 1990 to 1994, B and C in three or four of those years: none is dropped.
    RunState st;
    // The settings run to 1995 although no record is dated there; the empty last year must still
    // be reported.
    Prepare(st, YearlySettings(1990, 1995), records);
    const std::string ends = OnlyNote(st, "thin-ends");
    EXPECT_TRUE(Has(ends, "the first period (1990: 1 item) and the last period (1995: 0 items).")) << ends;
    const std::string within = OnlyNote(st, "thin-periods");
    // The two ends are left out of this count, so 1992 is the one thin period though 1990 and 1995
    // are thin as well.
    EXPECT_TRUE(Has(within, "1 period within the range is read by fewer than three items (items read): 1992 (2)."))
        << within;
}

TEST(PrepNotes, APanelOfTwoSeriesIsThinEverywhere) {
    RunState st;
    Prepare(st, YearlySettings(1990, 1992),
            {{"A", 1990, 6, 1, 40, 10}, {"A", 1992, 6, 1, 60, 10}, {"B", 1990, 6, 1, 30, 10}, {"B", 1991, 6, 1, 50, 10}});
    // With two series no period can reach three items: 1990 has 2, 1991 and 1992 have 1 each. A
    // single sentence stands for the list of periods.
    const std::string text = OnlyNote(st, "thin-periods");
    EXPECT_TRUE(Has(text, "Every one of the 3 periods is read by fewer than three items")) << text;
    // The ends are thin too, but the sentence about every period already covers them, so no second
    // note appears.
    EXPECT_TRUE(NotesOf(st, "thin-ends").empty());
}

}  // namespace
}  // namespace serix
