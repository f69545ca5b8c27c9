#include "batch/batch_options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "api/option_names.h"
#include "batch/command_line_exit.h"

#ifndef SERIX_VERSION
#define SERIX_VERSION "unknown"
#endif

namespace serix {

namespace {

// Digits alone, from least to most. CLI11's own number checks name the range of a double, and its
// conversion takes "-1" and any number past 64 bits for the largest unsigned one.
CLI::Validator WholeNumberFrom(std::uint64_t least, std::uint64_t most) {
    const std::string range = "must be a whole number from " + std::to_string(least) + " to " + std::to_string(most);
    return CLI::Validator(
        [least, most, range](std::string& text) -> std::string {
            bool fits = !text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == std::string::npos;
            if (fits) {
                errno = 0;
                const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
                fits = errno != ERANGE && value >= least && value <= most;
            }
            return fits ? std::string() : range + ": \"" + text + "\"";
        },
        "", "");
}

constexpr std::uint64_t kLargestCount = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

}  // namespace

ParsedCommandLine ParseBatchCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    BatchOptions o;
    std::string kind, aggregation = "annual", begin, end, years, smoother;
    bool noSmoothing = false;

    CLI::App app{"Estimates the latent series shared by survey items and writes the report (.log) and the "
                 "series file (.Prn) beside the input file, or where --root names.",
                 "serix-batch"};
    app.set_version_flag("--version", std::string("serix-batch ") + SERIX_VERSION);
    app.add_option("INPUT", o.input,
                   "input file: Stata .dta, worksheet .wk1, ASCII text, CSV with a header row, Excel .xlsx, "
                   "OpenDocument .ods, SPSS .sav/.zsav/.por or SAS .sas7bdat")
        ->required();
    std::vector<std::string> kindNames;
    for (const NamedFileKind& k : kFileKinds) kindNames.push_back(k.name);
    app.add_option("--kind", kind,
                   "file type: stata|worksheet|ascii|csv|xlsx|ods|sav|zsav|por|sas7bdat (default: by the file "
                   "name's ending; .csv and unknown endings ascii)")
        ->check(CLI::IsMember(kindNames));
    app.add_option("--sheet", o.sheet, "the sheet of an .xlsx or .ods workbook, by name (default: the first)");
    app.add_option("--root", o.root, "output file name root (default: the file name before its first \".\")");
    app.add_option("--aggregation", aggregation, "daily|monthly|quarterly|annual|years (default annual)")
        ->check(CLI::IsMember({"daily", "monthly", "quarterly", "annual", "years"}));
    app.add_option("--years", years, "years per period, with --aggregation years");
    app.add_option("--begin", begin, "the panel's beginning year, period (month or quarter), day: Y[-P[-D]]");
    app.add_option("--end", end, "the same for the end; fields not given keep the panel's defaults");
    app.add_option("--dimensions", o.dimensions, "1|2 (default 1)")->check(CLI::IsMember({1, 2}));
    app.add_flag("--no-smoothing", noSmoothing, "untick \"Smoothing on Raw Data Series\"");
    app.add_option("--smoother", smoother,
                   "exponential|state-space|none: what smooths each pass (default exponential, the check box "
                   "\"Smoothing on Raw Data Series\"; --no-smoothing means none)")
        ->check(CLI::IsMember({"exponential", "state-space", "none"}));
    app.add_flag("--eccentric", o.eccentric, "tick \"Eccentric Calendar\"");
    app.add_option("--query", o.query, "case selection (every kind but ascii)");
    app.add_option("--column", o.columns, "answer to a missing-column prompt: FIELD=NUMBER, FIELD one of "
                                          "VARIABLE, DATE, VALUE, N");
    app.add_flag("--quiet", o.quiet, "no progress lines on standard error (notes are still shown)");
    app.add_option("--band", o.band, "a band per period from B replicates that resample the items (0: none)")
        ->check(WholeNumberFrom(0, kLargestCount));
    auto* seed = app.add_option("--seed", o.seed, "the band's random seed (default 1)")
                     ->check(WholeNumberFrom(0, std::numeric_limits<std::uint64_t>::max()));
    auto* threads = app.add_option("--threads", o.threads, "threads for the band (default: all cores)")
                        ->check(WholeNumberFrom(1, kLargestCount));
    app.add_flag("--csv", o.csv, "also write the series as ROOT.series.csv beside the report");
    app.add_flag("--json", o.json, "also write the settings, iterations, items, series and notes as ROOT.json");
    app.add_option("--plot", o.plot, "also write the results chart as SVG to FILE.svg");

    if (const std::optional<CommandLineExit> exit = ParseOrExit(app, argc, argv)) {
        result.exitCode = exit->exitCode;
        result.output = exit->output;
        result.error = exit->error;
        return result;
    }

    auto usage = [&](const std::string& text) {
        result.exitCode = 2;
        result.error = "serix-batch: " + text + "\nRun with --help for more information.\n";
        return result;
    };

    o.aggregation = ParseAggregation(aggregation);  // CLI11 has checked the name
    o.smoothing = !noSmoothing;
    if (!smoother.empty()) o.smoother = ParseSmoother(smoother);  // CLI11 has checked the name
    if (const std::optional<std::string> conflict = SmootherConflict(o.smoother, o.smoothing, "--no-smoothing", "--smoother"))
        return usage(*conflict);
    o.fileKind = kind.empty() ? FileKindFromName(o.input) : ParseFileKind(kind);

    if (!years.empty()) {
        if (o.aggregation != Aggregation::MultiYear) return usage("--years goes with --aggregation years");
        o.years = years;
    } else if (o.aggregation == Aggregation::MultiYear) {
        return usage("--aggregation years needs --years N");
    }
    if (!begin.empty()) o.begin = SplitDateEntry(begin);
    if (!end.empty()) o.end = SplitDateEntry(end);
    const std::size_t shown = DateFieldsShown(o.aggregation);
    if (o.begin.size() > shown || o.end.size() > shown) {
        const char* form = shown == 3 ? "Y[-M[-D]]" : shown == 2 ? "Y[-P]" : "Y";
        return usage(std::string("--begin and --end take ") + form + " with --aggregation " + aggregation);
    }
    if ((o.query || !o.columns.empty()) && o.fileKind == kFileAscii)
        return usage("--query and --column apply to input with named columns (every kind but ascii)");
    if (o.sheet && o.fileKind != kFileXlsx && o.fileKind != kFileOds)
        return usage("--sheet applies to .xlsx and .ods workbooks only");
    for (const std::string& c : o.columns) {
        const auto eq = c.find('=');
        const std::string field = eq == std::string::npos ? "" : c.substr(0, eq);
        if (field != "VARIABLE" && field != "DATE" && field != "VALUE" && field != "N")
            return usage("--column takes FIELD=NUMBER with FIELD one of VARIABLE, DATE, VALUE, N: " + c);
    }
    if ((seed->count() > 0 || threads->count() > 0) && o.band == 0)
        return usage("--seed and --threads go with --band B");
    if (o.plot && o.plot->empty()) return usage("--plot needs a file name");
    result.options = o;
    return result;
}

}  // namespace serix
