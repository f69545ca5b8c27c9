// SPDX-License-Identifier: GPL-3.0-or-later
// The seed corpora of the table fuzz targets (csv, sheet, stat_file): small valid files written by
// the test writers. Run with SERIX_UPDATE_FUZZ_SEEDS=1 to write them again after a change here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "input/table_reader.h"
#include "support/sheet_writer.h"
#include "support/temp_dir.h"
#ifdef SERIX_HAVE_READSTAT
#include "support/stat_file_writer.h"
#endif

namespace serix {
namespace {

using namespace testing;

// Builds one data set of four rows, turns it into CSV, workbook and statistics files, and checks
// that the committed seed files load. Seeds pairs each byte string with its place in the corpus
// and the kind to read it as; its test can first write the files, then compares them byte for byte
// and loads them, while the statistics test only loads. The rows hold a comma with quotes, a
// missing date, a missing number of cases and a zero, so the formats have to carry these too.
StataData Small() {
    StataData d;
    d.variables = {{"varname", StataKind::Str, 24}, {"topic", StataKind::Double}, {"date", StataKind::Double},
                   {"value", StataKind::Double},    {"n", StataKind::Double}};
    d.rows = {{std::string("Approve"), 1.0, 14610.0, 55.5, 1200.0},
              {std::string("Approve, \"strongly\""), 2.0, 14700.0, 50.0, StataMissing{}},
              {std::string("Trust"), 1.0, StataMissing{}, 40.0, 0.0},
              {std::string("Trust"), 2.0, 15000.0, 41.25, 900.0}};
    return d;
}

struct Seed {
    std::string folder, name, bytes;
    int kind;
};

std::vector<Seed> Seeds() {
    const StataData d = Small();
    std::vector<Seed> seeds = {
        {"csv", "comma.csv", CsvTextOf(d), kFileCsv},
        {"csv", "semicolon_bom_crlf.csv", CsvTextOf(d, ';', true, true), kFileCsv},
        {"csv", "tab.csv", CsvTextOf(d, '\t'), kFileCsv},
    };
#ifdef SERIX_HAVE_ORCUS
    SheetRows rows = SheetRowsOf(d);
    // The cell carries its result 50 beside the formula 25*2, so the reader finds a stored number
    // and need not calculate.
    rows[2][3] = SheetFormula{50.0, "25*2"};
    SheetOptions wide;
    // This flag is the one difference between the two xlsx seeds, which are written from the same
    // rows.
    wide.date1904 = true;
    seeds.push_back({"sheet", "small.xlsx", XlsxBytes(rows), kFileXlsx});
    seeds.push_back({"sheet", "date1904.xlsx", XlsxBytes(rows, wide), kFileXlsx});
    seeds.push_back({"sheet", "small.ods", OdsBytes(rows), kFileOds});
#endif
    return seeds;
}

TEST(TableFuzzSeeds, CommittedSeedsAreTheseValidFiles) {
    const std::string corpus = std::string(SERIX_EXAMPLES) + "/../fuzz/corpus/";
    // Only the presence of the variable is tested, so setting it to 0 also turns writing on.
    const bool update = std::getenv("SERIX_UPDATE_FUZZ_SEEDS") != nullptr;
    for (const Seed& s : Seeds()) {
        const std::string path = corpus + s.folder + "/" + s.name;
        // The temporary stream is closed at the end of this statement, so the read below sees the
        // complete file.
        if (update) std::ofstream(path, std::ios::binary) << s.bytes;
        EXPECT_EQ(ReadFile(path), s.bytes) << path << " differs from its writer";
        // No dialog is attached, so the seeds need column names the loader finds without asking.
        RunState st;
        LoadTableRecords(st, ReadTableData(path, s.kind, ""), path, "seed");
        // The row without a date is counted too: a record that lacks a reading still takes its
        // place in the table.
        EXPECT_EQ(st.Obs.NumRecords, 4) << path;
    }
}

#ifdef SERIX_HAVE_READSTAT
// The library's own writer makes these; they are checked by reading, as another release of it
// may lay its bytes out otherwise.
TEST(TableFuzzSeeds, CommittedStatFileSeedsRead) {
    const std::string corpus = std::string(SERIX_EXAMPLES) + "/../fuzz/corpus/stat_file/";
    const bool update = std::getenv("SERIX_UPDATE_FUZZ_SEEDS") != nullptr;
    const struct {
        const char* name;
        StatFileKind writer;
        // The kind the reader is told, while writer picks the format of the bytes; both must name
        // the same format in a row.
        int kind;
    } seeds[] = {{"small.sav", StatFileKind::Sav, kFileSav},
                 {"small.zsav", StatFileKind::Zsav, kFileZsav},
                 {"small.por", StatFileKind::Por, kFilePor},
                 {"small.sas7bdat", StatFileKind::Sas7bdat, kFileSas7bdat}};
    StatFileOptions labelled;
    // Labels both values that topic takes in Small, 1 and 2.
    labelled.valueLabels["topic"] = {{1, "one"}, {2, "two"}};
    for (const auto& s : seeds) {
        const std::string path = corpus + s.name;
        if (update) std::ofstream(path, std::ios::binary) << StatFileBytes(Small(), s.writer, labelled);
        RunState st;
        LoadTableRecords(st, ReadTableData(path, s.kind, ""), path, "seed");
        EXPECT_EQ(st.Obs.NumRecords, 4) << path;
    }
}
#endif

}  // namespace
}  // namespace serix
