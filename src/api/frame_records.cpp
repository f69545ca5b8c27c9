// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/frame_records.h"

#include <cmath>

#include "input/column_recognition.h"
#include "input/table_cells.h"
#include "platform/date_text.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Both tables run in the order name, date, value, cases. ChooseFrameColumns uses the same index
// for them, for its given names and for the field codes, so all of these must keep one order.
const char* const kFieldWords[4] = {"the item name", "the date", "the value", "the number of cases"};
const char* const kFieldArguments[4] = {"name", "date", "value", "cases"};

// The data frame cannot be read as records.
[[noreturn]] void Refuse(const std::string& text) { RaiseInput(kProgramName, text); }

// An empty list reads "none", so that a message never ends in a blank.
std::string ColumnList(const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
    return list.empty() ? "none" : list;
}

// Rows (1-based) as "3, 7 and 9", the first few only.
std::string RowList(const std::vector<std::size_t>& rows) {
    constexpr std::size_t kShown = 5;
    std::string list;
    for (std::size_t i = 0; i < rows.size() && i < kShown; ++i) {
        // The word "and" comes only before the last row of a list shown whole. Seven missing rows
        // 1 to 7 read "1, 2, 3, 4, 5, ...", since the fifth is not the last.
        if (i > 0) list += i + 1 == rows.size() ? " and " : ", ";
        list += IntText(static_cast<long long>(rows[i]));
    }
    if (rows.size() > kShown) list += ", ...";
    return list;
}

// The text in what also selects the closing advice: exactly "date" asks for a date, anything else
// for an item name.
[[noreturn]] void RefuseMissing(const std::string& what, const std::string& column, const std::vector<std::size_t>& rows,
                                std::size_t total) {
    Refuse("The " + what + " column \"" + column + "\" is missing (NA) in " +
           IntText(static_cast<long long>(rows.size())) + " of " + IntText(static_cast<long long>(total)) +
           " rows: " + (rows.size() == 1 ? "row " : "rows ") + RowList(rows) + ". Every record needs " +
           (what == "date" ? "a date" : "an item name") + ": drop those rows or give them one.");
}

// A missing text becomes NaN, which FrameRecords collects with the other missing dates. A text
// that is there but cannot be read as a date is refused at once, with its row.
double DayOfText(const std::optional<std::string>& text, std::size_t row, const std::string& column) {
    if (!text) return std::nan("");
    const DateOrder order = SystemDateOrder();
    const std::optional<std::int32_t> day = ParseDateText(*text, order);
    if (!day)
        Refuse("Row " + IntText(static_cast<long long>(row)) + " of the data frame: the date \"" + *text +
               "\" in column \"" + column + "\" is not a date (" + DateOrderText(order) + ").");
    return *day;
}

}  // namespace

// Finds a column for each field: the caller's name first, then a recognised heading, then the
// field's own position. The result holds indexes from 0, all different and within the frame. If
// the name is given as the third column and no heading is recognised, the fields get 2, 1, 2, 3,
// and the clash of name and value is refused.
FrameFields ChooseFrameColumns(const std::vector<std::string>& columns, std::size_t rows,
                               const std::array<std::optional<std::string>, 4>& given) {
    if (rows == 0) Refuse("The data frame has no rows.");
    ColumnMatch match;
    for (std::size_t c = 0; c < columns.size(); ++c) MatchColumnName(match, columns[c], static_cast<int>(c));

    std::array<int, 4> chosen{};
    for (int f = 0; f < 4; ++f) {
        // Relies on the four field codes being consecutive, starting at kFieldName.
        const int field = kFieldName + f;
        if (given[f]) {
            int found = -1;
            // A given name must match exactly, letter case included; of two columns with the same
            // name the first is taken.
            for (std::size_t c = 0; c < columns.size() && found < 0; ++c)
                if (columns[c] == *given[f]) found = static_cast<int>(c);
            if (found < 0)
                Refuse("The data frame has no column \"" + *given[f] + "\" for " + kFieldWords[f] +
                       "; its columns are " + ColumnList(columns) + ".");
            chosen[f] = found;
        } else if (match.ColumnAssigned[field]) {
            chosen[f] = match.Column(field);
        } else {
            chosen[f] = f;  // by position, as the fields of an ASCII line
        }
    }
    for (int f = 0; f < 4; ++f) {
        // Catches the choice by position in a narrow frame: with two columns, the value would fall
        // on index 2, which does not exist. It comes before the comparison below, which uses the
        // index to name the column.
        if (chosen[f] >= static_cast<int>(columns.size()))
            Refuse("The data frame has no column for " + std::string(kFieldWords[f]) + ": name it with " +
                   kFieldArguments[f] + "; its columns are " + ColumnList(columns) + ".");
        for (int g = 0; g < f; ++g)
            if (chosen[g] == chosen[f])
                Refuse("The column \"" + columns[static_cast<std::size_t>(chosen[f])] + "\" would feed both " +
                       kFieldWords[g] + " and " + kFieldWords[f] + ": name the columns with " + kFieldArguments[g] +
                       " and " + kFieldArguments[f] + ".");
    }
    return {chosen[0], chosen[1], chosen[2], chosen[3]};
}

// Turns the columns into one record per row. Names come as numbers or as texts and dates as day
// numbers or as texts; whichever alternative is filled decides how the rows are read.
std::vector<InputRecord> FrameRecords(const FrameColumns& frame) {
    const bool numberNames = !frame.NameNumbers.empty();
    const std::size_t rows = numberNames ? frame.NameNumbers.size() : frame.Names.size();
    if (rows == 0) Refuse("The data frame has no rows.");
    const bool texts = !frame.DateTexts.empty();
    // The loop below indexes every column by row, so all lengths are checked first. Names given
    // both as numbers and as texts are refused here too.
    bool sameLength = (texts ? frame.DateTexts.size() : frame.Dates.size()) == rows && frame.Values.size() == rows &&
                      (!numberNames || frame.Names.empty()) &&
                      frame.Cases.size() == rows && frame.QueryColumns.size() == frame.QueryNames.size();
    for (const std::vector<double>& q : frame.QueryColumns) sameLength = sameLength && q.size() == rows;
    if (!sameLength) Refuse("The columns handed over from the data frame hold different numbers of rows.");

    std::vector<InputRecord> records(rows);
    // Missing entries are collected so that one message can list their rows. An unreadable or
    // out-of-range date stops the loop at once, so it is reported ahead of a missing name in an
    // earlier row.
    std::vector<std::size_t> missingNames, missingDates;
    for (std::size_t i = 0; i < rows; ++i) {
        InputRecord& r = records[i];
        // A numeric name is missing when it is NaN, a text name when it has no value; an empty
        // text counts as a name.
        if (numberNames ? std::isnan(frame.NameNumbers[i]) : !frame.Names[i])
            missingNames.push_back(i + 1);
        else
            r.Name = numberNames ? ShortestNumberText(frame.NameNumbers[i]) : *frame.Names[i];
        r.Date = texts ? DayOfText(frame.DateTexts[i], i + 1, frame.DateColumn) : frame.Dates[i];
        // NaN fails every comparison, so the range test below has to leave it out to keep it a
        // missing date. Its upper bound is one past the last day, which lets a day number with a
        // fraction, such as a time on that day, pass.
        if (std::isnan(r.Date)) missingDates.push_back(i + 1);
        // A day number far outside the calendar has no date to name in a later message.
        if (!std::isnan(r.Date) && !(r.Date >= kFirstCalendarSerial && r.Date < kLastCalendarSerial + 1.0))
            Refuse("Row " + IntText(static_cast<long long>(i + 1)) + " of the data frame: the day number " +
                   ShortestNumberText(r.Date) + " in column \"" + frame.DateColumn +
                   "\" is outside the calendar (years " + IntText(kFirstCalendarYear) + " to " + IntText(kLastCalendarYear) +
                   ": day numbers " + IntText(kFirstCalendarSerial) +
                   " to " + IntText(kLastCalendarSerial) + ").");
        // Values and case counts are taken as they are, NaN included; only the name and the date
        // are required.
        r.Value = frame.Values[i];
        r.Cases = frame.Cases[i];
        // Query values follow the order of QueryNames, which is how a condition's column name
        // finds its value.
        r.QueryValues.reserve(frame.QueryColumns.size());
        for (const std::vector<double>& q : frame.QueryColumns) r.QueryValues.push_back(q[i]);
    }
    // When both names and dates are missing, only the names are reported, as the first refusal
    // ends the call.
    if (!missingNames.empty()) RefuseMissing("item-name", frame.NameColumn, missingNames, rows);
    if (!missingDates.empty()) RefuseMissing("date", frame.DateColumn, missingDates, rows);
    return records;
}

}  // namespace serix
