// SPDX-License-Identifier: GPL-3.0-or-later
// One cell of a table file as a date, value, number of cases, series name or query value.
#include "input/table_cells.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/day_serial.h"

namespace serix {
namespace {

// Checks how one table cell becomes a date, a value, a number of cases, a series name or a query
// value. Dates and values end in a number, in NaN for a missing cell, or in an empty optional with
// a problem text for a refused one; numbers of cases put 1000 in place of a missing cell. Names
// and query values have no way to refuse, so odd input still gives a text or a float. The tests
// share no state beyond the small builder of text cells.
TableCell Text(const char* s) { return TableCell::Of(std::string(s)); }

TEST(TableCells, Dates) {
    const struct {
        TableCell cell;
        DateOrder order;
        // Added to plain day numbers but not to day cells: 34 + 1462 gives 1496 and 35064 + 1462
        // gives 36526, while a day cell of 36526.5 stays at 36526. A numeric cell loses its
        // fraction, yet the text 36526.5 is refused.
        std::int32_t offset;
        std::optional<double> day;  // NaN: missing
    } cases[] = {
        {Text("2000-01-15"), DateOrder::DayMonthYear, 0, 36540},
        {Text("2000-01-15T13:30:00"), DateOrder::MonthDayYear, 0, 36540},
        {Text("2000-01-15 13:30"), DateOrder::MonthDayYear, 0, 36540},
        {Text("1/2/2000"), DateOrder::MonthDayYear, 0, SerialFromDate(2000, 1, 2)},
        {Text("1/2/2000"), DateOrder::DayMonthYear, 0, SerialFromDate(2000, 2, 1)},
        {Text(" 36526 "), DateOrder::MonthDayYear, 0, 36526},
        {Text("34 "), DateOrder::MonthDayYear, 1462, 1496},
        {TableCell::Of(36526.75), DateOrder::MonthDayYear, 0, 36526},
        {TableCell::Of(35064.0), DateOrder::MonthDayYear, 1462, 36526},
        {TableCell::Day(36526.5), DateOrder::MonthDayYear, 1462, 36526},  // a date cell is a date already
        {Text(""), DateOrder::MonthDayYear, 0, std::nan("")},
        {Text("NA"), DateOrder::MonthDayYear, 0, std::nan("")},
        {Text(" . "), DateOrder::MonthDayYear, 0, std::nan("")},
        {TableCell{}, DateOrder::MonthDayYear, 0, std::nan("")},
        {Text("2000-13-01"), DateOrder::MonthDayYear, 0, std::nullopt},
        {Text("36526.5"), DateOrder::MonthDayYear, 0, std::nullopt},
        {Text("soon"), DateOrder::MonthDayYear, 0, std::nullopt},
        {TableCell::Of(1e30), DateOrder::MonthDayYear, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.text + " " + std::to_string(c.cell.number));
        const CellReading r = CellDate(c.cell, c.order, c.offset);
        // Ends the test on a mismatch, since the branches below dereference both optionals.
        ASSERT_EQ(r.value.has_value(), c.day.has_value()) << r.problem;
        if (!c.day) {
            EXPECT_NE(r.problem.find("is "), std::string::npos);
        } else if (std::isnan(*c.day)) {
            // NaN is unequal even to itself, so a missing date cannot be checked with EXPECT_EQ.
            EXPECT_TRUE(std::isnan(*r.value));
        } else {
            EXPECT_EQ(*r.value, *c.day);
        }
    }
}

TEST(TableCells, ValuesAndCases) {
    EXPECT_EQ(*CellValue(Text(" 55.5 ")).value, 55.5);
    EXPECT_EQ(*CellValue(TableCell::Of(-2.25)).value, -2.25);
    EXPECT_TRUE(std::isnan(*CellValue(Text("NA")).value));
    EXPECT_EQ(CellValue(Text("55,5")).problem, "is not a number");
    EXPECT_EQ(CellValue(TableCell::Of(1e300)).problem, "does not fit a 32-bit float");

    const struct {
        TableCell cell;
        // A half rounds to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The default of 1000
        // is chosen before rounding: an exact 0 becomes 1000, but 0.4 rounds to 0 and stays 0. The
        // text 2147483647.5 is refused because it would round to 2147483648, one past the 32-bit
        // range.
        std::optional<double> cases;
    } cases[] = {
        {Text("1200"), 1200}, {Text(""), 1000},  {TableCell{}, 1000},          {Text("0"), 1000},
        {Text("0.4"), 0},     {Text("2.5"), 2},  {TableCell::Of(3.5), 4},      {Text("-32768"), -32768},
        {Text("32768"), 32768}, {Text("many"), {}}, {TableCell::Of(-40000.0), -40000},
        {Text("2147483647"), 2147483647}, {Text("2147483647.5"), {}}, {TableCell::Of(-3e9), {}},
    };
    for (const auto& c : cases) {
        const CellReading r = CellCases(c.cell);
        ASSERT_EQ(r.value.has_value(), c.cases.has_value()) << c.cell.text;
        if (c.cases) {
            EXPECT_EQ(*r.value, *c.cases) << c.cell.text;
        }
    }
}

TEST(TableCells, NamesOfNumbersTakeTheirLabelsOrShortestText) {
    TableColumn column{"varname", {{1, "Approve"}, {2.5, "Half"}}};
    EXPECT_EQ(CellName(TableCell::Of(1.0), column), "Approve");
    EXPECT_EQ(CellName(TableCell::Of(2.5), column), "Half");
    EXPECT_EQ(CellName(TableCell::Of(3.0), column), "3");
    EXPECT_EQ(CellName(TableCell::Of(0.1), column), "0.1");
    // Negative zero loses its sign, so it gets the same name as plain zero.
    EXPECT_EQ(CellName(TableCell::Of(-0.0), column), "0");
    EXPECT_EQ(CellName(Text("Trust"), column), "Trust");
    EXPECT_EQ(CellName(Text("NA"), column), "");
    EXPECT_EQ(CellName(TableCell::Day(36526.5), column), "2000-01-01");
}

TEST(TableCells, QueryValues) {
    EXPECT_EQ(CellQueryValue(Text("3")), 3.0f);
    EXPECT_EQ(CellQueryValue(TableCell::Of(2.5)), 2.5f);
    EXPECT_EQ(CellQueryValue(TableCell::Day(36526)), 36526.0f);
    EXPECT_EQ(CellQueryValue(Text("Approve")), 0.0f);  // a text compares 0, as a Stata string does
    EXPECT_TRUE(std::isnan(CellQueryValue(Text(""))));
    // A number too large for a float turns infinite here, where CellValue refuses 1e300 with a
    // problem text.
    EXPECT_TRUE(std::isinf(CellQueryValue(TableCell::Of(-1e300))));
}

}  // namespace
}  // namespace serix
