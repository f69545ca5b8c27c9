// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/option_table.h"

#include <limits>

#include "api/option_names.h"
#include "input/file_kinds.h"
#include "platform/failure.h"
#include "platform/letter_case.h"
#include "platform/number_text.h"
#include "platform/period_scheme.h"

namespace serix {

namespace {

// Holds the table of options and turns option texts into the AnalysisOptions of a run.
// OptionsFromTexts refuses unknown keywords, then goes through the rows in table order, takes the
// given texts or the front end's default, has ReadOptionText read them by the row's type and
// passes the value to the row's Apply. The lookups return pointers into the one table, which is
// built on first use and not changed afterwards. The order of the rows therefore shows in the
// bindings' argument order and in which bad value is reported first.
constexpr std::int64_t kLargestCount = std::numeric_limits<int>::max();

std::vector<std::string> AggregationChoices() { return AggregationNameList(); }

// The names as "a|b|c", or in the bindings' words as `"a"`, `"b"` or `"c"`.
std::string Joined(const std::vector<std::string>& names, bool words) {
    // The last separator in words is " or " without a comma, so two names give `"a"` or `"b"`. One
    // name stands alone and an empty list gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += !words ? "|" : i + 1 == names.size() ? " or " : ", ";
        text += words ? "`\"" + names[i] + "\"`" : names[i];
    }
    return text;
}

// This list does not decide what is accepted: ParseSmoother looks a name up in its own table. A
// new smoother has to be added in both places, or the help and the parser disagree.
std::vector<std::string> SmootherChoices() { return {"exponential", "state-space", "none"}; }

// Names the two constructions one by one, as the loop in ParseBandConstruction does, so a further
// construction needs a change in both.
std::vector<std::string> BandConstructionChoices() {
    return {kBandConstructionNames[0], kBandConstructionNames[1]};
}

std::vector<std::string> KindChoices() { return KindNameList(); }

// "dir/root" as the directory the files go to and their root; a path that ends in a separator
// names no root.
void ApplyOutput(AnalysisOptions& o, const OptionValue& v) {
    const std::string& path = v.Text;
    // Either separator counts, and the last one divides directory from root: "out/poll" is cut at
    // 3 into "out" and "poll".
    const std::size_t slash = path.find_last_of("/\\");
    const std::string root = slash == std::string::npos ? path : path.substr(slash + 1);
    // Reached for a path such as "out/" and also for an empty text. The test stands before the
    // first assignment, so a refused path leaves the options as they were.
    if (root.empty())
        RaiseUsage(kProgramName, "output \"" + path + "\" names a directory; give the directory and the file name "
                                 "root, as in \"out/poll\" for out/poll.log and out/poll.Prn.");
    o.WriteFiles = true;
    // Without a separator the files go to the current directory. A separator at position 0 is
    // kept, so "/poll" gives the directory "/" instead of an empty one.
    o.OutputDir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    o.Root = root;
}

// Splits each "FIELD=NUMBER" answer and appends it in the order given. The number stays text and
// neither part is checked here; a field given twice is entered twice.
void ApplyColumns(AnalysisOptions& o, const OptionValue& v) {
    for (const std::string& answer : v.Parts) {
        // Only the first "=" divides: "n=4" becomes the field "N" with the answer "4". Without one
        // the whole text is the field and its answer is empty.
        const std::size_t eq = answer.find('=');
        o.Columns.emplace_back(UpperCase(answer.substr(0, eq)),
                               eq == std::string::npos ? std::string() : answer.substr(eq + 1));
    }
}

// The rows live in a function's static variable, so they are built at the first call, with the
// help texts joined from the choice lists. Callers keep pointers to rows, which hold because the
// vector is const and lasts until the program ends.
const std::vector<OptionRow>& Rows() {
    using T = OptionType;
    // Designated initialisers must follow the order of OptionRow's members, and a member left out
    // takes its default. A Whole row without Least and Most would thus accept only 0, and a row
    // without Apply is left to the front end. Where Default is nullptr, as for band_construction,
    // nothing is applied and the option keeps the value AnalysisOptions starts with. A row's Name
    // is the key of OptionTexts, so renaming it changes what front ends must pass.
    static const std::vector<OptionRow> rows = {
        {.Name = "kind", .Flag = "--kind", .Type = T::Choice, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr,
         .Help = "file type: " + Joined(KindChoices(), false) +
                 " (default: by the file name's ending; .csv and unknown endings ascii)",
         .Doc = "how a file is read: " + Joined(KindChoices(), true) + "; by default by the file name's ending.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.FileKind = ParseFileKind(v.Text); },
         .Choices = KindChoices},
        {.Name = "sheet", .Flag = "--sheet", .Type = T::Text, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr, .Help = "the sheet of an .xlsx or .ods workbook, by name (default: the first)",
         .Doc = "the sheet of an .xlsx or .ods workbook, by name; by default the first.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Sheet = v.Text; }},
        {.Name = "root", .Flag = "--root", .Type = T::Text, .FrontEnds = kBatchOption, .Default = nullptr,
         .BatchDefault = nullptr, .Help = "output file name root (default: the file name before its first \".\")",
         .Answers = PromptKind::OutputRoot,
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Root = v.Text; }},
        {.Name = "aggregation", .Flag = "--aggregation", .Type = T::Choice, .FrontEnds = kEveryFrontEnd,
         .Default = "monthly", .BatchDefault = "annual",
         .Help = Joined(AggregationNameList(), false) + " (default annual)",
         .Doc = Joined(AggregationNameList(), true) + " (`\"years\"` with `years`).",
         .Positional = true,
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.AggregationChoice = ParseAggregation(v.Text); },
         .Choices = AggregationChoices},
        {.Name = "years", .Flag = "--years", .Type = T::TextOrWhole, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr, .Help = "years per period, with --aggregation years",
         .Doc = "the years per period with `aggregation = \"years\"`.", .Answers = PromptKind::NumberOfYears,
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Years = v.Text; }},
        {.Name = "begin", .Flag = "--begin", .Type = T::DateEntry, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr,
         .Help = "the panel's beginning year, period (month, quarter or week), day: Y[-P[-D]]; weekly also "
                 "2016-W07, a date (its week) or a year alone (its first week; at the end its last)",
         .Doc = "the beginning of the range: a year (1990), `\"1990-3\"` or the fields year, period (month, "
                "quarter or ISO week) and day as a sequence, with as many fields as the aggregation shows; weekly "
                "also `\"2016-W07\"`, a date (its week) or a year alone (its first ISO week; at the end its last); "
                "by default the data's.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Begin = v.Parts; }},
        {.Name = "end", .Flag = "--end", .Type = T::DateEntry, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr, .Help = "the same for the end; fields not given keep the panel's defaults",
         .Doc = "the end of the range, in the same forms as `begin`.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.End = v.Parts; }},
        {.Name = "dimensions", .Flag = "--dimensions", .Type = T::Whole, .FrontEnds = kEveryFrontEnd, .Default = "1",
         .BatchDefault = nullptr, .Least = 1, .Most = 2, .What = "The number of dimensions to extract",
         .Help = "1|2 (default 1)", .Doc = "1 or 2.", .Positional = true,
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Dimensions = static_cast<int>(v.Whole); }},
        {.Name = "smoothing", .Flag = "--no-smoothing", .Type = T::Flag, .FrontEnds = kEveryFrontEnd,
         .Default = "true", .BatchDefault = nullptr, .Help = "untick \"Smoothing on Raw Data Series\"",
         .Doc = "exponential smoothing of the estimated passes.", .FlagSaysOff = true,
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Smoothing = v.Flag; }},
        {.Name = "smoother", .Flag = "--smoother", .Type = T::Choice, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr,
         .Help = "exponential|state-space|none: what smooths each pass (default exponential, the check box "
                 "\"Smoothing on Raw Data Series\"; --no-smoothing means none)",
         .Doc = "what smooths each estimated pass: `\"exponential\"` (the default), `\"state-space\"` (a Kalman "
                "smoother fitted to each pass) or `\"none\"`; smoothing off is `\"none\"`, and smoothing off with "
                "another smoother is refused.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Smoother = ParseSmoother(v.Text); },
         .Choices = SmootherChoices},
        {.Name = "eccentric", .Flag = "--eccentric", .Type = T::Flag, .FrontEnds = kEveryFrontEnd, .Default = "false",
         .BatchDefault = nullptr, .Help = "tick \"Eccentric Calendar\" (not with weekly periods)",
         .Doc = "count October to December with the following year (not with weekly periods).",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Eccentric = v.Flag; }},
        {.Name = "keep_zeros", .Flag = "--keep-zeros", .Type = T::Flag, .FrontEnds = kEveryFrontEnd,
         .Default = "false", .BatchDefault = nullptr,
         .Help = "count readings of exactly 0 (ties of net scores and leads) as readings, not as no reading",
         .Doc = "count readings of exactly 0, and periods whose case-weighted mean is exactly 0, as readings "
                "(ties of net scores and leads) instead of as no reading.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.KeepZeros = v.Flag; }},
        {.Name = "query", .Flag = "--query", .Type = T::Text, .FrontEnds = kEveryFrontEnd, .Default = nullptr,
         .BatchDefault = nullptr, .Help = "case selection (every kind but ascii)",
         .Doc = "a case selection such as `\"topic=1 and subtopic<3\"` over the numeric columns (of a data frame: "
                "any but the date column).",
         .Answers = PromptKind::QueryCondition,
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Query = v.Text; }},
        {.Name = "name", .Flag = nullptr, .Type = T::Text, .FrontEnds = kBindingOption, .Default = nullptr,
         .BatchDefault = nullptr, .Doc = "the data frame's column of the item names."},
        {.Name = "date", .Flag = nullptr, .Type = T::Text, .FrontEnds = kBindingOption, .Default = nullptr,
         .BatchDefault = nullptr, .Doc = "the data frame's column of the dates."},
        {.Name = "value", .Flag = nullptr, .Type = T::Text, .FrontEnds = kBindingOption, .Default = nullptr,
         .BatchDefault = nullptr, .Doc = "the data frame's column of the values."},
        {.Name = "cases", .Flag = nullptr, .Type = T::Text, .FrontEnds = kBindingOption, .Default = nullptr,
         .BatchDefault = nullptr, .Doc = "the data frame's column of the numbers of cases."},
        {.Name = "columns", .Flag = "--column", .Type = T::ColumnAnswers, .FrontEnds = kEveryFrontEnd,
         .Default = nullptr, .BatchDefault = nullptr,
         .Help = "answer to a missing-column prompt: FIELD=NUMBER, FIELD one of VARIABLE, DATE, VALUE, N",
         .Doc = "for a file, the answers to its column prompts by field (VARIABLE, DATE, VALUE, N), as `N = 4`.",
         .Answers = PromptKind::MissingColumn, .Apply = ApplyColumns},
        {.Name = "quiet", .Flag = "--quiet", .Type = T::Flag, .FrontEnds = kBatchOption, .Default = "false",
         .BatchDefault = nullptr, .Help = "no progress lines on standard error (notes are still shown)"},
        {.Name = "output", .Flag = nullptr, .Type = T::Text, .FrontEnds = kBindingOption, .Default = nullptr,
         .BatchDefault = nullptr,
         .Doc = "`\"dir/root\"` writes `dir/root.log` and `dir/root.Prn`; by default nothing is written.",
         .Answers = PromptKind::OutputRoot, .Apply = ApplyOutput},
        {.Name = "band", .Flag = "--band", .Type = T::Whole, .FrontEnds = kEveryFrontEnd, .Default = "0",
         .BatchDefault = nullptr, .Least = 0, .Most = kLargestCount, .What = "The number of band replicates",
         .LeastMeans = "no band", .Help = "a band per period from B replicates that resample the items (0: none)",
         .Doc = "replicates of the band, the 5th to 95th percentile of their estimates per period, moved so that "
                "their median is the estimate (0: no band).",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.BandReplicates = static_cast<int>(v.Whole); },
         .WindowDefault = "200", .WindowLeast = 2, .WindowMost = 100000},
        {.Name = "seed", .Flag = "--seed", .Type = T::Seed, .FrontEnds = kEveryFrontEnd, .Default = "1",
         .BatchDefault = nullptr, .What = "The band's seed", .Help = "the band's random seed (default 1)",
         .Doc = "the band's random seed, a whole number from 0 to 2^64 - 1 (in R, seeds above 2^53 as text).",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.BandSeed = v.Seed; }},
        {.Name = "threads", .Flag = "--threads", .Type = T::Whole, .FrontEnds = kEveryFrontEnd, .Default = "0",
         .BatchDefault = nullptr, .Least = 0, .Most = kLargestCount, .What = "The number of threads",
         .LeastMeans = "all cores", .Help = "threads for the band (default: all cores)",
         .Doc = "threads for the band (0: all cores); the band is the same for any number.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.Threads = static_cast<int>(v.Whole); }},
        {.Name = "band_construction", .Flag = "--band-construction", .Type = T::Choice, .FrontEnds = kEveryFrontEnd,
         .Default = nullptr, .BatchDefault = nullptr,
         .Help = "centred|resampled: the band's construction (default centred; resampled is the earlier band, "
                 "for comparisons)",
         .Doc = "the band's construction: `\"centred\"` (the default: items drawn again, each reading moved by its "
                "poll's sampling error, the smoothing drawn on or off, the band centred on the estimate) or "
                "`\"resampled\"` (the earlier band: items drawn again alone), for comparisons.",
         .Apply = [](AnalysisOptions& o, const OptionValue& v) { o.BandKind = ParseBandConstruction(v.Text); },
         .Choices = BandConstructionChoices},
        {.Name = "csv", .Flag = "--csv", .Type = T::Flag, .FrontEnds = kBatchOption, .Default = "false",
         .BatchDefault = nullptr, .Help = "also write the series as ROOT.series.csv beside the report"},
        {.Name = "json", .Flag = "--json", .Type = T::Flag, .FrontEnds = kBatchOption, .Default = "false",
         .BatchDefault = nullptr,
         .Help = "also write the settings, iterations, items, series and notes as ROOT.json"},
        {.Name = "plot", .Flag = "--plot", .Type = T::Text, .FrontEnds = kBatchOption, .Default = nullptr,
         .BatchDefault = nullptr, .Help = "also write the results chart as SVG to FILE.svg"},
    };
    return rows;
}

// Marked noreturn because OptionsFromTexts goes on after it to use a value that is absent in the
// refused case.
[[noreturn]] void Refuse(const std::string& text) { RaiseUsage(kProgramName, text); }

// Reads decimal digits into the full unsigned 64-bit range, which the signed number of a Whole row
// could not hold. Gives nullopt for an empty text, a sign, a space or a number above 2^64 - 1.
std::optional<std::uint64_t> SeedOf(const std::string& text) {
    // The largest seed, 18446744073709551615, has 20 digits, so a longer text is refused, leading
    // zeros included. Once this test passes, each character is a digit and the subtraction of '0'
    // below gives 0 to 9.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as unsigned arithmetic would wrap round unnoticed. With
        // 1844674407370955161 read so far, a last digit 5 gives the same number as limit and
        // passes; a 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::span<const OptionRow> OptionRows() { return Rows(); }

std::vector<const OptionRow*> BindingOptionRows() {
    std::vector<const OptionRow*> rows;
    // Two passes over the table, each keeping its order: aggregation and dimensions come first,
    // then kind, sheet, years and so on. Marking a row Positional or moving it therefore changes
    // the order of the bindings' arguments.
    for (bool positional : {true, false})
        for (const OptionRow& row : Rows())
            if (Offers(row, FrontEnd::Binding) && row.Positional == positional) rows.push_back(&row);
    return rows;
}

// Compares the keyword exactly, letter case included, and finds rows of both front ends. A caller
// that serves one front end must also ask Offers, as OptionsFromTexts does.
const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& row : Rows())
        if (name == row.Name) return &row;
    return nullptr;
}

bool Offers(const OptionRow& row, FrontEnd end) {
    // FrontEnds is a set of bits, so kEveryFrontEnd (3) passes the test for 1 as well as for 2.
    return (row.FrontEnds & (end == FrontEnd::Batch ? kBatchOption : kBindingOption)) != 0;
}

// The front end is part of the search because one prompt can have a row for each: OutputRoot is
// answered by "root" in serix-batch and by "output" in the bindings. Within a front end the first
// matching row wins, and a row without Answers matches no kind.
const OptionRow* OptionAnswering(PromptKind kind, FrontEnd end) {
    for (const OptionRow& row : Rows())
        if (row.Answers == kind && Offers(row, end)) return &row;
    return nullptr;
}

const char* DefaultFor(const OptionRow& row, FrontEnd end) {
    // For aggregation this gives "annual" to serix-batch and "monthly" to the bindings. A null
    // BatchDefault falls back to Default, so a row cannot say that serix-batch alone has no
    // default.
    return end == FrontEnd::Batch && row.BatchDefault ? row.BatchDefault : row.Default;
}

std::optional<std::string> RangeProblem(const OptionRow& row, std::int64_t value) {
    if (value >= row.Least && value <= row.Most) return std::nullopt;
    // LeastMeans and What are read without a null test, so a row that has none must leave them as
    // empty texts.
    const std::string least = IntText(row.Least) + (*row.LeastMeans ? std::string(" (") + row.LeastMeans + ")" : "");
    std::string range;
    // A range of two numbers names both, whichever side the value missed: dimensions 3 gives "The
    // number of dimensions to extract is 1 or 2, not 3." Other ranges name only the end that was
    // passed, so band 3000000000 gives "at most 2147483647".
    if (row.Most == row.Least + 1)
        range = least + " or " + IntText(row.Most);
    else if (value < row.Least)
        range = least + " or more";
    else
        range = "at most " + IntText(row.Most);
    return std::string(row.What) + " is " + range + ", not " + IntText(value) + ".";
}

// Uses the window's own range, not Least and Most: for band it takes 2 to 100000, so 0 is refused
// here although ReadOptionText accepts it as no band. Call it only for rows with a WindowDefault;
// the others have the range 0 to 0.
std::optional<std::int64_t> WindowWholeAnswer(const OptionRow& row, const std::string& text) {
    const std::optional<std::int64_t> n = ParseWholeNumber(text);
    if (!n || *n < row.WindowLeast || *n > row.WindowMost) return std::nullopt;
    return n;
}

// Returns either a Value or a Problem, and leaves raising to the caller. Only the member of
// OptionValue that belongs to the row's type is filled; the rest keep their defaults, so Apply
// must read the matching one.
ReadOption ReadOptionText(const OptionRow& row, const std::vector<std::string>& texts) {
    ReadOption read;
    OptionValue v;
    // An option given several times takes its last text; only ColumnAnswers uses them all. An
    // empty list reads as an empty text.
    const std::string text = texts.empty() ? std::string() : texts.back();
    switch (row.Type) {
        case OptionType::Text:
        case OptionType::TextOrWhole:
        // An unknown choice therefore passes here without a Problem and raises later, from the
        // row's Apply.
        case OptionType::Choice:  // the row's own parser names the choices when the text is none of them
            v.Text = text;
            break;
        case OptionType::Whole: {
            const std::optional<std::int64_t> whole = ParseWholeNumber(text);
            // The second test also refuses a number with spaces around it, whatever
            // ParseWholeNumber allows.
            if (!whole || text != TrimSpaces(text)) {
                read.Problem = std::string(row.Name) + " takes a whole number, not \"" + text + "\".";
                return read;
            }
            // The range check has to come before Apply, which casts the number to int. Rows
            // without a natural upper end use kLargestCount as Most, so that the cast cannot lose
            // digits.
            if (const std::optional<std::string> p = RangeProblem(row, *whole)) {
                read.Problem = *p;
                return read;
            }
            v.Whole = *whole;
            break;
        }
        case OptionType::Seed: {
            const std::optional<std::uint64_t> seed = SeedOf(text);
            if (!seed) {
                read.Problem = std::string(row.What) + " is a whole number from 0 to 2^64 - 1, not " + text + ".";
                return read;
            }
            v.Seed = *seed;
            break;
        }
        case OptionType::Flag:
            // Only these two spellings count, so a front end must turn its own form, such as R's
            // TRUE, into "true" first. For smoothing "true" means on, even though its serix-batch
            // flag says off.
            if (text != "true" && text != "false") {
                read.Problem = std::string(row.Name) + " is true or false, not \"" + text + "\".";
                return read;
            }
            v.Flag = text == "true";
            break;
        case OptionType::DateEntry:
            // Cuts at each "-" without checking the fields: "1990-3" gives "1990" and "3", and
            // "2016-W07" gives "2016" and "W07".
            v.Parts = SplitDateEntry(text);
            break;
        case OptionType::ColumnAnswers:
            // The answers stay whole here; ApplyColumns divides them at the "=".
            v.Parts = texts;
            break;
    }
    // Set only once the type's checks have passed, so callers can tell success by Value alone.
    read.Value = v;
    return read;
}

AnalysisOptions OptionsFromTexts(const OptionTexts& texts, FrontEnd end) {
    // The keywords need a pass of their own: the loop below goes by rows and would silently pass
    // over a misspelt one. An option of the other front end counts as unknown too, such as
    // "output" in serix-batch. This also means that no value is read before all keywords are
    // accepted.
    for (const auto& [name, values] : texts) {
        const OptionRow* row = FindOption(name);
        if (!row || !Offers(*row, end)) Refuse("Unknown option \"" + name + "\".");
    }
    AnalysisOptions o;
    for (const OptionRow& row : Rows()) {
        // Rows without Apply, such as "name" or "csv", are passed over unread. Their values are
        // not checked here, so the front end that uses them has to do so.
        if (!row.Apply || !Offers(row, end)) continue;
        const auto given = texts.find(row.Name);
        std::vector<std::string> values;
        if (given != texts.end()) {
            // Given texts replace the default entirely, even when the list is empty.
            values = given->second;
        } else if (const char* def = DefaultFor(row, end)) {
            // A default takes the same path as a given text, so it must be written as its type
            // reads it: "true" for a flag, digits for a number.
            values = {def};
        } else {
            // Neither given nor defaulted: Apply is not called, and the option keeps its initial
            // value in AnalysisOptions.
            continue;
        }
        const ReadOption read = ReadOptionText(row, values);
        // Stops at the first bad value in table order, not in the order of the map. With both
        // "dimensions" and "band" out of range, the message is about dimensions.
        if (!read.Value) Refuse(read.Problem);
        // Apply can still raise on its own, for an unknown choice or an output path that names no
        // root.
        row.Apply(o, *read.Value);
    }
    return o;
}

}  // namespace serix
