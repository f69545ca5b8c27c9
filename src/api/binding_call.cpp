// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/binding_call.h"

#include <chrono>

#include <memory>

#include "api/option_names.h"
#include "platform/failure.h"

namespace serix {

namespace {

AnalysisOptions OptionsOf(const BindingArguments& a) {
    AnalysisOptions o = OptionsFromTexts(a.Options, FrontEnd::Binding);
    o.WriteFiles = a.Options.contains("output");  // the bindings write files only where asked to
    o.BandPart = a.BandPart;
    o.BandGiven = a.BandGiven;
    // A script's condition that cannot be applied must end the call, as serix-batch ends, not
    // become a result over every record.
    o.StrictQuery = true;
    if (a.Frame) {
        // A data frame has no file kind and asks no column prompt: these would be dropped unread.
        auto given = [&a](const char* name) {
            const auto at = a.Options.find(name);
            return at != a.Options.end() && !at->second.empty();
        };
        if (given("kind"))
            RaiseCheck(kProgramName, "kind is for a file; a data frame is read as the records it holds, whatever "
                                     "kind is given.");
        if (given("columns"))
            RaiseCheck(kProgramName, "columns answers a file's column prompts; a data frame's columns are chosen by "
                                     "name, date, value and cases.");
        o.InputPath = a.Source;
        o.Records = FrameRecords(*a.Frame);
        o.QueryColumnNames = a.Frame->QueryNames;
    } else {
        o.InputPath = a.Path.value_or("");
    }
    return o;
}

// The check, asked at the first point and then no more often than every tenth of a second.
std::function<bool()> Throttled(std::function<bool()> check) {
    // An empty check must stay empty: Analyze tests for one before calling it, and a wrapper would
    // hide that.
    if (!check) return check;
    // Held by pointer so that copies of the returned function share one interval.
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [check = std::move(check), last] {
        const auto now = std::chrono::steady_clock::now();
        if (now - *last < std::chrono::milliseconds(100)) return false;
        *last = now;
        return check();
    };
}

}  // namespace

BindingOutcome RunForBinding(const BindingArguments& args, std::function<bool()> cancelRequested) {
    BindingOutcome out;
    try {
        AnalysisOptions o = OptionsOf(args);
        o.CancelRequested = Throttled(std::move(cancelRequested));
        AnalysisResult r = Analyze(o);
        if (!r.Finished) RaiseCheck(kProgramName, "the run ended without finishing its report");
        out.Result = std::move(r);
    } catch (const Failure& f) {
        out.ErrorTitle = f.Title();
        out.ErrorText = f.Text();
        out.ErrorKind = f.Kind();
    } catch (const UnansweredPrompt& u) {
        out.ErrorTitle = kProgramName;
        out.ErrorText = UnansweredMessage(u);
        out.ErrorKind = FailureKind::Usage;  // an argument would have answered it
    } catch (const Cancelled&) {
        out.ErrorTitle = kProgramName;
        out.ErrorText = "the run was cancelled";
        out.ErrorKind = FailureKind::Cancelled;
        out.Cancelled = true;
    }
    return out;
}

}  // namespace serix
