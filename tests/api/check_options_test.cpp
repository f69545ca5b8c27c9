// SPDX-License-Identifier: GPL-3.0-or-later
// The library call's options that no front end could give are named with what is wrong with them.
#include <gtest/gtest.h>

#include "api/check_options.h"

namespace serix {
namespace {

// Calls CheckAnalysisOptions on options built by hand and compares what it returns: nullopt when
// they can be run, otherwise one message saying what is wrong. The file kind is a separate
// argument, and the tests create no files, so the paths serve as names for the messages. The first
// test holds combinations that must pass; the second changes one working set of options at a time
// and expects the exact text.
TEST(CheckAnalysisOptions, WhatTheWindowAndTheFlagsAllowPasses) {
    AnalysisOptions o;
    o.InputPath = "poll.dta";
    o.AggregationChoice = Aggregation::Daily;
    o.Begin = {"1990", "1", "1"};
    o.Dimensions = 2;
    o.Query = "topic=1";
    o.Columns = {{"N", "4"}};
    EXPECT_EQ(CheckAnalysisOptions(o, kFileStata), std::nullopt);
    o.AggregationChoice = Aggregation::Weekly;  // a date stands for its week
    EXPECT_EQ(CheckAnalysisOptions(o, kFileStata), std::nullopt);
    AnalysisOptions records;
    // This makes the record list present but leaves it empty. Being present is enough to count as
    // input, so no path is needed, and a query is accepted as it would be for a file with named
    // columns.
    records.Records.emplace();
    records.AggregationChoice = Aggregation::MultiYear;
    records.Years = "4";
    records.Query = "topic=1";
    EXPECT_EQ(CheckAnalysisOptions(records, kFileRecords), std::nullopt);
    AnalysisOptions allCores;
    allCores.InputPath = "poll.txt";
    allCores.BandReplicates = 20;
    // Zero is a valid count here and stands for all cores, so it must pass together with a band.
    allCores.Threads = 0;
    EXPECT_EQ(CheckAnalysisOptions(allCores, kFileAscii), std::nullopt);
}

TEST(CheckAnalysisOptions, RefusesWhatNoFrontEndCouldGive) {
    struct Case {
        const char* name;
        void (*change)(AnalysisOptions&);
        // Handed to the check as it is, not worked out from the path: poll.txt is treated as CSV
        // in one case and as Stata in another.
        int kind;
        const char* text;
    };
    // Cases that set no aggregation run with the default, which is why their messages speak of the
    // annual one. Under it the range takes a single field, so the year and month in {"1990", "3"}
    // are already one too many.
    const Case cases[] = {
        {"no input", [](AnalysisOptions& o) { o.InputPath.clear(); }, kFileAscii,
         "No input: give a file to read or records."},
        {"three dimensions", [](AnalysisOptions& o) { o.Dimensions = 3; }, kFileAscii,
         "The number of dimensions to extract is 1 or 2, not 3."},
        {"no dimension", [](AnalysisOptions& o) { o.Dimensions = 0; }, kFileAscii,
         "The number of dimensions to extract is 1 or 2, not 0."},
        {"years without years", [](AnalysisOptions& o) { o.Years = "4"; }, kFileAscii,
         "A number of years goes with the aggregation by years, not with the annual aggregation."},
        {"a month with annual periods", [](AnalysisOptions& o) { o.Begin = {"1990", "3"}; }, kFileAscii,
         "The beginning of the range takes the year with the annual aggregation, not 2 fields."},
        {"a day with monthly periods",
         [](AnalysisOptions& o) {
             o.AggregationChoice = Aggregation::Monthly;
             // Monthly periods take two fields, so the day is the one that is refused.
             o.End = {"1990", "3", "1"};
         },
         kFileAscii, "The end of the range takes year and period with the monthly aggregation, not 3 fields."},
        {"four fields with weekly periods",
         [](AnalysisOptions& o) {
             o.AggregationChoice = Aggregation::Weekly;
             // Weekly periods accept two fields (year and week) or three (a date), so four is the
             // first count above both.
             o.End = {"2016", "2", "17", "1"};
         },
         kFileAscii, "The end of the range takes a year and week or a date with the weekly aggregation, not 4 fields."},
        {"the eccentric calendar with weekly periods",
         [](AnalysisOptions& o) {
             o.AggregationChoice = Aggregation::Weekly;
             o.Eccentric = true;
         },
         kFileAscii,
         "The eccentric calendar moves dates of months and quarters; it does not apply to the weekly aggregation."},
        {"a query on an ASCII file", [](AnalysisOptions& o) { o.Query = "topic=1"; }, kFileAscii,
         "The case selection applies to files with named columns (every kind but ASCII) and records given in memory; "
         "poll.txt is read as an ASCII file."},
        {"a sheet of a file that is no workbook", [](AnalysisOptions& o) { o.Sheet = "Polls"; }, kFileCsv,
         "A sheet is chosen in an .xlsx or .ods workbook only; poll.txt is read as another kind."},
        {"an unknown field", [](AnalysisOptions& o) { o.Columns = {{"CASES", "4"}}; }, kFileStata,
         "A column answer is for the field VARIABLE, DATE, VALUE or N, not \"CASES\"."},
        {"negative replicates", [](AnalysisOptions& o) { o.BandReplicates = -1; }, kFileAscii,
         "The number of band replicates is 0 (no band) or more, not -1."},
        {"negative threads", [](AnalysisOptions& o) { o.Threads = -2; }, kFileAscii,
         "The number of threads is 0 (all cores) or more, not -2."},
    };
    for (const Case& c : cases) {
        AnalysisOptions o;
        o.InputPath = "poll.txt";
        c.change(o);
        // The result is an optional, so a case that is wrongly accepted compares as nullopt
        // against the text and fails.
        EXPECT_EQ(CheckAnalysisOptions(o, c.kind), c.text) << c.name;
    }
}

}  // namespace
}  // namespace serix
