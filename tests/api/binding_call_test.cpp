// SPDX-License-Identifier: GPL-3.0-or-later
// The call under the Python and R bindings: arguments as plain values, failures as messages.
#include <gtest/gtest.h>

#include <limits>

#include "api/binding_call.h"
#include "platform/failure.h"
#include "support/example_rows.h"
#include "support/temp_dir.h"

namespace serix::testing {
namespace {

// Drives RunForBinding the way a language binding does: a path or a data frame plus options held
// as text go in, and an outcome with either a result or an error's title, text and kind comes
// back. The input is one example file, read by path or split into columns by ExampleFrame, so both
// routes can be compared on the same records. Numbers such as the seed and the thread count also
// travel as text, which lets the tests reach values that no integer type would hold. Failures and
// cancels are checked on the returned outcome, not caught as exceptions.
std::string ExamplePath() { return std::string(SERIX_EXAMPLES) + "/approval.txt"; }

// The example as a data frame with text dates, as read.csv and pandas.read_csv leave it.
FrameColumns ExampleFrame() {
    FrameColumns f;
    f.NameColumn = "Item";
    f.DateColumn = "Date";
    const std::string text = ReadFile(ExamplePath());
    // Skips the header line, since the column names are set by hand above.
    std::size_t start = text.find('\n') + 1;
    while (start < text.size()) {
        // A row runs up to its newline and the next one starts just past it, so the example file
        // has to end with a newline.
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Three commas part the four fields: name, date, value and number of cases. Quotes get no
        // special treatment, so a comma inside an item name would shift the fields after it.
        const std::size_t c1 = line.find(','), c2 = line.find(',', c1 + 1), c3 = line.find(',', c2 + 1);
        f.Names.push_back(line.substr(0, c1));
        f.DateTexts.push_back(line.substr(c1 + 1, c2 - c1 - 1));
        f.Values.push_back(std::stod(line.substr(c2 + 1, c3 - c2 - 1)));
        // The last field runs to the end of the line; std::stod stops at the first character that
        // is not part of the number, so a trailing carriage return does no harm.
        f.Cases.push_back(std::stod(line.substr(c3 + 1)));
    }
    return f;
}

TEST(RunForBinding, AFrameGivesTheReportOfTheSameRecordsInTheFile) {
    BindingArguments file;
    file.Path = ExamplePath();
    BindingArguments frame;
    frame.Frame = ExampleFrame();
    const BindingOutcome fromFile = RunForBinding(file, {});
    const BindingOutcome fromFrame = RunForBinding(frame, {});
    ASSERT_TRUE(fromFile.Result) << fromFile.ErrorText;
    ASSERT_TRUE(fromFrame.Result) << fromFrame.ErrorText;
    EXPECT_STREQ(fromFile.Result->Scheme.name, "monthly");  // the bindings' default aggregation
    EXPECT_EQ(fromFrame.Result->PrnText, fromFile.Result->PrnText);
    // The log names its source, so the two logs differ at least there and are not compared whole.
    // Cutting at the first carriage return leaves the opening line alone.
    EXPECT_EQ(fromFrame.Result->LogText.substr(0, fromFrame.Result->LogText.find('\r')),
              "Estimation Report for File: data frame");
    EXPECT_TRUE(fromFile.Result->LogPath.empty());  // nothing written without an output directory
}

TEST(RunForBinding, WritesTheFilesOnlyWhereAskedTo) {
    TempDir dir;
    BindingArguments a;
    a.Frame = ExampleFrame();
    // The option is a file name root, not a file: "poll" becomes poll.log and poll.Prn in the same
    // directory.
    a.Options["output"] = {dir.File("poll")};
    const BindingOutcome out = RunForBinding(a, {});
    ASSERT_TRUE(out.Result) << out.ErrorText;
    EXPECT_EQ(out.Result->LogPath, dir.File("poll.log"));
    EXPECT_EQ(ReadFile(dir.File("poll.Prn")), out.Result->PrnText);
}

TEST(RunForBinding, FailuresComeBackAsMessages) {
    struct Case {
        const char* name;
        void (*change)(BindingArguments&);
        // Null where the wording is not pinned; the message then has to contain the input path
        // instead.
        const char* text;
        FailureKind kind;  // what a caller can act on without reading the text
    };
    // The numbers sit just outside a range or would change if narrowed. 1099511627776 is 2^40,
    // whose low 32 bits are all zero, so squeezing it into an int would turn the request into no
    // band at all. 18446744073709551616 is 2^64, one past the largest seed, and a seed of -1 would
    // wrap to that largest seed if it were converted to unsigned unchecked.
    const Case cases[] = {
        {"unknown aggregation", [](BindingArguments& a) { a.Options["aggregation"] = {"fortnightly"}; },
         "Unknown aggregation \"fortnightly\": choose daily, weekly, monthly, quarterly, annual or years.",
         FailureKind::Usage},
        {"unknown kind", [](BindingArguments& a) { a.Options["kind"] = {"spss"}; },
         "Unknown file kind \"spss\": choose stata, worksheet, ascii, csv, xlsx, ods, sav, zsav, por or sas7bdat.",
         FailureKind::Usage},
        {"years without their number", [](BindingArguments& a) { a.Options["aggregation"] = {"years"}; },
         "the prompt \"Number of Years\" needs an answer: give years", FailureKind::Usage},
        {"two dimensions too many", [](BindingArguments& a) { a.Options["dimensions"] = {"3"}; },
         "The number of dimensions to extract is 1 or 2, not 3.", FailureKind::Usage},
        {"a missing file", [](BindingArguments& a) { a.Path = "/nonexistent/poll.txt"; }, nullptr, FailureKind::File},
        {"a frame without rows", [](BindingArguments& a) { a.Frame = FrameColumns{}; }, "The data frame has no rows.",
         FailureKind::Input},
        {"a file of another kind", [](BindingArguments& a) { a.Options["kind"] = {"stata"}; }, nullptr,
         FailureKind::Input},
        {"replicates past a count", [](BindingArguments& a) { a.Options["band"] = {"1099511627776"}; },
         "The number of band replicates is at most 2147483647, not 1099511627776.", FailureKind::Usage},
        {"negative threads", [](BindingArguments& a) { a.Options["threads"] = {"-1"}; },
         "The number of threads is 0 (all cores) or more, not -1.", FailureKind::Usage},
        {"a negative seed", [](BindingArguments& a) { a.Options["seed"] = {"-1"}; },
         "The band's seed is a whole number from 0 to 2^64 - 1, not -1.", FailureKind::Usage},
        {"a seed past 64 bits", [](BindingArguments& a) { a.Options["seed"] = {"18446744073709551616"}; },
         "The band's seed is a whole number from 0 to 2^64 - 1, not 18446744073709551616.", FailureKind::Usage},
        {"a directory for the output", [](BindingArguments& a) { a.Options["output"] = {"out/"}; },
         "output \"out/\" names a directory; give the directory and the file name root, as in \"out/poll\" for "
         "out/poll.log and out/poll.Prn.", FailureKind::Usage},
        {"an option of serix-batch only", [](BindingArguments& a) { a.Options["quiet"] = {"true"}; },
         "Unknown option \"quiet\".", FailureKind::Usage},
    };
    // Each case starts from a run on the example and makes one change. The frame without rows
    // leaves the path set as well, and its expected message shows that the frame is still looked
    // at.
    for (const Case& c : cases) {
        BindingArguments a;
        a.Path = ExamplePath();
        c.change(a);
        const BindingOutcome out = RunForBinding(a, {});
        EXPECT_FALSE(out.Result) << c.name;
        EXPECT_FALSE(out.Cancelled) << c.name;
        EXPECT_FALSE(out.ErrorTitle.empty()) << c.name;
        // Kinds are compared by name so that a mismatch prints as words, with the message beside
        // it.
        EXPECT_EQ(FailureKindName(out.ErrorKind), std::string(FailureKindName(c.kind))) << c.name << ": " << out.ErrorText;
        if (c.text) {
            EXPECT_EQ(out.ErrorText, c.text) << c.name;
        } else {
            EXPECT_NE(out.ErrorText.find(a.Path ? *a.Path : ""), std::string::npos) << c.name << ": " << out.ErrorText;
        }
    }
}

// What a data frame's run cannot take is refused, never passed over: a condition that cannot be
// read (serix-batch refuses it too; the window shows it and runs over everything), a file kind and
// column answers, which only a file uses.
TEST(RunForBinding, AFrameRefusesWhatItWouldPassOver) {
    struct Case {
        const char* name;
        void (*change)(BindingArguments&);
        const char* text;  // the start of the message
    };
    const Case cases[] = {
        {"an unclosed parenthesis", [](BindingArguments& a) { a.Options["query"] = {"(topic=1"}; }, nullptr},
        {"a file kind", [](BindingArguments& a) { a.Options["kind"] = {"csv"}; }, "kind is for a file"},
        {"column answers", [](BindingArguments& a) { a.Options["columns"] = {"N=4"}; }, "columns answers a file's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindingArguments a;
        a.Frame = ExampleFrame();
        a.Frame->QueryNames = {"topic"};
        a.Frame->QueryColumns = {std::vector<double>(a.Frame->Values.size())};
        // Rows 0, 3, 6 and so on get topic 1 and the others 0. The condition therefore names a
        // real column, and its unclosed parenthesis is what is left to refuse.
        for (std::size_t i = 0; i < a.Frame->Values.size(); ++i) a.Frame->QueryColumns[0][i] = double(i % 3 == 0);
        c.change(a);
        const BindingOutcome out = RunForBinding(a, {});
        EXPECT_FALSE(out.Result);
        EXPECT_EQ(out.ErrorTitle, kProgramName);
        if (c.text) {
            // A search backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(out.ErrorText.rfind(c.text, 0), 0u) << out.ErrorText;
        } else {
            // The condition was given in lower case but is quoted in capitals, so the check looks
            // for the capital form.
            EXPECT_NE(out.ErrorText.find("(TOPIC=1"), std::string::npos) << out.ErrorText;
        }
    }
}

// The same range in every front end: 0 threads are all cores, and the seed takes all of 64 bits.
TEST(RunForBinding, EveryThreadCountAndEverySeedRunsTheSameBand) {
    BindingArguments a;
    a.Path = ExamplePath();
    // The seed is 2^64 - 1, the largest one accepted; a route through a signed or floating type
    // would not bring it back unchanged.
    a.Options = {{"aggregation", {"annual"}}, {"band", {"4"}}, {"seed", {"18446744073709551615"}}};
    std::vector<float> first;
    for (const char* threads : {"0", "1", "3"}) {
        a.Options["threads"] = {threads};
        const BindingOutcome out = RunForBinding(a, {});
        ASSERT_TRUE(out.Result) << threads << ": " << out.ErrorText;
        ASSERT_TRUE(out.Result->Band) << threads;
        EXPECT_EQ(out.Result->Band->Seed, 18446744073709551615ull) << threads;
        // The band of the first thread count becomes the reference for the others, so the values
        // must match exactly and not just closely.
        if (first.empty()) first = out.Result->Series.at(0).Lower;
        EXPECT_EQ(out.Result->Series.at(0).Lower, first) << threads;
    }
    // Without this, empty bands would equal one another and the loop would pass without comparing
    // a number.
    EXPECT_FALSE(first.empty());
}

TEST(RunForBinding, ACancelRequestEndsTheRun) {
    BindingArguments a;
    a.Path = ExamplePath();
    // The callback says yes from the first time it is asked. A cancel has its own flag and still
    // fills the error text and kind, so a caller can tell it from other failures.
    const BindingOutcome out = RunForBinding(a, [] { return true; });
    EXPECT_TRUE(out.Cancelled);
    EXPECT_FALSE(out.Result);
    EXPECT_EQ(out.ErrorText, "the run was cancelled");
    EXPECT_EQ(out.ErrorKind, FailureKind::Cancelled);
}

}  // namespace
}  // namespace serix::testing
