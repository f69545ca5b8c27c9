// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/check_options.h"

#include "api/option_names.h"
#include "api/option_table.h"
#include "input/file_kinds.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Too many fields are a problem, too few are not: where the aggregation shows two, one or two
// entries pass and three are refused.
std::optional<std::string> DateFieldsProblem(const std::vector<std::string>& fields, const char* which,
                                             Aggregation a) {
    const std::size_t shown = DateFieldsTaken(a);
    if (fields.size() <= shown) return std::nullopt;
    // Schemes that take dates are tested first, because the number of fields alone would word
    // their form wrongly.
    const char* form = SchemeOf(a).takesDates ? "a year and week or a date"
                       : shown == 3           ? "year, month and day"
                       : shown == 2           ? "year and period"
                                              : "the year";
    return std::string("The ") + which + " of the range takes " + form + " with the " + AggregationName(a) +
           " aggregation, not " + IntText(static_cast<long long>(fields.size())) + " fields.";
}

// The name must be a row of the option table, as the pointer from FindOption is dereferenced
// without a test.
std::optional<std::string> OutOfRange(const char* name, int value) { return RangeProblem(*FindOption(name), value); }

}  // namespace

// Returns the first problem found, so a caller with several sees them one at a time. Analyze
// raises the text as a usage failure before it sets up any state.
std::optional<std::string> CheckAnalysisOptions(const AnalysisOptions& o, int fileKind) {
    // Records that are present count as input even when the list is empty.
    if (!o.Records && o.InputPath.empty()) return "No input: give a file to read or records.";
    if (auto p = OutOfRange("dimensions", o.Dimensions)) return p;
    if (o.Years && o.AggregationChoice != Aggregation::MultiYear)
        return std::string("A number of years goes with the aggregation by years, not with the ") +
               AggregationName(o.AggregationChoice) + " aggregation.";
    if (o.Eccentric && !SchemeOf(o.AggregationChoice).eccentricApplies)
        return std::string("The eccentric calendar moves dates of months and quarters; it does not apply to the ") +
               AggregationName(o.AggregationChoice) + " aggregation.";
    if (auto p = DateFieldsProblem(o.Begin, "beginning", o.AggregationChoice)) return p;
    if (auto p = DateFieldsProblem(o.End, "end", o.AggregationChoice)) return p;
    // The row may be null. A query is then let through, while a sheet is refused, since only a row
    // can say that the kind has sheets.
    const FileKindRow* row = KindRow(fileKind);
    if (o.Query && row != nullptr && !row->namedColumns)
        return "The case selection applies to files with named columns (every kind but ASCII) and records given "
               "in memory; " + o.InputPath + " is read as an ASCII file.";
    if (o.Sheet && (row == nullptr || !row->sheets))
        return "A sheet is chosen in an .xlsx or .ods workbook only; " + o.InputPath + " is read as another kind.";
    // The comparison is exact, so "date" in small letters is refused instead of being passed over
    // later, when the prompt looks for "DATE".
    for (const auto& [field, answer] : o.Columns)
        if (field != "VARIABLE" && field != "DATE" && field != "VALUE" && field != "N")
            return "A column answer is for the field VARIABLE, DATE, VALUE or N, not \"" + field + "\".";
    // The conflict text comes without its full stop, which is added here.
    if (auto p = SmootherConflict(o.Smoother, o.Smoothing, "Smoothing off", "smoother")) return *p + ".";
    if (auto p = OutOfRange("band", o.BandReplicates)) return p;
    if (auto p = OutOfRange("threads", o.Threads)) return p;
    return std::nullopt;
}

}  // namespace serix
