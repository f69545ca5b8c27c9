// SPDX-License-Identifier: GPL-3.0-or-later
// The option texts shared by serix-batch and the bindings.
#include <gtest/gtest.h>

#include "api/option_names.h"
#include "input/file_kinds.h"
#include "platform/failure.h"
#include "support/failure_of.h"

namespace serix {
namespace {

using testing::FailureOf;

// Checks the conversions between option texts and the values behind them: aggregation and file
// kind names, date entries split into fields, and the message for a prompt that nobody can answer.
// Unknown names end in a Failure whose text lists the choices, so adding a choice means changing
// the texts expected here too.
TEST(OptionNames, EveryAggregationByItsName) {
    for (Aggregation a : {Aggregation::Daily, Aggregation::Weekly, Aggregation::Monthly, Aggregation::Quarterly,
                          Aggregation::Annual, Aggregation::MultiYear})
        EXPECT_EQ(ParseAggregation(AggregationName(a)), a) << AggregationName(a);
    // The loop above would pass with any name that reads back; this pins the word itself.
    EXPECT_EQ(ParseAggregation("years"), Aggregation::MultiYear);
}

TEST(OptionNames, AnUnknownAggregationNamesTheChoices) {
    // Names must match exactly: a capital letter is enough to be refused, and so is an empty text.
    for (const char* name : {"fortnightly", "Monthly", ""}) {
        const Failure f = FailureOf([&] { ParseAggregation(name); }, name);
        EXPECT_EQ(f.Text(), std::string("Unknown aggregation \"") + name +
                                "\": choose daily, weekly, monthly, quarterly, annual or years.");
    }
}

TEST(OptionNames, FileKindsByName) {
    EXPECT_EQ(ParseFileKind("stata"), kFileStata);
    EXPECT_EQ(ParseFileKind("worksheet"), kFileWorksheet);
    EXPECT_EQ(ParseFileKind("ascii"), kFileAscii);
    EXPECT_EQ(ParseFileKind("csv"), kFileCsv);
    EXPECT_EQ(ParseFileKind("sas7bdat"), kFileSas7bdat);
    // "xls" is the beginning of "xlsx" but is not accepted as short for it.
    EXPECT_EQ(FailureOf([] { ParseFileKind("xls"); }).Text(),
              "Unknown file kind \"xls\": choose stata, worksheet, ascii, csv, xlsx, ods, sav, zsav, por or sas7bdat.");
}

TEST(OptionNames, DateEntriesSplitAtEachDash) {
    EXPECT_EQ(SplitDateEntry("1990"), std::vector<std::string>({"1990"}));
    EXPECT_EQ(SplitDateEntry("1990-3-15"), std::vector<std::string>({"1990", "3", "15"}));
    // Empty fields are kept, so there is one more field than there are dashes.
    EXPECT_EQ(SplitDateEntry("1990-"), std::vector<std::string>({"1990", ""}));
    EXPECT_EQ(SplitDateEntry("-3"), std::vector<std::string>({"", "3"}));
}

TEST(OptionNames, AnUnansweredPromptNamesTheArgumentThatAnswersIt) {
    EXPECT_EQ(UnansweredMessage({{PromptKind::NumberOfYears, "Number of Years", "Serix", "", ""}}),
              "the prompt \"Number of Years\" needs an answer: give years");
    // Only the prompt's first line is quoted, without the column list below it, and the last
    // member supplies the N in the advice.
    EXPECT_EQ(UnansweredMessage({{PromptKind::MissingColumn,
                                  "Serix did not find a column label for N. Enter a number\r\n\r\n1  a", "Column Headers",
                                  "", "N"}}),
              "the prompt \"Serix did not find a column label for N. Enter a number\" needs an answer: give columns "
              "with N = the column's number in the list");
}

}  // namespace
}  // namespace serix
