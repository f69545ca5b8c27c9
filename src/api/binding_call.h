// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one call under the Python and R bindings: their arguments as plain values in, the result or
// the failure's message out. Everything but the conversion of the languages' own objects happens
// here, so that both languages check, choose and report alike.
#include <functional>
#include <optional>
#include <string>

#include "api/analysis.h"
#include "platform/failure.h"
#include "api/frame_records.h"
#include "api/option_table.h"

namespace serix {

struct BindingArguments {
    std::optional<std::string> Path;    // a file to read, or
    std::optional<FrameColumns> Frame;  // a data frame's columns
    std::string Source = "data frame";  // the name the report gives a data frame
    // Every other argument by its keyword, as text (OptionTexts in option_table.h); those not
    // given take the bindings' defaults.
    OptionTexts Options;
    // A band formed in parts: AnalysisOptions::BandPart and BandGiven.
    std::optional<std::pair<int, int>> BandPart;
    std::optional<std::vector<ReplicateSeries>> BandGiven;
};

struct BindingOutcome {
    std::optional<AnalysisResult> Result;
    std::string ErrorTitle, ErrorText;  // when there is no result
    FailureKind ErrorKind = FailureKind::Check;
    bool Cancelled = false;             // ended by the cancel check
};

// Converts the arguments to AnalysisOptions and runs Analyze. A Failure, a prompt the arguments do
// not answer (naming the argument that does) and a cancel request come back as the outcome's
// message; other exceptions pass through. `cancelRequested` (may be empty) is asked where the window
// would let Cancel be pressed, at most ten times a second: the languages' interrupt checks take
// their interpreter's lock.
BindingOutcome RunForBinding(const BindingArguments& args, std::function<bool()> cancelRequested);

}  // namespace serix
