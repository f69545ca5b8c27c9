// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <limits>

#include "api/option_names.h"
#include "api/option_table.h"
#include "platform/command_line_exit.h"

#ifndef SERIX_VERSION
// Turns the arguments of serix-batch into the options of a run, or into an exit code with its
// text. The option table's rows for the batch front end become CLI11 flags that write into
// FlagSlots, and after parsing only the flags that were given are read back as texts by row name.
// Rules between flags are checked on those texts, except the smoother's, which needs the finished
// options. The slots must outlive both the parsing and the reading, since CLI11 and the read
// functions refer to them.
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
            // The largest 64-bit number has 20 digits, so longer texts are refused at once.
            // Allowing digits alone keeps out the signs and leading spaces that strtoull would
            // accept.
            bool fits = !text.empty() && text.size() <= 20 && text.find_first_not_of("0123456789") == std::string::npos;
            if (fits) {
                // strtoull sets errno on overflow but does not reset it on success, so an old
                // ERANGE would refuse a good number.
                errno = 0;
                const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
                fits = errno != ERANGE && value >= least && value <= most;
            }
            // CLI11 takes an empty string as a pass and any other as the error message.
            return fits ? std::string() : range + ": \"" + text + "\"";
        },
        "", "");
}

// Where CLI11 leaves each flag's value, one slot per row of the option table.
struct FlagSlots {
    // Deques, because emplace_back leaves the references to earlier elements valid; a vector could
    // move them as it grows, and a vector of bool has no bool& to hand out.
    std::deque<std::string> texts;
    std::deque<std::vector<std::string>> lists;
    std::deque<int> wholes;
    std::deque<std::uint64_t> seeds;
    std::deque<bool> flags;
};

// Adds the row's flag to the command line; `read` then gives its texts for the option table.
// `choices`: a Choice row's names.
CLI::Option* AddFlag(CLI::App& app, const OptionRow& row, const std::vector<std::string>& choices, FlagSlots& slots,
                     std::function<std::vector<std::string>()>& read) {
    switch (row.Type) {
        case OptionType::Flag: {
            bool& set = slots.flags.emplace_back(false);
            // Giving the flag makes `set` true, which reads as "true" for a plain row and as
            // "false" for a row with FlagSaysOff.
            read = [&set, off = row.FlagSaysOff] { return std::vector<std::string>{set != off ? "true" : "false"}; };
            return app.add_flag(row.Flag, set, row.Help);
        }
        case OptionType::Whole: {
            int& value = slots.wholes.emplace_back(0);
            read = [&value] { return std::vector<std::string>{std::to_string(value)}; };
            CLI::Option* option = app.add_option(row.Flag, value, row.Help);
            // Up to ten values are checked as a list of members: 1 to 10 differs by 9 and is
            // listed, 0 to 10 goes to the range check.
            if (row.Most - row.Least < 10) {
                std::vector<int> members;
                for (std::int64_t v = row.Least; v <= row.Most; ++v) members.push_back(static_cast<int>(v));
                return option->check(CLI::IsMember(members));
            }
            // The casts need limits of 0 or more; a negative one would turn into a huge unsigned
            // number.
            return option->check(WholeNumberFrom(static_cast<std::uint64_t>(row.Least),
                                                 static_cast<std::uint64_t>(row.Most)));
        }
        case OptionType::Seed: {
            std::uint64_t& value = slots.seeds.emplace_back(0);
            read = [&value] { return std::vector<std::string>{std::to_string(value)}; };
            return app.add_option(row.Flag, value, row.Help)
                ->check(WholeNumberFrom(0, std::numeric_limits<std::uint64_t>::max()));
        }
        case OptionType::ColumnAnswers: {
            std::vector<std::string>& list = slots.lists.emplace_back();
            read = [&list] { return list; };
            return app.add_option(row.Flag, list, row.Help);
        }
        default: {
            std::string& text = slots.texts.emplace_back();
            read = [&text] { return std::vector<std::string>{text}; };
            CLI::Option* option = app.add_option(row.Flag, text, row.Help);
            // The row only says that its names are restricted; the names themselves come from
            // `choices`, which for the kind row are those of the caller's table.
            if (row.Choices) option->check(CLI::IsMember(choices));
            return option;
        }
    }
}

bool Given(const OptionTexts& texts, const char* name) { return texts.contains(name); }

// Ask Given first, as at() throws for a flag that is not in the texts.
const std::string& TextOf(const OptionTexts& texts, const char* name) { return texts.at(name).back(); }

}  // namespace

ParsedCommandLine ParseBatchCommandLine(int argc, const char* const* argv, const FileKindTable& kinds) {
    ParsedCommandLine result;
    std::string input;

    CLI::App app{"Estimates the latent series shared by survey items and writes the report (.log) and the "
                 "series file (.Prn) beside the input file, or where --root names.",
                 "serix-batch"};
    app.set_version_flag("--version", std::string("serix-batch ") + SERIX_VERSION);
    app.add_option("INPUT", input, "input file: " + KindHelpList(kinds))->required();
    FlagSlots slots;
    std::vector<std::pair<const OptionRow*, std::pair<CLI::Option*, std::function<std::vector<std::string>()>>>>
        flags;
    for (const OptionRow& row : OptionRows()) {
        if (!Offers(row, FrontEnd::Batch)) continue;
        std::function<std::vector<std::string>()> read;
        // The kinds are those of the table serix-batch is given.
        const bool kind = std::string_view(row.Name) == "kind";
        const std::vector<std::string> choices =
            kind ? KindNameList(kinds) : row.Choices ? row.Choices() : std::vector<std::string>();
        CLI::Option* option = AddFlag(app, row, choices, slots, read);
        flags.push_back({&row, {option, std::move(read)}});
    }

    // A value here means that parsing ended the program's work, so the result goes back with no
    // options set.
    if (const std::optional<CommandLineExit> exit = ParseOrExit(app, argc, argv)) {
        result.exitCode = exit->exitCode;
        result.output = exit->output;
        result.error = exit->error;
        return result;
    }

    // Fills the shared result and returns a copy of it, so that each check below can refuse the
    // command line in one statement.
    auto usage = [&](const std::string& text) {
        result.exitCode = 2;
        result.error = "serix-batch: " + text + "\nRun with --help for more information.\n";
        return result;
    };

    OptionTexts texts;
    // The count tells a given flag from an untouched slot. Without it, the 0, false or empty text
    // that a slot starts with would go in as if the user had typed it, in place of the option's
    // default.
    for (const auto& [row, option] : flags)
        if (option.first->count() > 0) texts[row->Name] = option.second();

    const std::string aggregationName =
        Given(texts, "aggregation") ? TextOf(texts, "aggregation") : DefaultFor(*FindOption("aggregation"), FrontEnd::Batch);
    const Aggregation aggregation = ParseAggregation(aggregationName);  // CLI11 has checked the name
    // A given --kind wins over the kind the file name suggests.
    const int fileKind =
        Given(texts, "kind") ? ParseFileKind(TextOf(texts, "kind"), kinds) : FileKindFromName(input, kinds);
    const FileKindRow& kindRow = KindRowOf(fileKind, kinds);

    // Being given is not enough: a row with FlagSaysOff puts "false" into the texts.
    auto flag = [&](const char* name) { return Given(texts, name) && TextOf(texts, name) == "true"; };
    if (Given(texts, "years")) {
        if (aggregation != Aggregation::MultiYear) return usage("--years goes with --aggregation years");
    } else if (aggregation == Aggregation::MultiYear) {
        return usage("--aggregation years needs --years N");
    }
    const std::size_t shown = DateFieldsTaken(aggregation);
    for (const char* which : {"begin", "end"}) {
        // Fewer fields than the aggregation takes are fine and only more are refused: where two
        // are taken, a year, month and day make three and end in the usage error.
        if (!Given(texts, which) || SplitDateEntry(TextOf(texts, which)).size() <= shown) continue;
        const char* form = SchemeOf(aggregation).takesDates ? "Y, Y-Www, Y-W or Y-M-D"
                           : shown == 3                        ? "Y[-M[-D]]"
                           : shown == 2                        ? "Y[-P]"
                                                               : "Y";
        return usage(std::string("--begin and --end take ") + form + " with --aggregation " + aggregationName);
    }
    if (flag("eccentric") && !SchemeOf(aggregation).eccentricApplies)
        return usage("--eccentric does not apply to --aggregation " + aggregationName);
    if ((Given(texts, "query") || Given(texts, "columns")) && !kindRow.namedColumns)
        return usage("--query and --column apply to input with named columns (every kind but ascii)");
    if (Given(texts, "sheet") && !kindRow.sheets)
        return usage("--sheet applies to .xlsx and .ods workbooks only");
    if (Given(texts, "columns"))
        for (const std::string& c : texts.at("columns")) {
            const auto eq = c.find('=');
            // An entry without "=" gets an empty field name and so fails the test below. Only the
            // name is checked here, with case counting, not the number after it.
            const std::string field = eq == std::string::npos ? "" : c.substr(0, eq);
            if (field != "VARIABLE" && field != "DATE" && field != "VALUE" && field != "N")
                return usage("--column takes FIELD=NUMBER with FIELD one of VARIABLE, DATE, VALUE, N: " + c);
        }
    // A band of "0" counts as none, so --seed or --threads beside it is refused as well.
    const bool band = Given(texts, "band") && TextOf(texts, "band") != "0";
    if ((Given(texts, "seed") || Given(texts, "threads")) && !band) return usage("--seed and --threads go with --band B");
    if (Given(texts, "plot") && TextOf(texts, "plot").empty()) return usage("--plot needs a file name");

    BatchOptions o;
    o.quiet = flag("quiet");
    o.csv = flag("csv");
    o.json = flag("json");
    if (Given(texts, "plot")) o.plot = TextOf(texts, "plot");

    texts.erase("kind");  // read above, from the kinds given
    o.Analysis = OptionsFromTexts(texts, FrontEnd::Batch);
    // Checked on the finished options, so a smoother or smoothing setting the user left out takes
    // part with the value OptionsFromTexts gave it.
    if (const auto conflict = SmootherConflict(o.Analysis.Smoother, o.Analysis.Smoothing, "--no-smoothing", "--smoother"))
        return usage(*conflict);
    // The path and kind are set after OptionsFromTexts, because its result replaces the whole of
    // Analysis.
    o.Analysis.InputPath = input;
    o.Analysis.FileKind = fileKind;
    result.options = o;
    return result;
}

}  // namespace serix
