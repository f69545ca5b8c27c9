#pragma once
// The one call under the Python and R bindings: their arguments as plain values in, the result or
// the failure's message out. Everything but the conversion of the languages' own objects happens
// here, so that both languages check, choose and report alike.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/analysis.h"
#include "api/frame_records.h"

namespace serix {

struct BindingArguments {
    std::optional<std::string> Path;    // a file to read, or
    std::optional<FrameColumns> Frame;  // a data frame's columns
    std::string Source = "data frame";  // the name the report gives a data frame
    std::optional<std::string> Kind;    // a name of kFileKinds (option_names.h); default by the file name

    std::string Aggregation = "monthly";
    std::optional<std::string> Years;
    std::optional<std::string> Begin, End;  // "Y", "Y-P" or "Y-M-D"
    int Dimensions = 1;
    bool Smoothing = true;
    std::optional<std::string> Smoother;  // a name of option_names.h's smoothers
    bool Eccentric = false;
    std::optional<std::string> Query;
    std::vector<std::pair<std::string, std::string>> Columns;  // FIELD -> number, for a file's prompts
    std::optional<std::string> Sheet;

    std::optional<std::string> OutputDir;  // with Root: write ROOT.log and ROOT.Prn there
    std::optional<std::string> Root;

    int Band = 0;
    std::uint64_t Seed = 1;
    int Threads = 0;
    std::optional<std::string> BandConstruction;  // a name of kBandConstructionNames
};

struct BindingOutcome {
    std::optional<AnalysisResult> Result;
    std::string ErrorTitle, ErrorText;  // when there is no result
    bool Cancelled = false;             // ended by the cancel check
};

// Converts the arguments to AnalysisOptions and runs Analyze. A Failure, a prompt the arguments do
// not answer (naming the argument that does) and a cancel request come back as the outcome's
// message; other exceptions pass through. `cancelRequested` (may be empty) is asked where the window
// would let Cancel be pressed, at most ten times a second: the languages' interrupt checks take
// their interpreter's lock.
BindingOutcome RunForBinding(const BindingArguments& args, std::function<bool()> cancelRequested);

}  // namespace serix
