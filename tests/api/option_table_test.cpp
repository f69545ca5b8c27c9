// SPDX-License-Identifier: GPL-3.0-or-later
// The option table: one declaration read by serix-batch, Python and R, with one range per option.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "api/option_docs.h"
#include "api/option_table.h"
#include "api/result_band.h"
#include "batch/batch_options.h"
#include "platform/failure.h"
#include "support/failure_of.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::FailureOf;

// Every flag in serix-batch's help comes from a row, with the row's help line.
TEST(OptionTable, SerixBatchsFlagsAndHelpAreTheRows) {
    const char* argv[] = {"serix-batch", "--help"};
    const std::string help = ParseBatchCommandLine(2, argv).output;
    std::set<std::string> flags;
    for (const OptionRow& row : OptionRows()) {
        if (!Offers(row, FrontEnd::Batch)) {
            EXPECT_EQ(row.Flag, nullptr) << row.Name;
            continue;
        }
        ASSERT_NE(row.Flag, nullptr) << row.Name;
        EXPECT_TRUE(flags.insert(row.Flag).second) << row.Flag;
        EXPECT_NE(help.find(std::string("  ") + row.Flag + " "), std::string::npos) << row.Flag;
        EXPECT_NE(help.find(row.Help), std::string::npos) << row.Flag;
    }
    EXPECT_TRUE(flags.contains("--threads") && flags.contains("--no-smoothing"));
}

// Each front end's defaults, as documented: serix-batch annual, the bindings monthly; the
// bindings write files only where asked to.
TEST(OptionTable, DefaultsPerFrontEnd) {
    const AnalysisOptions batch = OptionsFromTexts({}, FrontEnd::Batch);
    const AnalysisOptions binding = OptionsFromTexts({}, FrontEnd::Binding);
    EXPECT_EQ(batch.AggregationChoice, Aggregation::Annual);
    EXPECT_EQ(binding.AggregationChoice, Aggregation::Monthly);
    for (const AnalysisOptions* o : {&batch, &binding}) {
        EXPECT_EQ(o->Dimensions, 1);
        EXPECT_TRUE(o->Smoothing);
        EXPECT_FALSE(o->Eccentric);
        EXPECT_EQ(o->BandReplicates, 0);
        EXPECT_EQ(o->BandSeed, 1u);
        EXPECT_EQ(o->Threads, 0);
        EXPECT_FALSE(o->Years || o->Query || o->Sheet || o->Root);
    }
}

TEST(OptionTable, TextsBecomeTheLibraryCallsOptions) {
    const AnalysisOptions o = OptionsFromTexts({{"aggregation", {"daily"}},
                                                {"dimensions", {"2"}},
                                                {"begin", {"1990-3-15"}},
                                                {"smoothing", {"false"}},
                                                {"columns", {"n=4", "DATE=2"}},
                                                {"kind", {"stata"}},
                                                {"output", {"out/poll"}},
                                                {"seed", {"18446744073709551615"}},
                                                {"threads", {"0"}}},
                                               FrontEnd::Binding);
    EXPECT_EQ(o.AggregationChoice, Aggregation::Daily);
    EXPECT_EQ(o.Dimensions, 2);
    EXPECT_EQ(o.Begin, (std::vector<std::string>{"1990", "3", "15"}));
    EXPECT_FALSE(o.Smoothing);
    EXPECT_EQ(o.Columns, (std::vector<std::pair<std::string, std::string>>{{"N", "4"}, {"DATE", "2"}}));
    EXPECT_EQ(o.FileKind, kFileStata);
    EXPECT_TRUE(o.WriteFiles);
    EXPECT_EQ(o.OutputDir, "out");
    EXPECT_EQ(o.Root, "poll");
    EXPECT_EQ(o.BandSeed, 18446744073709551615ull);
    EXPECT_EQ(o.Threads, 0);
    const AnalysisOptions here = OptionsFromTexts({{"output", {"poll"}}}, FrontEnd::Binding);
    EXPECT_EQ(here.OutputDir, ".");
    EXPECT_EQ(here.Root, "poll");
}

// One range per option, whatever the front end; the messages name the option and the range.
TEST(OptionTable, ValuesOutOfRangeOrOfTheWrongFormAreRefused) {
    const struct {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"dimensions", "3", "The number of dimensions to extract is 1 or 2, not 3."},
        {"dimensions", "1.5", "dimensions takes a whole number, not \"1.5\"."},
        {"band", "-1", "The number of band replicates is 0 (no band) or more, not -1."},
        {"band", "2147483648", "The number of band replicates is at most 2147483647, not 2147483648."},
        {"threads", "-1", "The number of threads is 0 (all cores) or more, not -1."},
        {"seed", "-1", "The band's seed is a whole number from 0 to 2^64 - 1, not -1."},
        {"seed", "18446744073709551616", "The band's seed is a whole number from 0 to 2^64 - 1, not 18446744073709551616."},
        {"seed", "1e3", "The band's seed is a whole number from 0 to 2^64 - 1, not 1e3."},
        {"smoothing", "yes", "smoothing is true or false, not \"yes\"."},
        {"aggregation", "fortnightly",
         "Unknown aggregation \"fortnightly\": choose daily, weekly, monthly, quarterly, annual or years."},
        {"output", "out/", "output \"out/\" names a directory; give the directory and the file name root, as in "
                           "\"out/poll\" for out/poll.log and out/poll.Prn."},
        {"quiet", "true", "Unknown option \"quiet\"."},  // serix-batch's own
        {"weights", "1", "Unknown option \"weights\"."},
    };
    for (const auto& c : cases) {
        const Failure f = FailureOf([&] { OptionsFromTexts({{c.name, {c.text}}}, FrontEnd::Binding); }, c.says);
        EXPECT_EQ(f.Title(), "Serix") << c.name;
        EXPECT_EQ(f.Text(), c.says) << c.name;
    }
    EXPECT_EQ(OptionsFromTexts({{"band", {"2147483647"}}}, FrontEnd::Batch).BandReplicates, 2147483647);
}

// Each prompt is answered by one argument in each front end.
TEST(OptionTable, EachPromptHasItsArgument) {
    const struct {
        PromptKind kind;
        const char* flag;
        const char* keyword;
    } cases[] = {{PromptKind::OutputRoot, "--root", "output"},
                 {PromptKind::NumberOfYears, "--years", "years"},
                 {PromptKind::MissingColumn, "--column", "columns"},
                 {PromptKind::QueryCondition, "--query", "query"}};
    for (const auto& c : cases) {
        ASSERT_NE(OptionAnswering(c.kind, FrontEnd::Batch), nullptr) << c.flag;
        EXPECT_STREQ(OptionAnswering(c.kind, FrontEnd::Batch)->Flag, c.flag);
        ASSERT_NE(OptionAnswering(c.kind, FrontEnd::Binding), nullptr) << c.keyword;
        EXPECT_STREQ(OptionAnswering(c.kind, FrontEnd::Binding)->Name, c.keyword);
    }
}

// The R package's arguments and help are made from the table and kept in the repository: after a
// change to the table, serix-option-docs r brings them up to date.
TEST(OptionTable, TheRPackagesArgumentsAndHelpAreUpToDate) {
    const std::string dir = SERIX_R_PACKAGE;
    EXPECT_EQ(testing::ReadFile(dir + "/R/arguments.R"), RArgumentsSource())
        << "run serix-option-docs " << dir;
    EXPECT_EQ(testing::ReadFile(dir + "/man/analyze.Rd"), FillRdTemplate(testing::ReadFile(dir + "/tools/analyze.Rd.in")))
        << "run serix-option-docs " << dir;
    const std::string rd = FillRdTemplate("@USAGE@\n@ARGUMENTS@");
    for (const OptionRow* row : BindingOptionRows())
        EXPECT_NE(rd.find(std::string("\\item{") + row->Name + "}"), std::string::npos) << row->Name;
    EXPECT_EQ(rd.find('`'), std::string::npos);  // code in backticks becomes \code{...}
}

// R CMD check notes usage lines wider than 90 characters after its renderer indents them by
// five, so the generated usage (and the function it documents) keeps every line to UsageWidth.
TEST(OptionTable, TheGeneratedRUsageFitsCheckLineWidths) {
    const std::string rd = FillRdTemplate("@USAGE@");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {{"man/analyze.Rd usage", rd}, {"R/arguments.R", RArgumentsSource()}};
    for (const auto& c : cases) {
        std::istringstream lines(c.text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind('#', 0) != 0) {
                EXPECT_LE(line.size(), UsageWidth) << c.what << ": " << line;
            }
        }
    }
    EXPECT_NE(rd.find("\n        "), std::string::npos);  // the usage does wrap
    EXPECT_NE(rd.find("threads = 0"), std::string::npos);
}

// The window asks for the band's replicates after a run with the band row's own answer and range;
// no band (0) is no answer there.
TEST(OptionTable, TheWindowsBandAnswerIsTheRowsRange) {
    const OptionRow& row = *FindOption("band");
    EXPECT_STREQ(row.WindowDefault, "200");
    const struct {
        const char* text;
        std::optional<std::int64_t> answer;
    } cases[] = {{"2", 2},           {"200", 200},        {"100000", 100000}, {"1", std::nullopt},
                 {"0", std::nullopt}, {"-3", std::nullopt}, {"100001", std::nullopt},
                 {"2.5", std::nullopt}, {"", std::nullopt}, {"many", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(WindowWholeAnswer(row, c.text), c.answer) << c.text;
    // The window's range lies inside the library call's, so each answer runs there too.
    EXPECT_FALSE(RangeProblem(row, row.WindowLeast).has_value());
    EXPECT_FALSE(RangeProblem(row, row.WindowMost).has_value());
}

// The window's band and the library call's take the seed, threads and construction from the same
// rows: the band asked after a run is the one the library call makes with those replicates.
TEST(OptionTable, TheWindowsBandTakesTheLibraryCallsDefaults) {
    for (FrontEnd end : {FrontEnd::Batch, FrontEnd::Binding}) {
        const BandOptions library = BandOptionsOf(OptionsFromTexts({{"band", {"37"}}}, end));
        const BandOptions window = DefaultBandOptions(37);
        EXPECT_EQ(window.Replicates, 37);
        EXPECT_EQ(window.Replicates, library.Replicates);
        EXPECT_EQ(window.Seed, library.Seed);
        EXPECT_EQ(window.Threads, library.Threads);
        EXPECT_EQ(window.Construction, library.Construction);
    }
    const BandOptions given =
        BandOptionsOf(OptionsFromTexts({{"band", {"9"}}, {"seed", {"18446744073709551615"}}, {"threads", {"3"}},
                                        {"band_construction", {"resampled"}}},
                                       FrontEnd::Binding));
    EXPECT_EQ(given.Replicates, 9);
    EXPECT_EQ(given.Seed, 18446744073709551615u);
    EXPECT_EQ(given.Threads, 3);
    EXPECT_EQ(given.Construction, BandConstruction::Resampled);
}

}  // namespace
}  // namespace serix
