// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "setup/options_panel.h"
#include "setup/run_setup.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;

// Follows a run's settings from the choice of an aggregation to the point where data would be
// read, with scripted dialogs in place of a user. SelectAggregation needs the records' dates in
// Settings and fills the panel from them; SetPanelText plays the typing; SetupRun then checks the
// texts and derives the final dates, period count and labels. Unusable entries surface as a thrown
// Failure, whose text the tests search. SetupRun overwrites the dates it started from, so many
// loops build a fresh RunState for each case.
class Setup : public ::testing::Test {
protected:
    Setup() { st.UI = &ui; }

    // The records' date range, as a reader leaves it.
    void Range(int y1, int m1, int d1, int y2, int m2, int d2) {
        st.Settings.BeginDate = SerialFromDate(y1, m1, d1);
        st.Settings.EndDate = SerialFromDate(y2, m2, d2);
    }

    // Runs one step on the shared state and hands back the Failure it throws, so that the caller
    // can examine its text. If the step succeeds, the test is marked as failed and an empty
    // Failure is returned, which lets the caller carry on.
    Failure FailureOf(void (*step)(RunState&)) {
        try {
            step(st);
        } catch (const Failure& f) {
            return f;
        }
        ADD_FAILURE() << "no failure";
        return Failure("", "");
    }

    // Declared before st, which keeps a pointer to it, so it is destroyed after st.
    ScriptedDialogs ui;
    RunState st;
};

// Records from 15 March 1990 to 20 June 2005.
TEST_F(Setup, SelectFillsTheFieldsThatTheAggregationShows) {
    struct Case {
        Aggregation choice;
        const char* code;
        int months;
        // These are the numbers kept in Settings, while the texts below are what the panel boxes
        // show. They differ where the aggregation does not use a box: Annual keeps months 3 and 6
        // but shows empty boxes.
        int beginPeriod, endPeriod;
        const char *beginPeriodText, *endPeriodText, *beginDayText, *endDayText;
    };
    const Case cases[] = {
        {Aggregation::Daily, "D", 1, 3, 6, "3", "6", "15", "20"},
        {Aggregation::Monthly, "M", 1, 3, 6, "3", "6", "", ""},
        {Aggregation::Quarterly, "Q", 3, 1, 2, "1", "2", "", ""},
        {Aggregation::Annual, "A", 12, 3, 6, "", "", "", ""},
    };
    for (const Case& c : cases) {
        RunState s;
        s.UI = &ui;
        s.Settings.BeginDate = SerialFromDate(1990, 3, 15);
        s.Settings.EndDate = SerialFromDate(2005, 6, 20);
        SelectAggregation(s, c.choice);
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(s.Settings.Scheme.code, c.code);
        EXPECT_EQ(s.Settings.MonthsPerPeriod, c.months);
        EXPECT_EQ(s.Panel.BeginYear, "1990");
        EXPECT_EQ(s.Panel.EndYear, "2005");
        EXPECT_EQ(s.Settings.BeginYearEntry, 1990);
        EXPECT_EQ(s.Settings.EndYearEntry, 2005);
        EXPECT_EQ(s.Settings.BeginYear, 1990);
        EXPECT_EQ(s.Settings.EndYear, 2005);
        EXPECT_EQ(s.Panel.BeginPeriod, c.beginPeriodText);
        EXPECT_EQ(s.Panel.EndPeriod, c.endPeriodText);
        EXPECT_EQ(s.Panel.BeginDay, c.beginDayText);
        EXPECT_EQ(s.Panel.EndDay, c.endDayText);
        EXPECT_EQ(s.Settings.BeginPeriod, c.beginPeriod);
        EXPECT_EQ(s.Settings.EndPeriod, c.endPeriod);
        // The days are kept for each of these choices, shown or not, because monthly and annual
        // ranges later take them from here.
        EXPECT_EQ(s.Settings.BeginDay, 15);
        EXPECT_EQ(s.Settings.EndDay, 20);
    }
}

TEST_F(Setup, SelectResetsDimensionsAndSmoothing) {
    Range(1990, 1, 1, 1991, 1, 1);
    st.Settings.NumDimensions = 2;
    st.Settings.SmoothingFlag = "N";
    SelectAggregation(st, Aggregation::Annual);
    EXPECT_EQ(st.Settings.NumDimensions, 1);
    EXPECT_EQ(st.Settings.SmoothingFlag, "Y");
    EXPECT_EQ(ui.Status(), "Select Extraction Options");
    // None of the tested choices but MultiYear puts a question to the user.
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(Setup, QuartersOfTheDataRange) {
    struct Case {
        int beginMonth, endMonth, beginQuarter, endQuarter;
    };
    // The months lie on the quarter boundaries: 3 still belongs to quarter 1 and 4 to quarter 2, 9
    // to quarter 3 and 10 to quarter 4. In the last pair the end quarter is below the beginning
    // one, which is fine across different years.
    for (const Case& c : {Case{1, 12, 1, 4}, Case{3, 10, 1, 4}, Case{4, 9, 2, 3}, Case{7, 6, 3, 2}}) {
        Range(1990, c.beginMonth, 1, 1992, c.endMonth, 1);
        SelectAggregation(st, Aggregation::Quarterly);
        EXPECT_EQ(st.Settings.BeginPeriod, c.beginQuarter) << c.beginMonth;
        EXPECT_EQ(st.Settings.EndPeriod, c.endQuarter) << c.endMonth;
    }
}

TEST_F(Setup, MultipleYears) {
    Range(1990, 3, 15, 2005, 6, 20);
    // The answer has to be queued first, because SelectAggregation asks its question during the
    // call.
    ui.answers.push_back("5");
    SelectAggregation(st, Aggregation::MultiYear);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].prompt, "Number of Years");
    EXPECT_EQ(ui.asked[0].title, "Serix");
    EXPECT_EQ(ui.asked[0].defaultAnswer, "");
    EXPECT_STREQ(st.Settings.Scheme.code, "O");
    EXPECT_EQ(st.Settings.NumYears, 5);
    // Five years of twelve months.
    EXPECT_EQ(st.Settings.MonthsPerPeriod, 60);
    EXPECT_EQ(st.Panel.BeginYear, "1990");
    EXPECT_EQ(st.Panel.BeginPeriod, "");
    EXPECT_EQ(st.Panel.BeginDay, "");
    EXPECT_EQ(st.Settings.BeginPeriod, 3);
    EXPECT_EQ(st.Settings.BeginDay, 15);

    RunState most;
    ScriptedDialogs mostUi;
    most.UI = &mostUi;
    // The largest accepted answer: 2730 * 12 = 32760 still fits a signed 16-bit number, whose
    // limit is 32767. The blanks around it are ignored.
    mostUi.answers.push_back(" 2730 ");
    SelectAggregation(most, Aggregation::MultiYear);
    EXPECT_EQ(most.Settings.MonthsPerPeriod, 32760);
}

TEST_F(Setup, NumberOfYearsMustBeAWholeNumberOfAtLeastOne) {
    struct Case {
        std::optional<std::string> answer;
        const char* shown;
    };
    // nullopt stands for a cancelled prompt, which is reported differently from an empty answer.
    // The other failures quote the answer exactly as typed.
    const Case cases[] = {
        {std::nullopt, "cancelled"}, {"", "\"\""},     {"abc", "\"abc\""}, {"2.5", "\"2.5\""},
        {"0", "\"0\""},              {"-3", "\"-3\""}, {"5 years", "\"5 years\""},
    };
    for (const Case& c : cases) {
        RunState s;
        ScriptedDialogs d;
        s.UI = &d;
        d.answers.push_back(c.answer);
        try {
            SelectAggregation(s, Aggregation::MultiYear);
            // Reached only if no Failure was thrown.
            ADD_FAILURE() << c.shown;
        } catch (const Failure& f) {
            EXPECT_EQ(f.Title(), "Serix");
            EXPECT_NE(f.Text().find("\"Number of Years\" must be a whole number of at least 1"), std::string::npos)
                << f.Text();
            EXPECT_NE(f.Text().find(c.shown), std::string::npos) << f.Text();
        }
    }
}

TEST_F(Setup, NumberOfYearsTimesTwelveMustFit16Bits) {
    // 2731 * 12 = 32772 is the first product past 32767. 40000 is too large even before the
    // multiplication, and the last answer does not fit 32 bits either. The message has to name the
    // answer in each case.
    for (const char* answer : {"2731", "40000", "99999999999"}) {
        RunState s;
        ScriptedDialogs d;
        s.UI = &d;
        d.answers.push_back(answer);
        try {
            SelectAggregation(s, Aggregation::MultiYear);
            ADD_FAILURE() << answer;
        } catch (const Failure& f) {
            EXPECT_NE(f.Text().find("Overflow"), std::string::npos) << f.Text();
            EXPECT_NE(f.Text().find(answer), std::string::npos) << f.Text();
        }
    }
}

TEST_F(Setup, PanelTextsChangeTheirSettingsOnlyWhenWhole) {
    st.Settings.BeginYearEntry = 1990;
    st.Settings.BeginPeriod = 3;
    struct Case {
        PanelField field;
        const char* text;
        int yearEntry, period;
    };
    // The rows run in order on one state, so each expects what the last accepted text left behind.
    // A year entry may exceed 16 bits, as 199999 does, but a period may not: 40000 leaves the
    // earlier -2 in place. Zero or negative periods are not refused at this stage.
    const Case cases[] = {
        {PanelField::BeginYear, "1995", 1995, 3},
        {PanelField::BeginYear, "", 1995, 3},     // emptied while retyping
        {PanelField::BeginYear, "19x", 1995, 3},  // caught when OK re-reads it
        {PanelField::BeginYear, "199999", 199999, 3},
        {PanelField::BeginYear, "9999999999", 199999, 3},
        {PanelField::BeginPeriod, "7", 199999, 7},
        {PanelField::BeginPeriod, " 13 ", 199999, 13},
        {PanelField::BeginPeriod, "-2", 199999, -2},
        {PanelField::BeginPeriod, "40000", 199999, -2},
        {PanelField::BeginPeriod, "4.5", 199999, -2},
    };
    for (const Case& c : cases) {
        SetPanelText(st, c.field, c.text);
        const std::string& box = c.field == PanelField::BeginYear ? st.Panel.BeginYear : st.Panel.BeginPeriod;
        // The box keeps the text even when the setting rejects it, so that SetupRun can later
        // report what was typed.
        EXPECT_EQ(box, c.text);
        EXPECT_EQ(st.Settings.BeginYearEntry, c.yearEntry) << c.text;
        EXPECT_EQ(st.Settings.BeginPeriod, c.period) << c.text;
    }
    SetPanelText(st, PanelField::EndYear, "2001");
    SetPanelText(st, PanelField::EndPeriod, "11");
    SetPanelText(st, PanelField::BeginDay, "2");
    SetPanelText(st, PanelField::EndDay, "28");
    EXPECT_EQ(st.Settings.EndYearEntry, 2001);
    EXPECT_EQ(st.Settings.EndPeriod, 11);
    EXPECT_EQ(st.Settings.BeginDay, 2);
    EXPECT_EQ(st.Settings.EndDay, 28);
    EXPECT_EQ(st.Panel.EndDay, "28");
}

// Select with the data's range, then the entries the user types, then OK.
struct Entries {
    // An empty string is not the same as nullptr: it clears the box, and SetupRun complains if the
    // aggregation needs that entry.
    const char *beginYear, *beginPeriod, *beginDay, *endYear, *endPeriod, *endDay;  // nullptr: as filled
};

// Must follow SelectAggregation, which fills the boxes itself and would replace the typed texts.
// Each entry goes through SetPanelText, so box and setting change as they would while typing.
void Type(RunState& s, const Entries& e) {
    const std::pair<PanelField, const char*> typed[] = {
        {PanelField::BeginYear, e.beginYear}, {PanelField::BeginPeriod, e.beginPeriod}, {PanelField::BeginDay, e.beginDay},
        {PanelField::EndYear, e.endYear},     {PanelField::EndPeriod, e.endPeriod},     {PanelField::EndDay, e.endDay},
    };
    for (const auto& [field, text] : typed)
        if (text != nullptr) SetPanelText(s, field, text);
}

// Adds the complete sequence of selecting, typing and setting up. A second Run in the same test
// starts from the dates that the first one left in Settings, not from those given to Range.
class RunSetup : public Setup {
protected:
    void Run(Aggregation choice, const Entries& e) {
        SelectAggregation(st, choice);
        Type(st, e);
        SetupRun(st);
    }

    // Collects the labels in order; periods are numbered from 1, the vector from 0.
    std::vector<float> Labels() const {
        std::vector<float> v;
        for (int t = 1; t <= st.Settings.NumPeriods; ++t) v.push_back(st.Settings.PeriodLabel(t));
        return v;
    }

    // Expects the failure from SetupRun. One thrown earlier, by SelectAggregation, is not caught
    // here and would end the test.
    Failure RunFailure(Aggregation choice, const Entries& e) {
        SelectAggregation(st, choice);
        Type(st, e);
        return FailureOf(SetupRun);
    }
};

// The float nearest to a label's decimal text ("1990.01": January 1990 on a monthly axis).
float Decimal(const std::string& text) { return std::stof(text); }

TEST_F(RunSetup, MonthlyRangeKeepsTheDaysOfTheData) {
    Range(1989, 5, 15, 1993, 2, 20);
    Run(Aggregation::Monthly, {"1990", "1", nullptr, "1991", "12", nullptr});
    const RunSettings& s = st.Settings;
    EXPECT_EQ(s.NumPeriods, 24);
    // Year and month come from the entries, but the day comes from the data: 15 at the beginning
    // and 20 at the end.
    EXPECT_EQ(s.BeginDate, SerialFromDate(1990, 1, 15));
    EXPECT_EQ(s.EndDate, SerialFromDate(1991, 12, 20));
    // The month is divided by 100 and added to the year, so March 1990 is labelled 1990.03.
    EXPECT_EQ(s.LabelDivisor, 100.0f);
    EXPECT_EQ(s.PeriodsPerYear, 12.0f);
    EXPECT_EQ(s.YearsPerPeriod, 1.0f / 12.0f);
    std::vector<float> expected;
    for (int y : {1990, 1991})
        for (int m = 1; m <= 12; ++m) expected.push_back(Decimal(std::to_string(y) + (m < 10 ? ".0" : ".") + std::to_string(m)));
    // An exact float comparison: each label must be the very float nearest to its decimal text.
    EXPECT_EQ(Labels(), expected);
}

TEST_F(RunSetup, MonthlyLabelsStartingInMidYear) {
    Range(1990, 3, 1, 1991, 2, 1);
    Run(Aggregation::Monthly, {});
    EXPECT_EQ(st.Settings.NumPeriods, 12);
    const std::vector<float> labels = Labels();
    EXPECT_EQ(labels.front(), Decimal("1990.03"));
    // Index 9 is the tenth period, nine months after March; the next label must move on to January
    // of the new year.
    EXPECT_EQ(labels[9], Decimal("1990.12"));
    EXPECT_EQ(labels[10], Decimal("1991.01"));
    EXPECT_EQ(labels.back(), Decimal("1991.02"));
}

TEST_F(RunSetup, QuarterlyRangeIsWholeQuarters) {
    Range(1989, 5, 15, 1993, 2, 20);
    Run(Aggregation::Quarterly, {"1990", "3", nullptr, "1992", "2", nullptr});
    const RunSettings& s = st.Settings;
    // Two quarters of 1990, four of 1991 and two of 1992.
    EXPECT_EQ(s.NumPeriods, 8);
    // Unlike the monthly range, this one drops the data's days: quarter 3 begins on 1 July and
    // quarter 2 ends on 30 June.
    EXPECT_EQ(s.BeginDate, SerialFromDate(1990, 7, 1));
    EXPECT_EQ(s.EndDate, SerialFromDate(1992, 6, 30));
    // Quarters need one decimal place, so quarter 3 of 1990 is 1990.3.
    EXPECT_EQ(s.LabelDivisor, 10.0f);
    EXPECT_EQ(s.PeriodsPerYear, 4.0f);
    const std::vector<float> expected = {Decimal("1990.3"), Decimal("1990.4"), Decimal("1991.1"), Decimal("1991.2"),
                                         Decimal("1991.3"), Decimal("1991.4"), Decimal("1992.1"), Decimal("1992.2")};
    EXPECT_EQ(Labels(), expected);
}

TEST_F(RunSetup, QuarterlyEndDay) {
    struct Case {
        const char* endQuarter;
        int month, day;
    };
    for (const Case& c : {Case{"1", 3, 31}, Case{"2", 6, 30}, Case{"3", 9, 30}, Case{"4", 12, 31}}) {
        RunState s;
        s.UI = &ui;
        s.Settings.BeginDate = SerialFromDate(1990, 2, 10);
        s.Settings.EndDate = SerialFromDate(1991, 2, 10);
        SelectAggregation(s, Aggregation::Quarterly);
        Type(s, {"1990", "1", nullptr, "1991", c.endQuarter, nullptr});
        SetupRun(s);
        // The day setting is replaced along with the date; the data's 10 must not survive.
        EXPECT_EQ(s.Settings.EndDay, c.day) << c.endQuarter;
        EXPECT_EQ(s.Settings.EndDate, SerialFromDate(1991, c.month, c.day)) << c.endQuarter;
        EXPECT_EQ(s.Settings.BeginDate, SerialFromDate(1990, 1, 1));
    }
}

TEST_F(RunSetup, AnnualRangeKeepsTheMonthAndDayOfTheData) {
    Range(1990, 3, 15, 2000, 6, 20);
    Run(Aggregation::Annual, {});
    const RunSettings& s = st.Settings;
    // Both end years count: 2000 - 1990 + 1 = 11, although the first and last are covered in part.
    EXPECT_EQ(s.NumPeriods, 11);
    EXPECT_EQ(s.BeginDate, SerialFromDate(1990, 3, 15));
    EXPECT_EQ(s.EndDate, SerialFromDate(2000, 6, 20));
    EXPECT_EQ(s.LabelDivisor, 1.0f);
    std::vector<float> expected;
    for (int y = 1990; y <= 2000; ++y) expected.push_back(static_cast<float>(y));
    EXPECT_EQ(Labels(), expected);
}

TEST_F(RunSetup, AnnualRangeOfTypedYears) {
    Range(1985, 3, 15, 2005, 6, 20);
    Run(Aggregation::Annual, {"1990", nullptr, nullptr, "1999", nullptr, nullptr});
    EXPECT_EQ(st.Settings.NumPeriods, 10);
    // The typed year is joined to the data's month and day, 15 March and 20 June.
    EXPECT_EQ(st.Settings.BeginDate, SerialFromDate(1990, 3, 15));
    EXPECT_EQ(st.Settings.EndDate, SerialFromDate(1999, 6, 20));
}

TEST_F(RunSetup, MultiYearBlocksAreLabelledByTheirFirstYear) {
    Range(1990, 1, 10, 2000, 12, 20);
    // Answers the question about the number of years that SelectAggregation asks within Run.
    ui.answers.push_back("4");
    Run(Aggregation::MultiYear, {});
    EXPECT_EQ(st.Settings.YearsPerPeriod, 4.0f);
    // Eleven years in blocks of four: 1990 to 1993, 1994 to 1997, and a third from 1998. The
    // incomplete block still counts as a period, and the end date stays at the data's last day.
    EXPECT_EQ(st.Settings.NumPeriods, 3);
    EXPECT_EQ(Labels(), (std::vector<float>{1990.0f, 1994.0f, 1998.0f}));
    EXPECT_EQ(st.Settings.EndDate, SerialFromDate(2000, 12, 20));
}

TEST_F(RunSetup, DailyRange) {
    Range(1989, 5, 15, 1993, 2, 20);
    Run(Aggregation::Daily, {"1990", "1", "1", "1990", "3", "31"});
    const RunSettings& s = st.Settings;
    // 31 + 28 + 31 days, with both end days included.
    EXPECT_EQ(s.NumPeriods, 90);
    EXPECT_EQ(s.BeginDate, SerialFromDate(1990, 1, 1));
    EXPECT_EQ(s.EndDate, SerialFromDate(1990, 3, 31));
    // Year plus a number 1..12 that advances by one per period: not calendar dates.
    EXPECT_EQ(s.PeriodLabel(1), 1991.0f);
    EXPECT_EQ(s.PeriodLabel(12), 2002.0f);
    // The number returns to 1 as the year moves to 1991, so 1991 + 1 = 1992 is lower than the
    // label before it. Daily labels therefore neither ascend throughout nor identify a period.
    EXPECT_EQ(s.PeriodLabel(13), 1992.0f);
}

// Whole ISO weeks from a Monday to a Sunday; the panel starts at the weeks of the data's first and
// last days, which may lie in the neighbouring ISO years.
TEST_F(RunSetup, WeeklyRangeIsWholeIsoWeeks) {
    Range(2016, 1, 3, 2018, 12, 31);  // a Sunday in 2015-W53, a Monday in 2019-W01
    SelectAggregation(st, Aggregation::Weekly);
    EXPECT_EQ(st.Panel.BeginYear, "2015");
    EXPECT_EQ(st.Panel.BeginPeriod, "53");
    EXPECT_EQ(st.Panel.EndYear, "2019");
    EXPECT_EQ(st.Panel.EndPeriod, "1");
    SetupRun(st);
    const RunSettings& s = st.Settings;
    // The Monday of week 53 of 2015 and, below, the Sunday of week 1 of 2019: the range widens
    // beyond the data at both ends.
    EXPECT_EQ(s.BeginDate, SerialFromDate(2015, 12, 28));
    EXPECT_EQ(s.EndDate, SerialFromDate(2019, 1, 6));
    EXPECT_EQ(s.NumPeriods, 1 + 52 * 3 + 1);  // 2016, 2017 and 2018 have 52 weeks each
    EXPECT_EQ(s.PeriodLabel(1), Decimal("2015.53"));
    EXPECT_EQ(s.PeriodLabel(2), Decimal("2016.01"));
    EXPECT_EQ(s.PeriodLabel(s.NumPeriods), Decimal("2019.01"));

    // Week 0 and week 54 carry into the neighbouring years, as months out of range do.
    Run(Aggregation::Weekly, {"2016", "0", nullptr, "2015", "54", nullptr});
    // Week 0 of 2016 is the week before its first, which is week 53 of 2015. That year has 53
    // weeks, so its week 54 is week 1 of 2016, ending on 10 January.
    EXPECT_EQ(st.Settings.BeginDate, SerialFromDate(2015, 12, 28));
    EXPECT_EQ(st.Settings.EndDate, SerialFromDate(2016, 1, 10));
    EXPECT_EQ(st.Settings.NumPeriods, 2);

    const Failure far = RunFailure(Aggregation::Weekly, {nullptr, nullptr, nullptr, "10000", "1", nullptr});
    EXPECT_NE(far.Text().find("Ending Year 10000, Ending Week 1"), std::string::npos) << far.Text();
    EXPECT_NE(far.Text().find("outside the years 1 to 9999"), std::string::npos) << far.Text();
    // Set last, because the flag stays on in the shared state and would make later weekly setups
    // fail.
    st.Settings.EccentricCalendar = true;
    const Failure eccentric = RunFailure(Aggregation::Weekly, {});
    EXPECT_NE(eccentric.Text().find("does not apply to weekly periods"), std::string::npos) << eccentric.Text();
}

TEST_F(RunSetup, EntriesOutOfRangeAreCarriedOver) {
    Range(1990, 1, 15, 1992, 12, 20);
    Run(Aggregation::Monthly, {"1990", "13", nullptr, "1991", "12", nullptr});
    // Month 13 of 1990 is January 1991, which leaves the twelve months of 1991.
    EXPECT_EQ(st.Settings.BeginDate, SerialFromDate(1991, 1, 15));
    EXPECT_EQ(st.Settings.NumPeriods, 12);

    RunState d;
    d.UI = &ui;
    d.Settings.BeginDate = SerialFromDate(1990, 1, 1);
    d.Settings.EndDate = SerialFromDate(1990, 12, 31);
    SelectAggregation(d, Aggregation::Daily);
    // Day 40 of January is 9 February (40 - 31), and day 0 of March is the last day of February,
    // the 28th. From the 9th to the 28th makes 20 days.
    Type(d, {"1990", "1", "40", "1990", "3", "0"});
    SetupRun(d);
    EXPECT_EQ(d.Settings.BeginDate, SerialFromDate(1990, 2, 9));
    EXPECT_EQ(d.Settings.EndDate, SerialFromDate(1990, 2, 28));
    EXPECT_EQ(d.Settings.NumPeriods, 20);
}

TEST_F(RunSetup, StartingValuesAndReadingStatus) {
    Range(1990, 1, 1, 1995, 1, 1);
    // These fields start with values that differ from the expected ones, so a reset that is left
    // out shows up.
    st.Est.Criterion = 5.0f;
    st.Est.Iteration = 7;
    st.Est.MetricMean = 3.0f;
    st.Est.MetricSD = 0.0f;
    st.Est.PrevConvergence = 1.0f;
    st.Est.StartConvergence = 1.0f;
    st.Est.StartCriterion = 1.0f;
    st.Settings.CurrentDimension = 2;
    st.Ascii.DataLineCount = 1234;
    SelectAggregation(st, Aggregation::Annual);
    // Changed after SelectAggregation, which sets it to 1 itself; SetupRun has to raise the 0 to
    // 1.
    st.Settings.NumDimensions = 0;
    SetupRun(st);
    EXPECT_EQ(st.Est.StartCriterion, 0.001f);
    EXPECT_EQ(st.Est.Criterion, 0.001f);
    EXPECT_EQ(st.Est.Iteration, 0);
    EXPECT_EQ(st.Est.StartConvergence, 99999.0f);
    EXPECT_EQ(st.Est.PrevConvergence, 99999.0f);
    EXPECT_EQ(st.Est.MetricMean, 0.0f);
    EXPECT_EQ(st.Est.MetricSD, 1.0f);
    EXPECT_EQ(st.Settings.NumDimensions, 1);
    EXPECT_EQ(st.Settings.CurrentDimension, 1);
    EXPECT_EQ(st.Ascii.AsciiRecordCount, 1234);
    EXPECT_EQ(ui.Status(), "Reading Data");
    // SetupRun lets events through once, which is the moment at which a cancel can reach it.
    EXPECT_EQ(ui.events, 1);
}

TEST_F(RunSetup, TwoDimensionsStay) {
    Range(1990, 1, 1, 1995, 1, 1);
    SelectAggregation(st, Aggregation::Annual);
    // Has to come after SelectAggregation, which puts the number back to 1.
    st.Settings.NumDimensions = 2;
    SetupRun(st);
    EXPECT_EQ(st.Settings.NumDimensions, 2);
}

TEST_F(RunSetup, CancelWhileReadingDataIsShown) {
    Range(1990, 1, 1, 1995, 1, 1);
    SelectAggregation(st, Aggregation::Annual);
    // Cancels at the first pass of events, the one SetupRun makes after it has accepted the
    // entries.
    ui.cancelAtEvent = 1;
    EXPECT_THROW(SetupRun(st), Cancelled);
}

TEST_F(RunSetup, EntriesMustBeWholeNumbers) {
    struct Case {
        Aggregation choice;
        Entries typed;
        // Part of the message that names the box in the words of the chosen aggregation, such as
        // Month or Quarter.
        const char* named;
        const char* text;
    };
    // Empty boxes and boxes of blanks are reported as empty, while other unusable texts are quoted
    // as typed.
    const Case cases[] = {
        {Aggregation::Annual, {"", nullptr, nullptr, nullptr, nullptr, nullptr}, "\"Beginning Year\" is empty", ""},
        {Aggregation::Annual, {nullptr, nullptr, nullptr, "20o0", nullptr, nullptr}, "\"Ending Year\"", "\"20o0\""},
        {Aggregation::Monthly, {nullptr, "", nullptr, nullptr, nullptr, nullptr}, "\"Beginning Month\" is empty", ""},
        {Aggregation::Monthly, {nullptr, nullptr, nullptr, nullptr, "June", nullptr}, "\"Ending Month\"", "\"June\""},
        {Aggregation::Quarterly, {nullptr, "1.5", nullptr, nullptr, nullptr, nullptr}, "\"Beginning Quarter\"", "\"1.5\""},
        {Aggregation::Quarterly, {nullptr, nullptr, nullptr, nullptr, " ", nullptr}, "\"Ending Quarter\" is empty", ""},
        {Aggregation::Daily, {nullptr, nullptr, "x", nullptr, nullptr, nullptr}, "\"Beginning Day\"", "\"x\""},
        {Aggregation::Daily, {nullptr, nullptr, nullptr, nullptr, nullptr, ""}, "\"Ending Day\" is empty", ""},
    };
    for (const Case& c : cases) {
        RunState s;
        ScriptedDialogs d;
        s.UI = &d;
        s.Settings.BeginDate = SerialFromDate(1990, 3, 15);
        s.Settings.EndDate = SerialFromDate(2005, 6, 20);
        SelectAggregation(s, c.choice);
        Type(s, c.typed);
        try {
            SetupRun(s);
            ADD_FAILURE() << c.named;
        } catch (const Failure& f) {
            EXPECT_EQ(f.Title(), "Serix");
            EXPECT_NE(f.Text().find(c.named), std::string::npos) << f.Text();
            EXPECT_NE(f.Text().find(c.text), std::string::npos) << f.Text();
        }
        EXPECT_EQ(d.events, 0);  // nothing has started
    }
}

TEST_F(RunSetup, EntriesOfOtherAggregationsAreNotRead) {
    Range(1990, 3, 15, 2005, 6, 20);
    SelectAggregation(st, Aggregation::Annual);
    // Annual uses the two years alone, so bad texts in the other boxes are not reported. They
    // leave their settings as they were too, which is why 15 March still comes from the data.
    Type(st, {nullptr, "x", "", nullptr, "", "y"});
    SetupRun(st);
    EXPECT_EQ(st.Settings.BeginDate, SerialFromDate(1990, 3, 15));
    EXPECT_EQ(st.Settings.NumPeriods, 16);
}

TEST_F(RunSetup, Overflows) {
    struct Case {
        Aggregation choice;
        Entries typed;
        const char* named;
    };
    // The first and last entries are whole numbers that fit 32 bits but not 16, so the message
    // repeats them as numbers. The twenty-digit year fits neither; for that row only the name of
    // the box is checked.
    const Case cases[] = {
        {Aggregation::Annual, {"99999", nullptr, nullptr, nullptr, nullptr, nullptr}, "\"Beginning Year\" 99999"},
        {Aggregation::Annual, {nullptr, nullptr, nullptr, "99999999999999999999", nullptr, nullptr}, "\"Ending Year\""},
        {Aggregation::Monthly, {nullptr, "40000", nullptr, nullptr, nullptr, nullptr}, "\"Beginning Month\" 40000"},
    };
    for (const Case& c : cases) {
        RunState s;
        s.UI = &ui;
        s.Settings.BeginDate = SerialFromDate(1990, 3, 15);
        s.Settings.EndDate = SerialFromDate(2005, 6, 20);
        SelectAggregation(s, c.choice);
        Type(s, c.typed);
        try {
            SetupRun(s);
            ADD_FAILURE() << c.named;
        } catch (const Failure& f) {
            EXPECT_NE(f.Text().find("Overflow"), std::string::npos) << f.Text();
            EXPECT_NE(f.Text().find(c.named), std::string::npos) << f.Text();
        }
    }
}

TEST_F(RunSetup, DailyRangesPastSixteenBits) {
    // The largest signed 16-bit number, the first one past it, and one far beyond.
    for (const std::int32_t days : {32767, 32768, 100000}) {
        RunState s;
        s.UI = &ui;
        s.Settings.BeginDate = SerialFromDate(1990, 1, 1);
        s.Settings.EndDate = SerialFromDate(1990, 1, 2);
        // The end day is part of the range, hence the - 1: a range of one day would end where it
        // begins.
        const CivilDate end = DateOfSerial(SerialFromDate(1990, 1, 1) + days - 1);
        SelectAggregation(s, Aggregation::Daily);
        // The c_str pointers belong to temporary strings that live until this whole statement
        // ends. Entries stored in a variable first would point to freed text by the time Type
        // reads them.
        Type(s, {"1990", "1", "1", std::to_string(end.year).c_str(), std::to_string(end.month).c_str(),
                 std::to_string(end.day).c_str()});
        SetupRun(s);
        EXPECT_EQ(s.Settings.NumPeriods, days);
        EXPECT_EQ(s.Settings.PeriodLabel.Size(), days);
    }
    // The whole calendar, years 1 to 9999, day by day.
    Run(Aggregation::Daily, {"1", "1", "1", "9999", "12", "31"});
    // Both the first and the last day count, hence the + 1.
    EXPECT_EQ(st.Settings.NumPeriods, SerialFromDate(9999, 12, 31) - SerialFromDate(1, 1, 1) + 1);
}

TEST_F(RunSetup, DataLinesPastSixteenBitsAreAllRead) {
    Range(1990, 1, 1, 1995, 1, 1);
    // One more than a signed 16-bit number can hold.
    st.Ascii.DataLineCount = 32768;
    Run(Aggregation::Annual, {});
    EXPECT_EQ(st.Ascii.AsciiRecordCount, 32768);
}

TEST_F(RunSetup, EndBeforeBeginning) {
    struct Case {
        Aggregation choice;
        Entries typed;
        // The two dates are compared in the form the message prints them; entries is the part that
        // repeats what the user chose.
        const char *endDate, *beginDate, *entries;
    };
    const Case cases[] = {
        {Aggregation::Annual, {nullptr, nullptr, nullptr, "1989", nullptr, nullptr}, "1989-06-20", "1990-03-15",
         "Ending Year 1989"},
        // Same month: the range keeps the data's days (first record the 20th, last the 15th).
        {Aggregation::Monthly, {"1995", "4", nullptr, "1995", "4", nullptr}, "1995-04-15", "1995-04-20",
         "(Beginning Year 1995, Beginning Month 4)"},
        {Aggregation::Daily, {"1995", "4", "2", "1995", "4", "1"}, "1995-04-01", "1995-04-02",
         "(Ending Year 1995, Ending Month 4, Ending Day 1)"},
        {Aggregation::Quarterly, {"1995", "3", nullptr, "1995", "2", nullptr}, "1995-06-30", "1995-07-01",
         "Ending Quarter 2"},
    };
    for (const Case& c : cases) {
        RunState s;
        s.UI = &ui;
        s.Settings.BeginDate = SerialFromDate(1990, 3, 15);
        s.Settings.EndDate = SerialFromDate(2005, 6, 20);
        // Within a single month the order depends on the data's days alone, so this case needs a
        // first record later in the month than the last one: 20 April falls after 15 April.
        if (c.choice == Aggregation::Monthly) {
            s.Settings.BeginDate = SerialFromDate(1990, 3, 20);
            s.Settings.EndDate = SerialFromDate(2005, 6, 15);
        }
        SelectAggregation(s, c.choice);
        Type(s, c.typed);
        try {
            SetupRun(s);
            ADD_FAILURE() << c.entries;
        } catch (const Failure& f) {
            EXPECT_EQ(f.Title(), "Serix");
            EXPECT_NE(f.Text().find(std::string("The ending date ") + c.endDate), std::string::npos) << f.Text();
            EXPECT_NE(f.Text().find(std::string("before the beginning date ") + c.beginDate), std::string::npos)
                << f.Text();
            EXPECT_NE(f.Text().find(c.entries), std::string::npos) << f.Text();
        }
    }
}

TEST_F(RunSetup, OneDayAndOnePeriodRanges) {
    Range(1990, 3, 15, 1990, 3, 15);
    // First and last day are the same and both are included, which makes one period, not none.
    Run(Aggregation::Daily, {});
    EXPECT_EQ(st.Settings.NumPeriods, 1);
}

TEST_F(RunSetup, RangeOfNoPeriods) {
    // The last record's day 31 carries 1990/2 into March, past the beginning on 1 March, yet
    // the months make no period.
    Range(1990, 3, 1, 1991, 1, 31);
    // February 1990 has 28 days, so day 31 becomes 3 March. That is after 1 March, so the test for
    // an end before the beginning does not catch this range.
    const Failure f = RunFailure(Aggregation::Monthly, {nullptr, nullptr, nullptr, "1990", "2", nullptr});
    EXPECT_EQ(f.Title(), "Serix");
    EXPECT_NE(f.Text().find("Beginning Year 1990, Beginning Month 3 to Ending Year 1990, Ending Month 2"),
              std::string::npos)
        << f.Text();
    EXPECT_NE(f.Text().find("1990-03-01 to 1990-03-03"), std::string::npos) << f.Text();
    // The count comes from the months, not the days: 2 - 3 + 1 = 0.
    EXPECT_NE(f.Text().find("makes 0 periods"), std::string::npos) << f.Text();
}

TEST_F(RunSetup, DatesOutsideTheCalendarOfTheProgram) {
    Range(1990, 3, 15, 2005, 6, 20);
    // 10000 fits 16 bits, so it passes the overflow check that 99999 fails and is stopped by the
    // calendar limit instead.
    const Failure f = RunFailure(Aggregation::Annual, {nullptr, nullptr, nullptr, "10000", nullptr, nullptr});
    EXPECT_NE(f.Text().find("Ending Year 10000"), std::string::npos) << f.Text();
    EXPECT_NE(f.Text().find("outside the years 1 to 9999"), std::string::npos) << f.Text();
}

}  // namespace
}  // namespace serix
