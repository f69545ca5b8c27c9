// SPDX-License-Identifier: GPL-3.0-or-later
// The table kinds' loader: columns by name or by the user's answer, the missing rules, the date
// range and messages that name the file, the row and the column.
#include <gtest/gtest.h>

#include <cmath>

#include "input/record_dates.h"
#include "input/table_cells.h"
#include "input/table_reader.h"
#include "support/failure_of.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::FailureOf;
using testing::ScriptedDialogs;

// Runs the table loader on tables built in memory and on short files, and checks the records, the
// questions asked and the exact failure texts. Table makes the input with its row places, and Load
// attaches scripted answers to a fresh run state and loads at once, so each test starts from
// nothing. Most tests then look at the records or at the Failure that FailureOf hands back. The
// last test goes through ReadTableData instead, because the kind of a file is judged from its
// bytes before there is a table.
TableData Table(std::vector<std::string> names, std::vector<std::vector<TableCell>> rows) {
    TableData t;
    for (std::string& n : names) t.columns.push_back({std::move(n), {}});
    for (std::size_t r = 0; r < rows.size(); ++r) t.rowPlace.push_back(static_cast<std::int64_t>(r + 2));
    t.rows = std::move(rows);
    t.placeWord = "line";
    return t;
}

TableCell T(const char* s) { return TableCell::Of(std::string(s)); }

// The constructor does the whole load, so building an object is the act under test and can be
// wrapped in FailureOf. st keeps a pointer to the ui member beside it, so an object must stay
// where it was built: the st of a copy would still point at the ui of the first.
struct Load {
    ScriptedDialogs ui;
    RunState st;
    explicit Load(const TableData& t, std::deque<std::optional<std::string>> answers = {}) {
        ui.answers = std::move(answers);
        // Must be set before the load, which asks for missing columns through this pointer.
        st.UI = &ui;
        LoadTableRecords(st, t, "poll.csv", "Read error in Module ReadCsvFile");
    }
};

TEST(TableRecords, RecordsFollowTheRulesOfTheOtherReaders) {
    const TableData t = Table({"Topic", "VARNAME", "Date", "pctleft", "NCASES"},
                              {{T("1"), T("Approve"), T("2000-01-01"), T("55.5"), T("0")},
                               {T("2"), T("Approve"), T(""), T("50"), T("800")},   // no date: left out
                               {T("2"), T("Trust"), T("2001-06-30"), T("NA"), T("")},  // no value: left out
                               {T("1"), T("Trust"), T("1999-12-31"), T("40"), T("2.5")}});
    const Load load(t);
    const ObservationTable& obs = load.st.Obs;
    // No question is needed: the names match whatever their case, and pctleft and NCASES are taken
    // as the value and the number of cases.
    EXPECT_TRUE(load.ui.asked.empty());
    ASSERT_EQ(obs.NumRecords, 4);
    EXPECT_EQ(obs.ObsName(1), "Approve");
    EXPECT_EQ(obs.ObsDate(1), 36526.0f);
    EXPECT_EQ(obs.ObsValue(1), 55.5f);
    // The cell says 0, which stands for no known number of cases and becomes 1000, as the empty
    // cell of record 3 does.
    EXPECT_EQ(obs.ObsCases(1), 1000);
    // Records 2 and 3 are left out only in the sense of having no reading; they keep their
    // numbers, so the last row is still record 4.
    EXPECT_FALSE(HasReading(obs, 2));
    EXPECT_FALSE(HasReading(obs, 3));
    EXPECT_EQ(obs.ObsCases(3), 1000);
    EXPECT_EQ(obs.ObsCases(4), 2);
    // The range spans only records with a reading: 1999-12-31 is 36525 and 2000-01-01 is 36526.
    // The date 2001-06-30 of record 3 is later but does not widen it, as that record has no value.
    EXPECT_EQ(load.st.Settings.BeginDate, 36525);
    EXPECT_EQ(load.st.Settings.EndDate, 36526);
    // Topic feeds no field of a record, so it is kept as a further column, counted from 1.
    EXPECT_EQ(load.st.Columns.FirstColumn, 1);
    EXPECT_EQ(load.st.Columns.ColumnName(1), "Topic");
}

TEST(TableRecords, AMissingColumnIsAskedForByItsListedNumber) {
    const TableData t = Table({"item", "date", "value", "n"}, {{T("A"), T("2000-01-01"), T("5"), T("10")}});
    const Load load(t, {"1"});
    // Only the item name is asked for, since date, value and n are found by name.
    ASSERT_EQ(load.ui.asked.size(), 1u);
    EXPECT_EQ(load.ui.asked[0].prompt,
              "Serix did not find a column label for VARIABLE. Enter a number from this list or cancel to abort:\r\n"
              "\r\n1  item\r\n2  date\r\n3  value\r\n4  n");
    EXPECT_EQ(load.st.Obs.ObsName(1), "A");
    // A column the file does not have feeds nothing: without dates no record can be used.
    const TableData noDate = Table({"varname", "when", "value", "n"}, {{T("A"), T("2000-01-01"), T("5"), T("10")}});
    // The answer 9 lies outside the listed 1 to 4 and is taken as no column, so the load goes on
    // and fails only once no record turns out to have a date.
    const Failure f = FailureOf([&] { Load(noDate, {"9"}); });
    EXPECT_EQ(f.Text(), "poll.csv: none of its 1 records has both a date and a value; every one of them is missing one.");
}

// No column is named for the number of cases, so the loader asks and is given column 3, which
// already feeds the value. The value keeps its 3, and the cases fall back to 1000 instead of also
// becoming 3.
TEST(TableRecords, AColumnFeedsOnlyTheFirstFieldItIsAssignedTo) {
    const Load load(Table({"varname", "date", "value"}, {{T("A"), T("36526"), T("3")}}), {"3"});
    EXPECT_EQ(load.st.Obs.ObsValue(1), 3.0f);
    EXPECT_EQ(load.st.Obs.ObsCases(1), 1000);
}

TEST(TableRecords, ACellThatCannotBeReadIsNamed) {
    const struct {
        // Each row has one bad cell, so the column in the message can only come from that cell.
        // The value 2e19 would fit a 32-bit float, so it is the loader's narrower limit of 1e18
        // that refuses it, and 3e9 cases exceed 2147483647.
        std::vector<TableCell> row;
        const char* message;
    } cases[] = {
        {{T("A"), T("2000-02-30"), T("5"), T("1")},
         "poll.csv, line 2, column 2 (date): the date \"2000-02-30\" is not a date (year-month-day, month/day/year or a "
         "day number)."},
        {{T("A"), T("2000-02-01"), T("five"), T("1")}, "poll.csv, line 2, column 3 (value): the value \"five\" is not a number."},
        // Control bytes are shown escaped; a value beyond what the float arithmetic carries is refused.
        {{T("A"), T("2000-02-01"), T("5\x1b[0m"), T("1")},
         "poll.csv, line 2, column 3 (value): the value \"5\\x1b[0m\" is not a number."},
        {{T("A"), T("2000-02-01"), T("2e19"), T("1")},
         "poll.csv, line 2, column 3 (value): the value \"2e19\" is outside -1e18 to 1e18, the values the float "
         "arithmetic of the analysis can carry."},
        {{T("A"), T("2000-02-01"), T("5"), TableCell::Of(3e9)},
         "poll.csv, line 2, column 4 (n): the number of cases 3e+09 does not fit 32 bits (-2147483648 to "
         "2147483647)."},
    };
    // The four fields share this ending; only the column and the word for the field differ between
    // the messages.
    const std::string uncomputed =
        "is a formula whose result the workbook does not store (it was written by a program that does not compute "
        "formulas; open and save it in a spreadsheet program).";
    const TableCell formula = TableCell::UncomputedFormula("=B2*2");
    const struct {
        std::vector<TableCell> row;
        std::string message;
    } formulas[] = {
        {{formula, T("2000-02-01"), T("5"), T("1")}, "poll.csv, line 2, column 1 (varname): the item name \"=B2*2\" " + uncomputed},
        {{T("A"), formula, T("5"), T("1")}, "poll.csv, line 2, column 2 (date): the date \"=B2*2\" " + uncomputed},
        {{T("A"), T("2000-02-01"), formula, T("1")}, "poll.csv, line 2, column 3 (value): the value \"=B2*2\" " + uncomputed},
        {{T("A"), T("2000-02-01"), T("5"), formula}, "poll.csv, line 2, column 4 (n): the number of cases \"=B2*2\" " + uncomputed},
    };
    for (const auto& c : formulas) {
        const Failure f = FailureOf([&] { Load(Table({"varname", "date", "value", "n"}, {c.row})); });
        EXPECT_EQ(f.Text(), c.message);
    }
    // In a column that feeds no field it is no failure; a condition finds it missing.
    EXPECT_TRUE(std::isnan(CellQueryValue(formula)));
    // Nothing catches a failure here, so getting past this load is the check.
    Load(Table({"varname", "date", "value", "n", "topic"}, {{T("A"), T("2000-02-01"), T("5"), T("1"), formula}}));
    for (const auto& c : cases) {
        const Failure f = FailureOf([&] { Load(Table({"varname", "date", "value", "n"}, {c.row})); });
        // The title is the one Load passed in, handed through unchanged whichever cell was at
        // fault.
        EXPECT_EQ(f.Title(), "Read error in Module ReadCsvFile");
        EXPECT_EQ(f.Text(), c.message);
    }
    // With no rows at all the message differs from the one for rows that all lack a date or a
    // value.
    const Failure none = FailureOf([&] { Load(Table({"varname", "date", "value", "n"}, {})); });
    EXPECT_EQ(none.Text(), "poll.csv holds no records: it has no rows below its row of column names.");
}

// A file whose first bytes say it is of another kind is named for it before its reader tries it.
TEST(TableRecords, AFileOfAnotherKindIsNamedForWhatItIs) {
    testing::TempDir dir;
    using namespace std::string_literals;
    const struct {
        // The kind the caller asks for, which on purpose disagrees with what the bytes show.
        int kind;
        // The s suffix on the literals keeps their zero bytes; built from a plain character
        // pointer, the string would end at the first one.
        std::string bytes;
        const char* message;
    } cases[] = {
        {kFileSav, "<stata_dta><header><release>118</release>"s,
         "cannot be read as an SPSS data file: it looks like a Stata data set (.dta), which --kind stata reads."},
        {kFileXlsx, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0\0\0"s,
         "cannot be read as an Excel workbook (.xlsx): it looks like an Excel 97-2003 workbook (.xls) or another old "
         "Office file, which this program does not read; save it as .xlsx or .csv."},
        {kFileOds, "PK\x03\x04\x14\0\0\0[Content_Types].xml"s,
         "cannot be read as an OpenDocument spreadsheet (.ods): it looks like an Excel workbook (.xlsx), which --kind "
         "xlsx reads."},
        {kFileSas7bdat, "HEADER RECORD*******LIBV8   HEADER RECORD!!!!!!!000000"s,
         "cannot be read as a SAS data set: it looks like a SAS transport file (.xpt), which this program does not "
         "read; save it as .sas7bdat."},
        {kFilePor, "$FL2@(#) SPSS DATA FILE\0"s,
         "cannot be read as an SPSS portable file: it looks like an SPSS data file (.sav), which --kind sav reads."},
        // The SPSS reader takes both of its kinds: it is the one named.
        {kFileSas7bdat, "$FL3@(#) SPSS DATA FILE\0"s,
         "cannot be read as a SAS data set: it looks like a compressed SPSS data file (.zsav), which --kind sav reads."},
    };
    for (const auto& c : cases) {
        // The same file name is written again for each case, so it has to be read before the next
        // turn of the loop.
        const std::string path = dir.Write("poll.data", c.bytes);
        const Failure f = FailureOf([&] { ReadTableData(path, c.kind, ""); });
        // The title follows the kind asked for, not the kind recognised in the bytes.
        EXPECT_EQ(f.Title(), TableReaderTitle(c.kind));
        EXPECT_EQ(f.Text(), path + " " + c.message);
    }
    // The SPSS reader takes a compressed file as a plain one, and the other way round.
    for (const auto& [kind, bytes] : {std::pair{kFileSav, "$FL3@(#) SPSS DATA FILE\0"s}, std::pair{kFileZsav, "$FL2\0"s}}) {
        const std::string path = dir.Write("poll.data", bytes);
        // A bare signature is no complete file, so reading still fails; what matters is that the
        // failure does not claim another kind.
        EXPECT_EQ(FailureOf([&] { ReadTableData(path, kind, ""); }).Text().find("it looks like"), std::string::npos);
    }
}

}  // namespace
}  // namespace serix
