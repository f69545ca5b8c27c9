// SPDX-License-Identifier: GPL-3.0-or-later
// SPSS and SAS files written by libreadstat's own writer, read back into tables: dates by their
// formats, value labels, user-missing values.
#include "input/stat_file_reader.h"

#include <gtest/gtest.h>

#include "platform/day_serial.h"
#include "input/table_reader.h"
#include "state/run_state.h"
#include "support/failure_of.h"
#ifdef SERIX_HAVE_READSTAT
#include "support/stat_file_writer.h"
#endif

namespace serix {
namespace {

using testing::FailureOf;

// Checks how SPSS and SAS files become tables. The first test calls StatFileDay directly with a
// stored number, a format name and the family. The others need readstat: they write a small
// StataData set in memory, pass its bytes through Read or straight to ReadStatFileBytes, and look
// at the TableData or the failure that comes back; one goes on through LoadTableRecords into a
// RunState. Dates are expected as day serials, where 36526 is 1 January 2000.
TEST(StatFileDates, ByTheFormatOfTheFamily) {
    const double spssDay = 86400.0 * (36526 - SerialFromDate(1582, 10, 14));  // 1 January 2000
    // SPSS values count seconds from 14 October 1582, and the day is rounded down: 43200 seconds
    // more is noon of the same day, one second less is 36525. SAS values count days or seconds
    // from 1 January 1960, serial 21916, so 14610 gives 14610 + 21916 = 36526 and -1 second gives
    // 21915.
    const struct {
        double value;
        const char* format;
        bool spss;
        // Empty when the format is not one of a date, as with F8.2 or TIME8; a near miss such as
        // YYMMX must also stay empty.
        std::optional<double> day;
    } cases[] = {
        {spssDay, "EDATE10", true, 36526},
        {spssDay + 43200, "DATETIME20", true, 36526},
        {spssDay - 1, "ADATE10", true, 36525},
        {spssDay, "SDATE10", true, 36526},
        {spssDay, "DATE11", true, 36526},
        {spssDay, "F8.2", true, std::nullopt},
        {spssDay, "TIME8", true, std::nullopt},
        {14610, "DATE9", false, 36526},
        {14610, "MMDDYY10", false, 36526},
        {14610, "yymmdd10.", false, 36526},
        {14610 * 86400.0 + 3600, "DATETIME20", false, 36526},
        {-1, "E8601DT19", false, 21915},
        {14610, "BEST12", false, std::nullopt},
        {14610, "TIME8", false, std::nullopt},
        // Every SAS date and datetime format, with the separators it may carry.
        {14610, "YYMMN6", false, 36526},
        {14610, "YYMMD7.", false, 36526},
        {14610, "MMYYS7", false, 36526},
        {14610, "YYQC6", false, 36526},
        {14610, "YYQRN", false, 36526},
        {14610, "MONTH2", false, 36526},
        {14610, "MONNAME9", false, 36526},
        {14610, "QTR1", false, 36526},
        {14610, "WEEKU", false, 36526},
        {14610, "NLDATEMN", false, 36526},
        {14610, "EURDFWKX", false, 36526},
        {14610, "ND8601DA", false, 36526},
        {14610 * 86400.0, "NLDATMYM", false, 36526},
        {14610 * 86400.0, "EURDFDT20", false, 36526},
        {14610 * 86400.0, "E8601DN10", false, 36526},
        {14610 * 86400.0, "DTYYQC", false, 36526},
        {14610, "YYMMX", false, std::nullopt},
        {14610, "MMDDYYBB", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> day = StatFileDay(c.value, c.format, c.spss);
        // Comparing the optionals checks presence and value together, so a day for a plain number
        // format fails as well as a wrong day does.
        EXPECT_EQ(day, c.day) << c.format << " " << c.value;
    }
}

#ifdef SERIX_HAVE_READSTAT

using testing::StataData;
using testing::StataKind;
using testing::StataMissing;
using testing::StatFileKind;
using testing::StatFileOptions;

// The writer and the reader use separate constants for a format, so each pair has to name the same
// one on both sides.
struct Form {
    StatFileKind writer;
    int kind;
};
// Tests pick entries by position: 0 and 1 are the SPSS system files and 3 is the SAS one, so a new
// form belongs at the end.
const Form kForms[] = {{StatFileKind::Sav, kFileSav}, {StatFileKind::Zsav, kFileZsav},
                       {StatFileKind::Por, kFilePor}, {StatFileKind::Sas7bdat, kFileSas7bdat}};

// "poll" is the name that opens a failure's text, and the last argument becomes its title;
// DamagedFilesAreNamed relies on both.
TableData Read(const Form& form, const StataData& d, const StatFileOptions& o = {}) {
    return ReadStatFileBytes(testing::StatFileBytes(d, form.writer, o), "poll", form.kind,
                             "Read error in Module ReadStatFile");
}

TEST(StatFileReader, NumbersTextsDatesAndMissingValues) {
    StataData d;
    d.variables = {{"item", StataKind::Double}, {"label", StataKind::Str, 8}, {"date", StataKind::Double}};
    // The middle row has a missing number and a missing date, so the third row shows that a gap
    // does not shift the rows after it.
    d.rows = {{1.0, std::string("A"), 14610.0}, {StataMissing{}, std::string(""), StataMissing{}}, {99.0, std::string("B"), 14611.0}};
    StatFileOptions o;
    o.valueLabels["item"] = {{1, "Approve"}};
    for (const Form& form : kForms) {
        SCOPED_TRACE(static_cast<int>(form.writer));
        const TableData t = Read(form, d, o);
        // The sizes are asserted, not just expected, because the cell lookups below are only
        // meaningful when these columns and rows exist.
        ASSERT_EQ(t.columns.size(), 3u);
        EXPECT_EQ(t.placeWord, "case");
        ASSERT_EQ(t.rows.size(), 3u);
        EXPECT_EQ(t.Cell(0, 0).kind, TableCell::Kind::Number);
        EXPECT_EQ(t.Cell(0, 0).number, 1.0);
        // SAS keeps its formats (value labels) in a catalog beside the data set, not in it.
        if (form.kind != kFileSas7bdat) {
            // Asserted first because at() throws when the label is absent, which would hide which
            // form failed.
            ASSERT_EQ(t.columns[0].valueLabels.count(1.0), 1u);
            EXPECT_EQ(t.columns[0].valueLabels.at(1.0), "Approve");
        }
        EXPECT_EQ(t.Cell(0, 1).text, "A");
        EXPECT_EQ(t.Cell(0, 2).kind, TableCell::Kind::Date);
        EXPECT_EQ(t.Cell(0, 2).number, 36526.0);
        EXPECT_EQ(t.Cell(1, 0).kind, TableCell::Kind::Empty);
        EXPECT_EQ(t.Cell(1, 2).kind, TableCell::Kind::Empty);
        EXPECT_EQ(t.Cell(2, 2).number, 36527.0);
    }
}

TEST(StatFileReader, ANumericItemIsNamedByItsLabelOrNumber) {
    StataData d;
    d.variables = {{"varname", StataKind::Double}, {"date", StataKind::Double}, {"value", StataKind::Double},
                   {"n", StataKind::Double}};
    d.rows = {{1.0, 14610.0, 50.0, 100.0}, {2.0, 14610.0, 40.0, 100.0}};
    StatFileOptions o;
    o.valueLabels["varname"] = {{1, "Approve"}};
    RunState st;
    LoadTableRecords(st, Read(kForms[0], d, o), "poll.sav", "Read error in Module ReadStatFile");
    // Value 1 has a label and takes it; 2 has none and becomes the text "2", without decimals.
    // Records count from 1 here, while the table's cells count from 0.
    EXPECT_EQ(st.Obs.ObsName(1), "Approve");
    EXPECT_EQ(st.Obs.ObsName(2), "2");
    EXPECT_EQ(st.Obs.ObsDate(1), 36526.0f);
}

TEST(StatFileReader, UserMissingValuesAreMissing) {
    StataData d;
    d.variables = {{"value", StataKind::Double}};
    d.rows = {{55.0}, {99.0}, {-9.0}};
    StatFileOptions o;
    // Both codes are ordinary numbers in the rows, so only this declaration in the file can turn
    // them into empty cells; 55 is undeclared and must survive.
    o.userMissing["value"] = {99.0, -9.0};
    for (const Form& form : {kForms[0], kForms[1]}) {
        const TableData t = Read(form, d, o);
        ASSERT_EQ(t.rows.size(), 3u);
        EXPECT_EQ(t.Cell(0, 0).number, 55.0);
        EXPECT_EQ(t.Cell(1, 0).kind, TableCell::Kind::Empty);
        EXPECT_EQ(t.Cell(2, 0).kind, TableCell::Kind::Empty);
    }
}

TEST(StatFileReader, DateTimesByTheirFormat) {
    StataData d;
    d.variables = {{"date", StataKind::Double}};
    d.rows = {{14610.0}};
    StatFileOptions spss;
    spss.dateFormat = "DATETIME20";
    EXPECT_EQ(Read(kForms[0], d, spss).Cell(0, 0).kind, TableCell::Kind::Date);
    // The writer takes Stata days; as a SAS DATETIME the same number counts seconds.
    StatFileOptions sas;
    sas.dateFormat = "DATETIME20";
    // 14610 seconds is 4 hours, 3 minutes and 30 seconds into 1 January 1960, so the day is 21916.
    EXPECT_EQ(Read(kForms[3], d, sas).Cell(0, 0).number, 21916.0);
}

TEST(StatFileReader, DamagedFilesAreNamed) {
    StataData d;
    d.variables = {{"value", StataKind::Double}};
    d.rows = {{55.0}};
    for (const Form& form : kForms) {
        const std::string bytes = testing::StatFileBytes(d, form.writer);
        // One input starts like a real file and breaks off, the other never was one. The written
        // file has to be longer than 40 bytes, or substr would return it whole.
        for (const std::string& damaged : {bytes.substr(0, 40), std::string("not a data file")}) {
            const Failure f = FailureOf([&] {
                ReadStatFileBytes(damaged, "poll", form.kind, "Read error in Module ReadStatFile");
            });
            EXPECT_EQ(f.Title(), "Read error in Module ReadStatFile");
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix; the rest of the text may differ by format.
            EXPECT_EQ(f.Text().rfind("poll cannot be read as ", 0), 0u) << f.Text();
        }
    }
}

#endif

}  // namespace
}  // namespace serix
