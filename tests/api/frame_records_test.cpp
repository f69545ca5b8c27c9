// SPDX-License-Identifier: GPL-3.0-or-later
// Data frames as the bindings hand them over: the columns that feed the record fields, and the
// records they make.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "api/frame_records.h"
#include "platform/failure.h"
#include "support/failure_of.h"

namespace serix {
namespace {

using testing::FailureOf;
using Given = std::array<std::optional<std::string>, 4>;

// Covers the two steps from a data frame to input records: ChooseFrameColumns decides which column
// feeds the name, date, value and number of cases, and FrameRecords then makes one record per row.
// Each step is tested alone, so the second starts from columns already filled in. Missing numbers
// travel as NaN and missing texts as nullopt. A missing value or number of cases passes through to
// the record, while a missing name or date is refused with a message that counts rows from 1.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ChooseFrameColumns, GivenNamesThenKnownNamesThenPositions) {
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        Given given;
        // Column positions counted from 0, in the order name, date, value, cases.
        FrameFields expected;
    };
    // In the second case varname is column 4, date 3, VALUE 2 and N 1, which gives {4, 3, 2, 1}
    // and leaves topic unused. In the third, the given "when" at position 1 beats the known name
    // "date" at position 4. In the last, "who" is neither given nor known and falls back to the
    // first position.
    const Case cases[] = {
        // The example's header: Item is no known name, so the first column is the name.
        {"example header", {"Item", "Date", "Value", "N"}, {}, {0, 1, 2, 3}},
        {"known names in another order", {"topic", "N", "VALUE", "date", "varname"}, {}, {4, 3, 2, 1}},
        {"given names win", {"q", "when", "pct", "size", "date"}, {"q", "when", "pct", "size"}, {0, 1, 2, 3}},
        {"given and known", {"who", "date", "share", "n"}, {std::nullopt, std::nullopt, "share", std::nullopt},
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const FrameFields f = ChooseFrameColumns(c.columns, 5, c.given);
        EXPECT_EQ(f.Name, c.expected.Name) << c.name;
        EXPECT_EQ(f.Date, c.expected.Date) << c.name;
        EXPECT_EQ(f.Value, c.expected.Value) << c.name;
        EXPECT_EQ(f.Cases, c.expected.Cases) << c.name;
    }
}

TEST(ChooseFrameColumns, RefusesWhatCannotBeChosen) {
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        std::size_t rows;
        Given given;
        const char* text;
    };
    // The last case shows a clash between two rules: "date" is known as the date column, and as no
    // column has a known item name, the first position, again "date", would feed the name too.
    // With three columns there is no fourth position to fall back on for the number of cases.
    const Case cases[] = {
        {"no rows", {"Item", "Date", "Value", "N"}, 0, {}, "The data frame has no rows."},
        {"a given name that is no column", {"Item", "Date", "Value", "N"}, 3, {std::nullopt, "Datum"},
         "The data frame has no column \"Datum\" for the date; its columns are Item, Date, Value, N."},
        {"too few columns", {"Item", "Date", "Value"}, 3, {},
         "The data frame has no column for the number of cases: name it with cases; its columns are Item, Date, "
         "Value."},
        {"one column for two fields", {"date", "Item", "Value", "N"}, 3, {},
         "The column \"date\" would feed both the item name and the date: name the columns with name and date."},
    };
    for (const Case& c : cases) {
        const Failure f = FailureOf([&] { ChooseFrameColumns(c.columns, c.rows, c.given); }, c.name);
        EXPECT_EQ(f.Title(), "Serix") << c.name;
        EXPECT_EQ(f.Text(), c.text) << c.name;
    }
}

// Three good rows that the tests below spoil one field at a time. Dates are day numbers, 36526
// being 2000-01-01. The second row lacks both its value and its number of cases.
FrameColumns Frame() {
    FrameColumns f;
    f.Names = {"A", "B", "C"};
    f.NameColumn = "who";
    f.DateColumn = "when";
    f.Dates = {36526.0, 36527.0, 36528.0};
    f.Values = {50.0, kNaN, 52.0};
    f.Cases = {100.0, kNaN, 0.0};
    f.QueryNames = {"topic"};
    // Query data is held by column, one inner list per query name with an entry for each row; the
    // records turn this round and hold one entry per query name.
    f.QueryColumns = {{1.0, 2.0, kNaN}};
    return f;
}

TEST(FrameRecords, OneRecordPerRowWithItsQueryValues) {
    const std::vector<InputRecord> records = FrameRecords(Frame());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].Name, "B");
    EXPECT_EQ(records[1].Date, 36527.0);
    EXPECT_TRUE(std::isnan(records[1].Value));  // a missing value passes on as missing
    EXPECT_TRUE(std::isnan(records[1].Cases));
    ASSERT_EQ(records[2].QueryValues.size(), 1u);
    EXPECT_EQ(records[0].QueryValues[0], 1.0);
    EXPECT_TRUE(std::isnan(records[2].QueryValues[0]));
}

TEST(FrameRecords, DateTextsAreReadAsAnAsciiFileReadsThem) {
    FrameColumns f = Frame();
    // The texts take the place of the day numbers, so those are emptied first.
    f.Dates.clear();
    f.DateTexts = {"2000-01-01", "1/2/2000", "2000-01-03 12:30"};
    const std::vector<InputRecord> records = FrameRecords(f);
    EXPECT_EQ(records[0].Date, 36526.0);
    EXPECT_EQ(records[1].Date, 36527.0);  // month first in the C locale
    EXPECT_EQ(records[2].Date, 36528.0);  // the time of day is dropped
}

TEST(FrameRecords, NumbersInTheItemColumnAreNamedAsAFilesNumericItemsAre) {
    FrameColumns f = Frame();
    f.Names.clear();
    // Numbers become names in a short form and not always in plain digits: 100000 turns into
    // "1e+05".
    f.NameNumbers = {3.0, 2.5, 100000.0};
    const std::vector<InputRecord> records = FrameRecords(f);
    EXPECT_EQ(records[0].Name, "3");
    EXPECT_EQ(records[1].Name, "2.5");
    EXPECT_EQ(records[2].Name, "1e+05");

    f.NameNumbers[1] = kNaN;
    EXPECT_EQ(FailureOf([&] { FrameRecords(f); }).Text(),
              "The item-name column \"who\" is missing (NA) in 1 of 3 rows: row 2. Every record needs an item name: "
              "drop those rows or give them one.");
}

TEST(FrameRecords, MissingNamesOrDatesAndUnreadableDatesAreRefusedNamingTheRows) {
    FrameColumns missing = Frame();
    // Indexes 0 and 2 are reported as rows 1 and 3, and two rows also bring the plural wording.
    missing.Dates = {kNaN, 36527.0, kNaN};
    EXPECT_EQ(FailureOf([&] { FrameRecords(missing); }).Text(),
              "The date column \"when\" is missing (NA) in 2 of 3 rows: rows 1 and 3. Every record needs a date: "
              "drop those rows or give them one.");

    FrameColumns missingName = Frame();
    missingName.Names[1] = std::nullopt;
    EXPECT_EQ(FailureOf([&] { FrameRecords(missingName); }).Text(),
              "The item-name column \"who\" is missing (NA) in 1 of 3 rows: row 2. Every record needs an item name: "
              "drop those rows or give them one.");

    FrameColumns missingText = Frame();
    missingText.Dates.clear();
    missingText.DateTexts = {"2000-01-01", std::nullopt, "2000-01-03"};
    // An absent text is counted as a missing date, just like NaN among day numbers, and not
    // reported as an unreadable one.
    EXPECT_NE(FailureOf([&] { FrameRecords(missingText); }).Text().find("in 1 of 3 rows: row 2."), std::string::npos);

    FrameColumns unreadable = Frame();
    unreadable.Dates.clear();
    // There is no month 13, so this text is present but no date; the message quotes it with its
    // row and column.
    unreadable.DateTexts = {"2000-01-01", "2000-13-01", "2000-01-03"};
    EXPECT_EQ(FailureOf([&] { FrameRecords(unreadable); }).Text(),
              "Row 2 of the data frame: the date \"2000-13-01\" in column \"when\" is not a date (month/day/year or "
              "year-month-day).");

    FrameColumns ragged = Frame();
    // Values now has two entries against three in the other columns, so the rows no longer line
    // up.
    ragged.Values.pop_back();
    EXPECT_NE(FailureOf([&] { FrameRecords(ragged); }).Text().find("different numbers of rows"), std::string::npos);
}

}  // namespace
}  // namespace serix
