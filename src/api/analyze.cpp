// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "api/analysis.h"
#include "api/check_options.h"
#include "api/option_names.h"
#include "api/result_band.h"
#include "api/week_entries.h"
#include "input/file_kinds.h"
#include "input/input_path.h"
#include "platform/failure.h"
#include "platform/random.h"
#include "report/incomplete_files.h"
#include "setup/startup.h"

namespace serix {

namespace {

// Answers the core's prompts from the options, by their kind; forwards progress and notes.
class LibraryDialogs : public Dialogs {
public:
    // Holds a reference to the options, not a copy, so the options must outlive this object.
    // Analyze keeps both within one call.
    explicit LibraryDialogs(const AnalysisOptions& o) : o_(o) {}

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon) override {
        if (o_.OnMessage) o_.OnMessage(title, text);
    }
    // Free-text questions that carry no prompt kind are answered with their own default, as if the
    // user had accepted it unchanged.
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string& def) override {
        return def;
    }
    // A case either returns an answer or breaks out to the throw at the end. The output root is
    // the exception: it falls back to the prompt's default, so it can never go unanswered.
    std::optional<std::string> Ask(const Prompt& p) override {
        switch (p.Kind) {
            case PromptKind::OutputRoot:
                return o_.Root ? *o_.Root : p.DefaultAnswer;
            case PromptKind::NumberOfYears:
                if (o_.Years) return *o_.Years;
                break;
            case PromptKind::MissingColumn:
                // The first entry for the field wins when Columns names the same field twice. The
                // match is exact, which is why CheckAnalysisOptions admits only the four field
                // names in capitals.
                for (const auto& [field, answer] : o_.Columns)
                    if (field == p.Field) return answer;
                break;
            case PromptKind::QueryCondition:
                if (o_.Query) return *o_.Query;
                break;
        }
        throw UnansweredPrompt{p};
    }
    // Returns true to cancel. An empty CancelRequested counts as no request, so such a run cannot
    // be cancelled from here.
    bool ProcessEvents() override { return o_.CancelRequested && o_.CancelRequested(); }
    void SetCaption(const std::string&) override {}
    void SetStatus(const std::string& text) override {
        status_ = text;
        if (o_.OnStatus) o_.OnStatus(text);
    }
    std::string Status() const override { return status_; }
    void SetCount(const std::string&) override {}
    // The window lets its events run while it draws each pass; without a chart, the end of a
    // pass is still where Cancel is seen.
    void PlotLatentPass(RunState&) override { PumpEvents(*this); }
    void ShowNote(const Note& note) override {
        if (o_.OnNote) o_.OnNote(note);
    }
    // Analyze reads this flag through Finished() after StartAnalysis returns: it decides whether a
    // band may follow and becomes AnalysisResult::Finished.
    void RunFinished() override { finished_ = true; }

    bool Finished() const { return finished_; }

private:
    const AnalysisOptions& o_;
    std::string status_;
    bool finished_ = false;
};

// A root with a directory part names where the output goes: relative to the working directory,
// or absolute; the file name part is the root.
void PlaceOutputRoot(RunState& st) {
    // Works on the root held in the settings, not on the option. With the working directory /work,
    // the root "out/run1" gives InputDir "/work/out/" and OutputRoot "run1". An absolute
    // "/data/run1" gives "/data/" and "run1".
    RunSettings& s = st.Settings;
    const std::filesystem::path root(s.OutputRoot);
    // A bare name such as "run1" leaves the output directory as it was.
    if (!root.has_parent_path()) return;
    std::filesystem::path dir = root.parent_path();
    if (dir.is_relative()) dir = std::filesystem::current_path() / dir;
    s.InputDir = dir.string() + "/";
    s.OutputRoot = root.filename().string();
}

// Copies the entries in the order year, period, day. Fewer than three entries leave the later
// panel fields untouched, and entries past the third are ignored.
void ApplyDateEntries(RunState& st, const std::vector<std::string>& fields, PanelField year, PanelField period,
                      PanelField day) {
    const PanelField order[] = {year, period, day};
    for (std::size_t i = 0; i < fields.size() && i < 3; ++i) SetPanelText(st, order[i], fields[i]);
}

// A directory as the start of a file path: with its separator.
std::string DirectoryPrefix(const std::string& dir) {
    // An empty directory stays empty, because adding a separator would turn it into the root of
    // the file system.
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
    return dir + "/";
}

}  // namespace

// Goes through the window's steps on a state of its own, collects the result, then adds the band
// if one was asked for. The order matters: each step reads settings that the earlier ones left in
// st.
AnalysisResult Analyze(const AnalysisOptions& o) {
    // Records take precedence over a file kind, and a given kind over the one the file name
    // suggests.
    const int kind = o.Records ? kFileRecords : o.FileKind != 0 ? o.FileKind : FileKindFromName(o.InputPath);
    if (const std::optional<std::string> problem = CheckAnalysisOptions(o, kind)) RaiseUsage(kProgramName, *problem);

    // One run of the program draws from a generator seeded as a fresh process's.
    std::mt19937 generator;
    // A default-constructed mt19937 starts from a fixed seed, so two calls draw the same numbers.
    // The scope object is declared after the generator and is therefore destroyed before it.
    ScopedGenerator ownGenerator(generator);

    RunState st;
    LibraryDialogs ui(o);
    st.UI = &ui;
    st.Report.WriteFiles = o.WriteFiles;
    st.Report.FurtherSuffixes = o.FurtherSuffixes;
    st.Report.FurtherPaths = o.FurtherPaths;
    // The texts are kept even when no file is written, since CollectResult takes LogText and
    // PrnText from them.
    st.Report.Log.KeepText(true);
    st.Report.Prn.KeepText(true);
    if (o.Records) {
        auto memory = std::make_shared<MemoryInput>();
        memory->Records = *o.Records;
        memory->ColumnNames = o.QueryColumnNames;
        st.Settings.Memory = std::move(memory);
    }

    st.Settings.SheetName = o.Sheet.value_or("");
    LoadInput(st, o.InputPath, kind);
    // Set before PlaceOutputRoot runs, so that a root with a directory part of its own wins over
    // OutputDir. A relative root is still resolved against the working directory, not against
    // OutputDir.
    if (o.OutputDir) st.Settings.InputDir = DirectoryPrefix(*o.OutputDir);
    if (o.Root) PlaceOutputRoot(st);
    // Has to be set before the case selection runs, because that is where the condition is read.
    st.Query.StrictQuery = o.StrictQuery;
    if (o.Query) RunCaseSelection(st);
    SelectAggregation(st, o.AggregationChoice);
    const PeriodScheme& scheme = st.Settings.Scheme;
    ApplyDateEntries(st, PanelDateFields(scheme, o.Begin, true), PanelField::BeginYear, PanelField::BeginPeriod,
                     PanelField::BeginDay);
    ApplyDateEntries(st, PanelDateFields(scheme, o.End, false), PanelField::EndYear, PanelField::EndPeriod,
                     PanelField::EndDay);
    st.Settings.NumDimensions = o.Dimensions;
    // Both settings come from one choice, so at most one smoother is on. CollectResult turns them
    // back into the same choice.
    const SmootherChoice smoother = ChosenSmoother(o.Smoother, o.Smoothing);
    st.Settings.SmoothingFlag = smoother == SmootherChoice::Exponential ? "Y" : "N";
    st.Settings.StateSpaceSmoothing = smoother == SmootherChoice::StateSpace;
    st.Settings.EccentricCalendar = o.Eccentric;
    st.Settings.KeepZeros = o.KeepZeros;
    std::shared_ptr<const PreparedSeries> prepared;
    try {
        // The prepared series is kept only when a band is wanted.
        prepared = StartAnalysis(st, o.BandReplicates > 0 ? KeepForBand::Yes : KeepForBand::No);
    } catch (Cancelled& c) {
        // The exception is caught by reference, so the names added here travel on with the
        // rethrown object.
        for (std::string& file : OpenOutputFiles(st.Report)) c.IncompleteFiles.push_back(std::move(file));
        throw;
    }

    AnalysisResult result = CollectResult(st);
    // A band needs both the kept series and a finished report; otherwise the result goes back
    // without one.
    if (prepared && ui.Finished()) {
        BandRequest request;
        // The callback returns true to go on and false to stop, the reverse of CancelRequested.
        request.Progress = [&o](int, int, const std::string& status) {
            if (o.OnStatus) o.OnStatus(status);
            return !(o.CancelRequested && o.CancelRequested());
        };
        // No value means the band was cancelled; an empty list means it was completed with nothing
        // to report.
        std::optional<std::vector<Note>> notes;
        if (o.BandPart) {
            std::optional<std::vector<ReplicateSeries>> part =
                RunBandPart(result, *prepared, o, request, o.BandPart->first, o.BandPart->second);
            if (part && o.BandGiven) {
                // The last part forms the band from the others' replicates and its own.
                std::vector<ReplicateSeries> all = *o.BandGiven;
                // The options are const, so the given replicates are copied, while the run's own
                // can be moved in behind them.
                all.insert(all.end(), std::make_move_iterator(part->begin()), std::make_move_iterator(part->end()));
                notes = AttachBand(result, MergeResultBand(result, all, o, request));
            } else if (part) {
                result.BandReplicates = std::move(*part);
                // Marks the part as completed. Left without a value, notes would be taken for a
                // cancel below.
                notes.emplace();
            }
        } else if (o.BandGiven) {
            notes = AttachBand(result, MergeResultBand(result, *o.BandGiven, o, request));
        } else {
            notes = AddBand(result, *prepared, o, request);
        }
        if (!notes) {
            // The report was finished before the band began: its files are whole.
            Cancelled c;
            if (st.Report.WriteFiles) c.WholeFiles = {st.Report.LogPath, st.Report.PrnPath};
            throw c;
        }
        if (o.OnNote)
            for (const Note& note : *notes) o.OnNote(note);
    }
    result.Finished = ui.Finished();
    // The lock moves into the result, so it is held beyond the end of this call, when st is
    // destroyed.
    result.Lock = std::move(st.Report.Lock);
    return result;
}

}  // namespace serix
