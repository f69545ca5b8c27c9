#include "api/binding_call.h"

#include "api/option_names.h"
#include "input/input_path.h"
#include "platform/failure.h"

namespace serix {

namespace {

AnalysisOptions OptionsOf(const BindingArguments& a) {
    AnalysisOptions o;
    if (a.Frame) {
        o.InputPath = a.Source;
        o.Records = FrameRecords(*a.Frame);
        o.QueryColumnNames = a.Frame->QueryNames;
    } else {
        o.InputPath = a.Path.value_or("");
        if (a.Kind) o.FileKind = ParseFileKind(*a.Kind);
    }
    o.AggregationChoice = ParseAggregation(a.Aggregation);
    o.Years = a.Years;
    if (a.Begin) o.Begin = SplitDateEntry(*a.Begin);
    if (a.End) o.End = SplitDateEntry(*a.End);
    o.Dimensions = a.Dimensions;
    o.Smoothing = a.Smoothing;
    o.Eccentric = a.Eccentric;
    o.Query = a.Query;
    o.Columns = a.Columns;
    o.Sheet = a.Sheet;
    o.WriteFiles = a.OutputDir.has_value();
    o.OutputDir = a.OutputDir;
    o.Root = a.Root;
    o.BandReplicates = a.Band;
    o.BandSeed = a.Seed;
    o.Threads = a.Threads;
    return o;
}

}  // namespace

BindingOutcome RunForBinding(const BindingArguments& args, std::function<bool()> cancelRequested) {
    BindingOutcome out;
    try {
        AnalysisOptions o = OptionsOf(args);
        o.CancelRequested = std::move(cancelRequested);
        AnalysisResult r = Analyze(o);
        if (!r.Finished) RaiseCheck(kProgramName, "the run ended without finishing its report");
        out.Result = std::move(r);
    } catch (const Failure& f) {
        out.ErrorTitle = f.Title();
        out.ErrorText = f.Text();
    } catch (const UnansweredPrompt& u) {
        out.ErrorTitle = kProgramName;
        out.ErrorText = UnansweredMessage(u);
    } catch (const Cancelled&) {
        out.ErrorTitle = kProgramName;
        out.ErrorText = "the run was cancelled";
        out.Cancelled = true;
    }
    return out;
}

}  // namespace serix
