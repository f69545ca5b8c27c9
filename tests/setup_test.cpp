/*
 * Exercises the setup step that turns an aggregation choice, the records' date range and typed
 * panel texts into run settings. SelectAggregation reads BeginDate and EndDate, fills the panel
 * boxes and the numeric settings, and for MultiYear also asks for a number of years.
 * ScriptedDialogs stands in for the user: answers are queued before the call, and the prompts are
 * read back from it afterwards. SetPanelText is then checked as the later path, by which an edited
 * box reaches its setting. Bad year counts are expected to arrive as a thrown Failure whose text
 * names the answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "platform/failure.h"
#include "setup/options_panel.h"
#include "setup/run_setup.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;

// GoogleTest builds a new fixture for each test, so settings and queued answers never carry over
// from one test to the next.
class Setup : public ::testing::Test {
protected:
    // The run state holds only a pointer to the dialogs, so it must be set before any step that
    // prompts or reports a status.
    Setup() { st.UI = &ui; }

    // The records' date range, as a reader leaves it.
    void Range(int y1, int m1, int d1, int y2, int m2, int d2) {
        st.Settings.BeginDate = SerialFromDate(y1, m1, d1);
        st.Settings.EndDate = SerialFromDate(y2, m2, d2);
    }

    Failure FailureOf(void (*step)(RunState&)) {
        try {
            step(st);
        } catch (const Failure& f) {
            return f;
        }
        ADD_FAILURE() << "no failure";
        return Failure("", "");
    }

    // Declared before st, so it is destroyed after the state that points to it.
    ScriptedDialogs ui;
    RunState st;
};

// Records from 15 March 1990 to 20 June 2005.
TEST_F(Setup, SelectFillsTheFieldsThatTheAggregationShows) {
    // The numeric periods and the box texts are listed apart because they can differ: Annual
    // leaves both period boxes blank yet still expects periods 3 and 6 in the settings.
    struct Case {
        Aggregation choice;
        const char* code;
        int months;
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
        // A new state for each choice, so a value left by the previous aggregation cannot satisfy
        // these checks.
        RunState s;
        s.UI = &ui;
        s.Settings.BeginDate = SerialFromDate(1990, 3, 15);
        s.Settings.EndDate = SerialFromDate(2005, 6, 20);
        SelectAggregation(s, c.choice);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(s.Settings.PeriodCode, c.code);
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
        // The days are expected in the settings for each choice, although only Daily shows them in
        // the boxes.
        EXPECT_EQ(s.Settings.BeginDay, 15);
        EXPECT_EQ(s.Settings.EndDay, 20);
    }
}

TEST_F(Setup, SelectResetsDimensionsAndSmoothing) {
    Range(1990, 1, 1, 1991, 1, 1);
    // Both values differ from what selecting should leave, so the checks below prove a reset and
    // not just a default.
    st.Settings.NumDimensions = 2;
    st.Settings.SmoothingFlag = "N";
    SelectAggregation(st, Aggregation::Annual);
    EXPECT_EQ(st.Settings.NumDimensions, 1);
    EXPECT_EQ(st.Settings.SmoothingFlag, "Y");
    EXPECT_EQ(ui.Status(), "Select Extraction Options");
    EXPECT_TRUE(ui.asked.empty());
}

TEST_F(Setup, QuartersOfTheDataRange) {
    struct Case {
        int beginMonth, endMonth, beginQuarter, endQuarter;
    };
    // The months sit on both sides of quarter boundaries: March is quarter 1 and April is quarter
    // 2, September is 3 and October is 4. The last case runs from July 1990 to June 1992, so a
    // begin quarter above the end quarter is valid; each end is worked out from its own month.
    for (const Case& c : {Case{1, 12, 1, 4}, Case{3, 10, 1, 4}, Case{4, 9, 2, 3}, Case{7, 6, 3, 2}}) {
        Range(1990, c.beginMonth, 1, 1992, c.endMonth, 1);
        SelectAggregation(st, Aggregation::Quarterly);
        EXPECT_EQ(st.Settings.BeginPeriod, c.beginQuarter) << c.beginMonth;
        EXPECT_EQ(st.Settings.EndPeriod, c.endQuarter) << c.endMonth;
    }
}

TEST_F(Setup, MultipleYears) {
    Range(1990, 3, 15, 2005, 6, 20);
    ui.answers.push_back("5");
    SelectAggregation(st, Aggregation::MultiYear);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].prompt, "Number of Years");
    EXPECT_EQ(ui.asked[0].title, "Serix");
    EXPECT_EQ(ui.asked[0].defaultAnswer, "");
    EXPECT_EQ(st.Settings.PeriodCode, "O");
    EXPECT_EQ(st.Settings.NumYears, 5);
    // Five years of 12 months each.
    EXPECT_EQ(st.Settings.MonthsPerPeriod, 60);
    EXPECT_EQ(st.Panel.BeginYear, "1990");
    EXPECT_EQ(st.Panel.BeginPeriod, "");
    EXPECT_EQ(st.Panel.BeginDay, "");
    EXPECT_EQ(st.Settings.BeginPeriod, 3);
    EXPECT_EQ(st.Settings.BeginDay, 15);

    // The largest count that fits: 2730 * 12 = 32760, within the 16-bit limit of 32767. The blanks
    // around the answer must be ignored.
    RunState most;
    ScriptedDialogs mostUi;
    most.UI = &mostUi;
    mostUi.answers.push_back(" 2730 ");
    SelectAggregation(most, Aggregation::MultiYear);
    EXPECT_EQ(most.Settings.MonthsPerPeriod, 32760);
}

TEST_F(Setup, NumberOfYearsMustBeAWholeNumberOfAtLeastOne) {
    struct Case {
        // An empty optional plays a cancelled prompt, which must be told apart from an empty
        // answer: one is reported as cancelled, the other as a pair of quotes.
        std::optional<std::string> answer;
        const char* shown;
    };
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
            // Reached only when no Failure was thrown, so an accepted bad answer fails the test
            // instead of passing unseen.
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
    // 2731 * 12 = 32772 is just past 32767. 40000 is too large for 16 bits even before
    // multiplying, and the last answer does not fit 32 bits either. Each is a whole number of at
    // least 1, so the complaint must be about overflow.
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

// The cases share one state and run in order, so each row lists the values left by the rows before
// it. A text that cannot be taken leaves the setting alone: after " 13 " and "-2", the period
// stays -2 through "40000" and "4.5". The year entry takes 199999, beyond 16 bits, but not
// 9999999999. No calendar range is applied at this point, as 13 and -2 show.
TEST_F(Setup, PanelTextsChangeTheirSettingsOnlyWhenWhole) {
    st.Settings.BeginYearEntry = 1990;
    st.Settings.BeginPeriod = 3;
    struct Case {
        PanelField field;
        const char* text;
        int yearEntry, period;
    };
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
        // The box keeps the text exactly as typed, blanks included, even when the setting does not
        // follow.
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

}  // namespace
}  // namespace serix
