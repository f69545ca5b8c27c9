// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "api/option_names.h"
#include "batch/batch_options.h"
#include "input/file_kinds.h"
#include "support/demo_kind.h"

namespace serix {
namespace {

// Checks how serix-batch's arguments become options, a usage error or printed text. Parse puts the
// program name in front of the arguments, as argv has it, and hands them to ParseBatchCommandLine;
// it works on its own copy, so a case's list stays as written. A good command line fills options;
// a bad one leaves them empty, with exit code 2 and a message in error; help and version exit with
// 0 and put their text in output. Tests therefore assert that options has a value before they read
// it.
ParsedCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "serix-batch");
    return ParseBatchCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(BatchOptions, DefaultsAreTheWindowsDefaults) {
    const ParsedCommandLine cl = Parse({"data/poll.txt"});
    ASSERT_TRUE(cl.options.has_value()) << cl.error;
    const BatchOptions& o = *cl.options;
    EXPECT_EQ(o.Analysis.InputPath, "data/poll.txt");
    // No --kind is given, so the kind comes from the .txt ending.
    EXPECT_EQ(o.Analysis.FileKind, kFileAscii);
    EXPECT_FALSE(o.Analysis.Root.has_value());
    EXPECT_EQ(o.Analysis.AggregationChoice, Aggregation::Annual);
    EXPECT_EQ(o.Analysis.Dimensions, 1);
    EXPECT_TRUE(o.Analysis.Smoothing);
    EXPECT_FALSE(o.Analysis.Eccentric);
    EXPECT_TRUE(o.Analysis.Begin.empty());
    EXPECT_TRUE(o.Analysis.End.empty());
    EXPECT_FALSE(o.csv);
    EXPECT_FALSE(o.json);
    EXPECT_FALSE(o.plot.has_value());
}

TEST(BatchOptions, EveryChoiceReachesTheOptions) {
    // A date is split at its hyphens and its parts stay text: 1990-3-15 gives three fields and
    // 1991 gives one. A daily range accepts both, so its two ends need not be equally detailed.
    const ParsedCommandLine cl = Parse({"--root", "out", "--aggregation", "daily", "--begin", "1990-3-15", "--end",
                                        "1991", "--dimensions", "2", "--no-smoothing", "--eccentric", "--quiet",
                                        "x.csv"});
    ASSERT_TRUE(cl.options.has_value()) << cl.error;
    const BatchOptions& o = *cl.options;
    EXPECT_EQ(o.Analysis.Root, "out");
    EXPECT_EQ(o.Analysis.AggregationChoice, Aggregation::Daily);
    EXPECT_EQ(o.Analysis.Begin, (std::vector<std::string>{"1990", "3", "15"}));
    EXPECT_EQ(o.Analysis.End, (std::vector<std::string>{"1991"}));
    EXPECT_EQ(o.Analysis.Dimensions, 2);
    EXPECT_FALSE(o.Analysis.Smoothing);
    EXPECT_TRUE(o.Analysis.Eccentric);
    EXPECT_TRUE(o.quiet);

    const ParsedCommandLine files = Parse({"--csv", "--json", "--plot", "chart.svg", "x.txt"});
    ASSERT_TRUE(files.options.has_value()) << files.error;
    EXPECT_TRUE(files.options->csv);
    EXPECT_TRUE(files.options->json);
    EXPECT_EQ(files.options->plot, "chart.svg");
    // An empty chart name is refused; it does not count as leaving --plot out.
    EXPECT_EQ(Parse({"--plot", "", "x.txt"}).exitCode, 2);

    // This aggregation needs --years, and the number of years is kept as text, not converted to an
    // integer.
    const ParsedCommandLine years = Parse({"--aggregation", "years", "--years", "4", "x.txt"});
    ASSERT_TRUE(years.options.has_value()) << years.error;
    EXPECT_EQ(years.options->Analysis.AggregationChoice, Aggregation::MultiYear);
    EXPECT_EQ(years.options->Analysis.Years, "4");
}

TEST(BatchOptions, BandFlags) {
    const ParsedCommandLine none = Parse({"x.txt"});
    ASSERT_TRUE(none.options.has_value());
    EXPECT_EQ(none.options->Analysis.BandReplicates, 0);
    EXPECT_EQ(none.options->Analysis.Threads, 0);  // all cores
    // Kept to show below that --band alone leaves the seed as it was, whatever the default is.
    const std::uint64_t defaultSeed = none.options->Analysis.BandSeed;

    const ParsedCommandLine band = Parse({"--band", "200", "x.txt"});
    ASSERT_TRUE(band.options.has_value()) << band.error;
    EXPECT_EQ(band.options->Analysis.BandReplicates, 200);
    EXPECT_EQ(band.options->Analysis.BandSeed, defaultSeed);

    // This seed is 2^64 - 1, the largest a std::uint64_t holds. Reading it through a signed 64-bit
    // integer or a double would not give it back exactly.
    const ParsedCommandLine all = Parse({"--band", "50", "--seed", "18446744073709551615", "--threads", "3", "x.txt"});
    ASSERT_TRUE(all.options.has_value()) << all.error;
    EXPECT_EQ(all.options->Analysis.BandReplicates, 50);
    EXPECT_EQ(all.options->Analysis.BandSeed, 18446744073709551615ull);
    EXPECT_EQ(all.options->Analysis.Threads, 3);

    // 0 threads are all cores, as in the bindings.
    const ParsedCommandLine allCores = Parse({"--band", "20", "--threads", "0", "x.txt"});
    ASSERT_TRUE(allCores.options.has_value()) << allCores.error;
    EXPECT_EQ(allCores.options->Analysis.Threads, 0);
}

// A count or seed that is not a whole number in range is a usage error that says so; "-1" and
// 2^64 are not the largest seed.
TEST(BatchOptions, BandCountsAndSeedsOutOfRangeAreUsageErrors) {
    // The bounds are tested one step outside: 2147483648 is one more than the largest 32-bit int,
    // and 18446744073709551616 is one more than the largest seed. The text is searched for within
    // the error, so a case that leaves out the quoted value pins only the flag and its range.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--band", "x"}, "--band: must be a whole number from 0 to 2147483647: \"x\""},
        {{"--band", "-3"}, "--band: must be a whole number from 0 to 2147483647: \"-3\""},
        {{"--band", "2147483648"}, "--band: must be a whole number from 0 to 2147483647"},
        {{"--band", "5", "--threads", "-1"}, "--threads: must be a whole number from 0 to 2147483647: \"-1\""},
        {{"--band", "5", "--threads", "1.5"}, "--threads: must be a whole number from 0 to 2147483647"},
        {{"--band", "5", "--seed", "-1"}, "--seed: must be a whole number from 0 to 18446744073709551615: \"-1\""},
        {{"--band", "5", "--seed", "18446744073709551616"}, "--seed: must be a whole number from 0 to 18446744073709551615"},
        {{"--band", "5", "--seed", "1e3"}, "--seed: must be a whole number from 0 to 18446744073709551615"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> args = c.args;
        // With the input file added, the bad value is the only thing wrong; otherwise the missing
        // input could be what gives exit code 2.
        args.push_back("x.txt");
        const ParsedCommandLine cl = Parse(args);
        EXPECT_EQ(cl.exitCode, 2) << c.says;
        EXPECT_FALSE(cl.options.has_value()) << c.says;
        EXPECT_NE(cl.error.find(c.says), std::string::npos) << cl.error;
    }
    // Both numbers are within their ranges, but 0 replicates means no band, so the seed has
    // nothing to apply to and the command line is refused.
    const ParsedCommandLine zero = Parse({"--band", "0", "--seed", "0", "x.txt"});
    EXPECT_EQ(zero.exitCode, 2);  // --seed without a band
    // One replicate is the smallest band, and with it seed 0 is an ordinary seed, not a sign that
    // none was given.
    const ParsedCommandLine least = Parse({"--band", "1", "--seed", "0", "--threads", "1", "x.txt"});
    ASSERT_TRUE(least.options.has_value()) << least.error;
    EXPECT_EQ(least.options->Analysis.BandSeed, 0u);
}

TEST(BatchOptions, FileKindFollowsTheNameUnlessGiven) {
    EXPECT_EQ(FileKindFromName("a/b.dta"), kFileStata);
    // Endings are matched without regard to case.
    EXPECT_EQ(FileKindFromName("B.DTA"), kFileStata);
    EXPECT_EQ(FileKindFromName("sheet.WK1"), kFileWorksheet);
    EXPECT_EQ(FileKindFromName("poll.txt"), kFileAscii);
    // Only what follows a dot counts as an ending, so a file simply called dta is ASCII.
    EXPECT_EQ(FileKindFromName("dta"), kFileAscii);
    // A .csv file stays ASCII as scripts expect; the table kinds follow their endings.
    const std::pair<const char*, int> endings[] = {{"poll.CSV", kFileAscii}, {"poll.xlsx", kFileXlsx},
                                                   {"poll.ODS", kFileOds},    {"poll.sav", kFileSav},
                                                   {"poll.zsav", kFileZsav},  {"poll.por", kFilePor},
                                                   {"poll.sas7bdat", kFileSas7bdat}};
    for (const auto& [name, code] : endings) EXPECT_EQ(FileKindFromName(name), code) << name;
    // Each name is tried on x.csv, which by its ending would be ASCII, so any other code can only
    // have come from --kind.
    const std::pair<const char*, int> kinds[] = {{"stata", kFileStata}, {"worksheet", kFileWorksheet},
                                                 {"ascii", kFileAscii}, {"csv", kFileCsv},
                                                 {"xlsx", kFileXlsx},   {"ods", kFileOds},
                                                 {"sav", kFileSav},     {"zsav", kFileZsav},
                                                 {"por", kFilePor},     {"sas7bdat", kFileSas7bdat}};
    for (const auto& [name, code] : kinds) {
        const ParsedCommandLine k = Parse({"--kind", name, "x.csv"});
        ASSERT_TRUE(k.options.has_value()) << name << ": " << k.error;
        EXPECT_EQ(k.options->Analysis.FileKind, code) << name;
    }
    // Both flags depend on the kind implied by .xlsx: the same --sheet or --query with a .csv or
    // .txt name is a usage error. The space in the sheet name must survive.
    const ParsedCommandLine sheet = Parse({"--sheet", "Polls 2024", "--query", "topic=1", "x.xlsx"});
    ASSERT_TRUE(sheet.options.has_value()) << sheet.error;
    EXPECT_EQ(sheet.options->Analysis.Sheet, "Polls 2024");
    EXPECT_EQ(sheet.options->Analysis.Query, "topic=1");
    EXPECT_TRUE(Parse({"--column", "DATE=2", "x.dta"}).options.has_value());
    // An explicit kind also wins the other way, turning a name that implies Stata back into ASCII.
    const ParsedCommandLine cl = Parse({"--kind", "ascii", "file.dta"});
    ASSERT_TRUE(cl.options.has_value());
    EXPECT_EQ(cl.options->Analysis.FileKind, kFileAscii);
}

TEST(BatchOptions, SmootherChoices) {
    // The first two expected values are what the flags leave in the options, with no value in
    // smoother when --smoother is absent. The last is what ChosenSmoother makes of the two
    // together.
    struct Case {
        std::vector<const char*> args;
        std::optional<SmootherChoice> smoother;
        bool smoothing;
        SmootherChoice runs;
    };
    // The two flags are stored independently: --smoother none leaves Smoothing true, yet no
    // smoother runs. Code that needs to know what runs must therefore ask ChosenSmoother and not
    // read Smoothing alone.
    const std::vector<Case> cases = {
        {{"x.txt"}, std::nullopt, true, SmootherChoice::Exponential},
        {{"--no-smoothing", "x.txt"}, std::nullopt, false, SmootherChoice::None},
        {{"--smoother", "exponential", "x.txt"}, SmootherChoice::Exponential, true, SmootherChoice::Exponential},
        {{"--smoother", "state-space", "x.txt"}, SmootherChoice::StateSpace, true, SmootherChoice::StateSpace},
        {{"--smoother", "none", "x.txt"}, SmootherChoice::None, true, SmootherChoice::None},
        {{"--no-smoothing", "--smoother", "none", "x.txt"}, SmootherChoice::None, false, SmootherChoice::None},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine cl = Parse(c.args);
        ASSERT_TRUE(cl.options.has_value()) << cl.error;
        EXPECT_EQ(cl.options->Analysis.Smoother, c.smoother);
        EXPECT_EQ(cl.options->Analysis.Smoothing, c.smoothing);
        EXPECT_EQ(ChosenSmoother(cl.options->Analysis.Smoother, cl.options->Analysis.Smoothing), c.runs);
    }
    // Switching smoothing off while naming a smoother is a contradiction, so neither flag silently
    // wins. The message has to name both, so that the user sees which two to choose between.
    const ParsedCommandLine both = Parse({"--no-smoothing", "--smoother", "state-space", "x.txt"});
    EXPECT_NE(both.error.find("--no-smoothing"), std::string::npos) << both.error;
    EXPECT_NE(both.error.find("--smoother state-space"), std::string::npos) << both.error;
}

TEST(BatchOptions, UsageErrorsExitWithTwo) {
    // Apart from the first, each case names an input file, so the refusal comes from the flags.
    // Several are fine in other company: --query needs a kind with named columns, and --seed and
    // --threads need --band. The weekly begin with four parts has one more than a full date.
    const std::vector<std::vector<const char*>> bad = {
        {},                                                  // no input
        {"--aggregation", "fortnightly", "x.txt"},           // unknown aggregation
        {"--aggregation", "weekly", "--eccentric", "x.txt"},  // weeks have no fourth quarter to move
        {"--aggregation", "weekly", "--begin", "2016-2-17-1", "x.txt"},
        {"--aggregation", "years", "x.txt"},                 // years without --years
        {"--years", "4", "x.txt"},                           // --years without years
        {"--begin", "1990-3", "x.txt"},                      // annual shows the year only
        {"--aggregation", "monthly", "--end", "1990-3-1", "x.txt"},
        {"--dimensions", "3", "x.txt"},
        {"--query", "year>1990", "x.txt"},                   // ASCII input has no case selection
        {"--column", "WHEN=2", "x.dta"},                     // unknown field
        {"--kind", "xls", "x.xls"},                          // no such kind
        {"--sheet", "Data", "x.csv"},                        // a sheet needs a workbook
        {"--query", "topic=1", "x.csv"},                     // .csv is ASCII unless --kind csv
        {"--frobnicate", "x.txt"},
        {"--band", "-1", "x.txt"},
        {"--band", "many", "x.txt"},
        {"--seed", "7", "x.txt"},                            // a seed without a band
        {"--threads", "4", "x.txt"},
        {"--smoother", "kalman", "x.txt"},                   // no such smoother
        {"--no-smoothing", "--smoother", "state-space", "x.txt"},  // two meanings at once
        {"--no-smoothing", "--smoother", "exponential", "x.txt"},
    };
    // The index is reported because the cases have no names; it counts from 0 in the order of the
    // list.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const ParsedCommandLine cl = Parse(bad[i]);
        EXPECT_FALSE(cl.options.has_value()) << "case " << i;
        EXPECT_EQ(cl.exitCode, 2) << "case " << i;
        EXPECT_FALSE(cl.error.empty()) << "case " << i;
    }
}

TEST(BatchOptions, WeeklyRangesTakeWeeksDatesAndYears) {
    // Between them the two cases use a week with and without the W, a full date and a bare year.
    // Only their acceptance is checked here; turning them into a year and a week is the work of
    // PanelDateFields.
    const std::vector<std::vector<const char*>> good = {
        {"--aggregation", "weekly", "--begin", "2016-W07", "--end", "2016-26", "x.txt"},
        {"--aggregation", "weekly", "--begin", "2016-02-17", "--end", "2016", "x.txt"},
    };
    for (const auto& args : good) {
        const ParsedCommandLine cl = Parse(args);
        ASSERT_TRUE(cl.options.has_value()) << args[3] << ": " << cl.error;
        EXPECT_EQ(cl.options->Analysis.AggregationChoice, Aggregation::Weekly);
    }
}

TEST(BatchOptions, HelpAndVersionExitWithZero) {
    const ParsedCommandLine help = Parse({"--help"});
    // Empty options do not by themselves mean an error: the exit code tells help and version apart
    // from a usage error.
    EXPECT_FALSE(help.options.has_value());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--aggregation"), std::string::npos);
    const ParsedCommandLine version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("serix-batch"), std::string::npos);
}

// A kind added as one row of the table: --kind takes its name, its ending implies it and the help
// lists it, with no other change to serix-batch.
TEST(BatchOptions, ANewKindRowIsAllTheCommandLineNeeds) {
    // The table with the extra row is passed to the parser as an argument, so the built-in table
    // stays unchanged for Parse and the other tests.
    const FileKindTable kinds = testing::TableWithDemoKind();
    // Does the same as Parse above, but hands over the extended table as well.
    auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), "serix-batch");
        return ParseBatchCommandLine(static_cast<int>(args.size()), args.data(), kinds);
    };
    // The .txt ending would give ASCII, so this shows the name working by itself; the next case
    // has no --kind and shows the ending working by itself.
    const ParsedCommandLine named = parse({"--kind", "demo", "poll.txt"});
    ASSERT_TRUE(named.options.has_value()) << named.error;
    EXPECT_EQ(named.options->Analysis.FileKind, testing::kDemoKind);
    const ParsedCommandLine ending = parse({"poll.demo"});
    ASSERT_TRUE(ending.options.has_value()) << ending.error;
    EXPECT_EQ(ending.options->Analysis.FileKind, testing::kDemoKind);
    // It takes its columns by name, as every kind but ASCII.
    EXPECT_TRUE(parse({"--query", "topic=1", "poll.demo"}).options.has_value());
    // Having named columns does not make a kind a workbook, so --sheet is still refused.
    EXPECT_EQ(parse({"--sheet", "Data", "poll.demo"}).exitCode, 2);
    // The searched text has the new kind after the last built-in one and the word "or" between
    // them, so the sentence must be built from the table's rows in their order.
    const ParsedCommandLine help = parse({"--help"});
    EXPECT_NE(help.output.find("SAS .sas7bdat or Demo .demo"), std::string::npos) << help.output;
    // --kind's help lists the table's names, as the option table takes them from it.
    EXPECT_NE(Parse({"--help"}).output.find("file type: " + KindNames("|", "|")), std::string::npos);
    // The table itself has no such kind.
    EXPECT_EQ(Parse({"--kind", "demo", "poll.txt"}).exitCode, 2);
}

}  // namespace
}  // namespace serix
