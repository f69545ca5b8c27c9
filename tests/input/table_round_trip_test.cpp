// SPDX-License-Identifier: GPL-3.0-or-later
// One data set written as every table kind reads back as the same records: one writer per kind,
// one table of cases over the kind table's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "input/file_kinds.h"
#include "input/sheet_reader.h"
#include "input/stat_file_reader.h"
#include "input/stata_reader.h"
#include "input/table_reader.h"
#include "support/scripted_dialogs.h"
#include "support/sheet_writer.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"
#ifdef SERIX_HAVE_READSTAT
#include "support/stat_file_writer.h"
#endif

namespace serix::testing {
namespace {

// Items, dates across a leap day and a century, values with fractions and a missing one, cases
// missing (1000), given and large.
StataData RoundTripData() {
    StataData d;
    // The %td column counts days from 1 January 1960, so 14669 is 29 February 2000 and -1 is 31
    // December 1959.
    d.variables = {{"varname", StataKind::Str, 20},
                   {"date", StataKind::Long, 0, "%td"},
                   {"value", StataKind::Double},
                   {"n", StataKind::Long}};
    // The fractions are sums of powers of two, such as 12.125 = 12 + 1/8, so they pass through a
    // 32-bit float unrounded and the test can compare for equality. The missing entries stand in
    // the cases of the second row and the value of the fourth.
    d.rows = {{"Approve", 14669.0, 55.25, 1200.0},    {"Approve", 14700.0, 54.5, StataMissing{}},
              {"Trust", 14669.0, 40.0, 800.0},        {"Trust", 14730.0, StataMissing{}, 900.0},
              {"Trust", -1.0, 41.75, 30000.0},        {"Mood of the nation", 15000.0, -12.125, 1.0}};
    return d;
}

// Pairs a kind code with a function that gives the fixture's bytes. write is empty when the build
// cannot produce the kind, so it has to be tested before the call: calling an empty std::function
// throws.
struct KindWriter {
    int kind;
    std::function<std::string(const StataData&)> write;
    bool (*available)();  // the build reads the kind
};

// CSV needs no optional library; this fills the same function pointer that the other kinds use for
// their check.
bool Always() { return true; }

// Each table kind's fixture writer. A kind row without one fails the test below.
const std::vector<KindWriter>& Writers() {
    // Built once, on first use. The test keeps a pointer to an element, which stays valid because
    // the vector is static and const.
    static const std::vector<KindWriter> writers = {
        {kFileCsv, [](const StataData& d) { return CsvTextOf(d); }, Always},
        {kFileXlsx, [](const StataData& d) { return XlsxBytes(SheetRowsOf(d)); }, SheetReaderAvailable},
        {kFileOds, [](const StataData& d) { return OdsBytes(SheetRowsOf(d)); }, SheetReaderAvailable},
#ifdef SERIX_HAVE_READSTAT
        {kFileSav, [](const StataData& d) { return StatFileBytes(d, StatFileKind::Sav); }, StatFileReaderAvailable},
        {kFileZsav, [](const StataData& d) { return StatFileBytes(d, StatFileKind::Zsav); }, StatFileReaderAvailable},
        {kFilePor, [](const StataData& d) { return StatFileBytes(d, StatFileKind::Por); }, StatFileReaderAvailable},
        {kFileSas7bdat, [](const StataData& d) { return StatFileBytes(d, StatFileKind::Sas7bdat); },
         StatFileReaderAvailable},
#else
        {kFileSav, nullptr, StatFileReaderAvailable},
        {kFileZsav, nullptr, StatFileReaderAvailable},
        {kFilePor, nullptr, StatFileReaderAvailable},
        {kFileSas7bdat, nullptr, StatFileReaderAvailable},
#endif
    };
    return writers;
}

// NaN is unequal to itself, so two missing readings need the explicit check to count as the same.
bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Reads the data once from a Stata file as the reference, then writes and reads it in each table
// kind the build supports and compares record by record.
TEST(TableRoundTrip, EveryTableKindReadsTheSameRecords) {
    TempDir dir;
    const StataData data = RoundTripData();
    ScriptedDialogs ui;
    RunState stata;
    stata.UI = &ui;
    ReadStataFile(stata, WriteStata(dir, "poll.dta", data));
    ASSERT_EQ(stata.Obs.NumRecords, static_cast<std::int32_t>(data.rows.size()));

    int read = 0;
    for (const FileKindRow& row : FileKindRows()) {
        if (row.readTable == nullptr) continue;
        SCOPED_TRACE(row.name);
        const KindWriter* writer = nullptr;
        for (const KindWriter& w : Writers())
            if (w.kind == row.code) writer = &w;
        ASSERT_NE(writer, nullptr) << "no fixture writer for the table kind " << row.name;
        // The check for a writer comes before this skip, so a table kind without a row in Writers
        // fails even in a build that cannot read it.
        if (!writer->available() || !writer->write) continue;
        const std::string path = dir.Write("poll." + row.name, writer->write(data));
        RunState st;
        st.UI = &ui;
        LoadTableRecords(st, ReadTableData(path, row.code, ""), path, row.readerTitle);
        // A fatal check, because the loop below reads both sides by record number up to this
        // count.
        ASSERT_EQ(st.Obs.NumRecords, stata.Obs.NumRecords);
        for (std::int32_t r = 1; r <= st.Obs.NumRecords; ++r) {
            SCOPED_TRACE("record " + std::to_string(r));
            EXPECT_EQ(st.Obs.ObsName(r), stata.Obs.ObsName(r));
            EXPECT_TRUE(SameFloat(st.Obs.ObsDate(r), stata.Obs.ObsDate(r))) << st.Obs.ObsDate(r);
            EXPECT_TRUE(SameFloat(st.Obs.ObsValue(r), stata.Obs.ObsValue(r))) << st.Obs.ObsValue(r);
            EXPECT_EQ(st.Obs.ObsCases(r), stata.Obs.ObsCases(r));
        }
        EXPECT_EQ(st.Settings.BeginDate, stata.Settings.BeginDate);
        EXPECT_EQ(st.Settings.EndDate, stata.Settings.EndDate);
        // ui is shared by all the reads, so this also catches a prompt raised by the Stata read.
        EXPECT_TRUE(ui.asked.empty());
        ++read;
    }
    // CSV at least, in every build.
    EXPECT_GE(read, 1);
}

}  // namespace
}  // namespace serix::testing
