#include "api/check_options.h"

#include <cctype>

#include "api/option_names.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

[[noreturn]] void Refuse(const std::string& text) { RaiseCheck(kProgramName, text); }

void CheckDateFields(const std::vector<std::string>& fields, const char* which, Aggregation a) {
    const std::size_t shown = DateFieldsShown(a);
    if (fields.size() <= shown) return;
    const char* form = shown == 3 ? "year, month and day" : shown == 2 ? "year and period" : "the year";
    Refuse(std::string("The ") + which + " of the range takes " + form + " with the " + AggregationName(a) +
           " aggregation, not " + IntText(static_cast<long long>(fields.size())) + " fields.");
}

}  // namespace

void CheckAnalysisOptions(const AnalysisOptions& o, int fileKind) {
    if (!o.Records && o.InputPath.empty()) Refuse("No input: give a file to read or records.");
    if (o.Dimensions != 1 && o.Dimensions != 2)
        Refuse("The number of dimensions to extract is 1 or 2, not " + IntText(o.Dimensions) + ".");
    if (o.Years && o.AggregationChoice != Aggregation::MultiYear)
        Refuse(std::string("A number of years goes with the aggregation by years, not with the ") +
               AggregationName(o.AggregationChoice) + " aggregation.");
    CheckDateFields(o.Begin, "beginning", o.AggregationChoice);
    CheckDateFields(o.End, "end", o.AggregationChoice);
    if (o.Query && fileKind == kFileAscii)
        Refuse("The case selection applies to files with named columns (every kind but ASCII) and records given "
               "in memory; " + o.InputPath + " is read as an ASCII file.");
    if (o.Sheet && fileKind != kFileXlsx && fileKind != kFileOds)
        Refuse("A sheet is chosen in an .xlsx or .ods workbook only; " + o.InputPath + " is read as another kind.");
    for (const auto& [field, answer] : o.Columns)
        if (field != "VARIABLE" && field != "DATE" && field != "VALUE" && field != "N")
            Refuse("A column answer is for the field VARIABLE, DATE, VALUE or N, not \"" + field + "\".");
    if (const std::optional<std::string> conflict = SmootherConflict(o.Smoother, o.Smoothing, "smoothing off", "smoother"))
        Refuse(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>((*conflict)[0])))) + conflict->substr(1) + ".");
    if (o.BandReplicates < 0)
        Refuse("The number of band replicates is 0 (no band) or more, not " + IntText(o.BandReplicates) + ".");
    if (o.Threads < 0) Refuse("The number of threads is 0 (all cores) or more, not " + IntText(o.Threads) + ".");
}

}  // namespace serix
