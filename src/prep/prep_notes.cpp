// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/prep_notes.h"

#include <cstdio>

#include "platform/count_text.h"
#include "platform/day_serial.h"
#include "platform/number_text.h"
#include "prep/prep_text.h"

namespace serix {

namespace {

// A period is thin when fewer items than this read it.
constexpr int kFewItems = 3;

// Takes the share as a fraction: 0.125 gives 12.5%.
std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * share);
    return buf;
}

std::string RangeText(const RunSettings& s) { return IsoDateText(s.BeginDate) + " to " + IsoDateText(s.EndDate); }

}  // namespace

// The share is outside / records, so records must be above 0 whenever outside is; 3 of 200 gives
// 1.5%. Without a record outside, no note is added.
void NoteRecordsOutsideRange(RunState& st, std::int32_t outside, std::int32_t records) {
    if (outside <= 0) return;
    const bool one = outside == 1;
    st.AddNote({NoteKind::RecordsOutsideRange,
                IntText(outside) + " of " + CountText(records, "record") + " with a reading " + (one ? "lies" : "lie") +
                    " outside the chosen range " + RangeText(st.Settings) + " (" +
                    Percent(static_cast<double>(outside) / records) + ") and " + (one ? "takes" : "take") +
                    " no part in the analysis.",
                {}});
}

// AggregateSeries passes the number of records whose period lies outside 1..NumPeriods. With
// monthly periods ending in December 2020, for instance, the eccentric calendar moves October 2020
// to January 2021, past the last period.
void NoteRecordsWithoutPeriod(RunState& st, std::int32_t count) {
    if (count <= 0) return;
    const RunSettings& s = st.Settings;
    std::string why;
    if (s.EccentricCalendar) why = " (the eccentric calendar counts October to December with the following year)";
    const bool one = count == 1;
    st.AddNote({NoteKind::RecordsWithoutPeriod,
                CountText(count, "record") + " dated within " + RangeText(s) + (one ? " falls" : " fall") +
                    " outside the run's periods 1 to " + IntText(s.NumPeriods) + why + " and " +
                    (one ? "takes" : "take") + " no part in the analysis.",
                {}});
}

// Both vectors are indexed by series number, with entry 0 unused, and negative must be at least as
// long as zeroCells. AggregateSeries leaves zeroCells at 0 when zeros are kept, so this note then
// stays out.
void NoteZeroReadings(RunState& st, const std::vector<int>& zeroCells, const std::vector<bool>& negative) {
    std::vector<std::string> named, items;
    long long total = 0;
    bool withNegatives = false;
    for (std::size_t s = 1; s < zeroCells.size(); ++s) {
        if (zeroCells[s] == 0) continue;
        // Negative readings count here just for series that also have zero cells; those of other
        // series do not bring up the hint about ties.
        withNegatives = withNegatives || negative[s];
        const std::string& name = st.Series.SeriesNames(static_cast<int>(s));
        // The plain names go with the note as its items, while the names with their counts go into
        // its text. Both lists grow together, so testing one for emptiness covers both.
        items.push_back(name);
        named.push_back(name + " in " + CountText(zeroCells[s], "period"));
        total += zeroCells[s];
    }
    if (items.empty()) return;
    st.AddNote({NoteKind::ZeroReadings,
                "Readings of exactly 0 are taken as no reading: " + CountText(total, "period") + " of " +
                    CountText(static_cast<long long>(items.size()), "series", "series") + " (" + ListText(named) + ")." +
                    // Zeros beside negative readings are most likely ties (net scores, leads), not gaps.
                    (withNegatives ? " These series hold negative readings too, so the zeros may be ties: the option to "
                               "keep zeros (--keep-zeros, keep_zeros) counts them as readings."
                             : ""),
                items});
}

// Sorts the dropped series by reason and adds up to two notes, each with a text list and the plain
// names beside it.
void NoteDroppedSeries(RunState& st, const std::vector<DroppedSeries>& dropped) {
    std::vector<std::string> fewNames, few, flatNames, flat;
    for (const DroppedSeries& d : dropped) {
        // Tested before the spread, so a series read in a single period, which has no spread
        // either, is listed once, under too few periods.
        if (d.periods < 2) {
            fewNames.push_back(d.name);
            // At 0 periods recordsInRange decides the wording: it separates a series that had
            // records within the dates but no reading left from one that had no records there.
            const std::string periods = d.periods > 0      ? CountText(d.periods, "period")
                                        : d.recordsInRange ? std::string("no period with a reading other than 0")
                                                           : std::string("none in the range");
            few.push_back(d.name + " (" + periods + ")");
        } else {
            flatNames.push_back(d.name);
            flat.push_back(d.name + " (" + CountText(d.periods, "period") + ")");
        }
    }
    if (!few.empty())
        st.AddNote({NoteKind::SeriesDropped,
                    "Dropped " + CountText(static_cast<long long>(few.size()), "series", "series") +
                        " with readings in fewer than two periods: " + ListText(few, few.size()) + ".",
                    fewNames});
    if (!flat.empty())
        st.AddNote({NoteKind::SeriesDropped,
                    "Dropped " + CountText(static_cast<long long>(flat.size()), "series", "series") +
                        " without spread (a standard deviation below 0.001 over the periods with readings): " +
                        ListText(flat, flat.size()) + ".",
                    flatNames});
}

// Counts how many series read each period, then reports the thin ones: one note if that is all of
// them, otherwise one for the two ends and one for the periods between. Each cell adds one item,
// so the count relies on the matrix holding one cell per series and period, with periods within
// 1..NumPeriods.
void NoteThinPeriods(RunState& st) {
    const RunSettings& s = st.Settings;
    const SeriesData& series = st.Series;
    const int np = s.NumPeriods;
    // With no periods, first == np would hold at once below and a note about 0 periods would be
    // added.
    if (np < 1 || series.NumSeries < 1) return;
    std::vector<int> read(static_cast<std::size_t>(np) + 1, 0);
    const SeriesCells& cells = series.SeriesMatrix;
    // The cells of the series lie one after another, so this single stretch covers them all. A
    // kept zero still marked as -0.0f compares equal to 0 and is not counted.
    for (int q = cells.Start(1); q < cells.Start(series.NumSeries + 1); ++q)
        if (cells.Value(q) != 0.0f) ++read[static_cast<std::size_t>(cells.Period(q))];
    auto thin = [&](int t) { return read[static_cast<std::size_t>(t)] < kFewItems; };
    auto entry = [&](int t) {
        return PeriodLabelText(s, t) + ": " + CountText(read[static_cast<std::size_t>(t)], "item");
    };

    int first = 0;  // leading thin periods
    while (first < np && thin(first + 1)) ++first;
    // Past this return at least one period is not thin. It stops the scan from the end before that
    // reaches the leading stretch, so the two cannot overlap.
    if (first == np) {
        st.AddNote({NoteKind::ThinPeriods, "Every one of the " + CountText(np, "period") +
                                        " is read by fewer than three items; the series rests on very few items "
                                        "throughout.",
                    {}});
        return;
    }
    // With the counts 1, 4, 2, 5, 2 both first and last become 1, and period 3 is left for the
    // inner list.
    int last = 0;  // trailing thin periods
    while (last < np && thin(np - last)) ++last;

    if (first > 0 || last > 0) {
        std::vector<std::string> start, end;
        for (int t = 1; t <= first; ++t) start.push_back(entry(t));
        // Runs forward, so that the trailing periods are listed in date order too: 10 periods with
        // last = 2 give 9 and 10.
        for (int t = np - last + 1; t <= np; ++t) end.push_back(entry(t));
        auto stretch = [](const char* side, int n, const std::vector<std::string>& entries) {
            // A stretch of one leaves out its number and reads "the first period".
            const std::string periods = n == 1 ? std::string("period") : CountText(n, "period");
            return std::string("the ") + side + " " + periods + " (" + ListText(entries) + ")";
        };
        std::string where;
        if (first > 0) where = stretch("first", first, start);
        // Appends to the leading stretch if there is one; otherwise where is still empty and the
        // joining word is left out.
        if (last > 0) where += std::string(first > 0 ? " and " : "") + stretch("last", last, end);
        st.AddNote({NoteKind::ThinEnds,
                    "At the ends of the range the series rests on fewer than three items: " + where + ".", {}});
    }

    std::vector<std::string> inner;
    // The bounds leave out both ends, so a thin period appears in one of the two notes, not in
    // both.
    for (int t = first + 1; t <= np - last; ++t)
        if (thin(t)) inner.push_back(PeriodLabelText(s, t) + " (" + IntText(read[static_cast<std::size_t>(t)]) + ")");
    if (!inner.empty())
        st.AddNote({NoteKind::ThinPeriods,
                    CountText(static_cast<long long>(inner.size()), "period") + " within the range " +
                        (inner.size() == 1 ? "is" : "are") + " read by fewer than three items (items read): " +
                        ListText(inner) + ".",
                    {}});
}

}  // namespace serix
