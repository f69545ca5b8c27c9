// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library call under every front end: options in, the run's results out. It runs the same
// steps in the same order as the window (load, optional case selection, Select, OK) and writes the
// same .log and .Prn bytes when asked to write files. Prompts are answered from the options by
// their kind, never by their wording. A failure is raised as Failure with the window's message;
// a prompt the options do not answer raises UnansweredPrompt, a cancel request Cancelled, which
// names the output files the run leaves incomplete.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "estimate/band.h"
#include "platform/note.h"
#include "results/analysis_result.h"
#include "setup/options_panel.h"
#include "state/memory_records.h"
#include "state/run_state.h"

namespace serix {

// What replaces the recursion's column after each pass: the exponential smoothing (the check box
// "Smoothing on Raw Data Series"), the state-space smoother, or nothing.
enum class SmootherChoice { Exponential, StateSpace, None };

struct AnalysisOptions {
    std::string InputPath;  // the file to read; with Records, the name the report gives the data
    int FileKind = 0;       // FileKindCode; 0 takes it from the file name
    // Records given in memory instead of a file (InputRecord in state/memory_records.h), read as a
    // Stata data set's would be; QueryColumnNames name their QueryValues, the numeric columns that
    // a Query may name.
    std::optional<std::vector<InputRecord>> Records;
    std::vector<std::string> QueryColumnNames;

    std::optional<std::string> Root;   // answer to "Enter Output File Name Root"; default as the window
    Aggregation AggregationChoice = Aggregation::Annual;
    std::optional<std::string> Years;  // answer to "Number of Years" (MultiYear)
    std::vector<std::string> Begin;    // year, period (month or quarter), day; as typed in the panel
    std::vector<std::string> End;
    int Dimensions = 1;
    bool Smoothing = true;
    // Unset: exponential when Smoothing, else none. Set, it must agree with a Smoothing of false
    // (only None does), or the options are refused.
    std::optional<SmootherChoice> Smoother;
    bool Eccentric = false;
    bool KeepZeros = false;  // readings of exactly 0 count as readings
    std::optional<std::string> Query;  // the case selection condition
    // A comparison of Query that cannot be read ends the run with its message (raised as Failure)
    // instead of showing it and going on with every record, as the window does.
    bool StrictQuery = false;
    std::vector<std::pair<std::string, std::string>> Columns;  // FIELD (VARIABLE, DATE, VALUE, N) -> answer
    std::optional<std::string> Sheet;  // the sheet of a workbook, by name

    bool WriteFiles = true;  // the .log and .Prn beside the input; false forms them in memory only
    std::optional<std::string> OutputDir;  // where the files go instead of the input's directory
    // Files the caller writes after the run, beside the .log (suffixes such as ".json") or at paths
    // of their own: one that would replace the input, the .log or the .Prn ends the run (a file
    // failure) before any file is written.
    std::vector<std::string> FurtherSuffixes;
    std::vector<std::string> FurtherPaths;

    int BandReplicates = 0;  // 0: no band
    std::uint64_t BandSeed = 1;
    BandConstruction BandKind = BandConstruction::Centred;
    int Threads = 0;         // 0: all cores
    // A band formed in parts (on several machines): BandPart runs only replicates first..last-1 of
    // the band and returns them in AnalysisResult::BandReplicates, forming no band; BandGiven forms
    // the band from such parts' replicates, all BandReplicates of them, instead of running any.
    // With both, the run computes its part and forms the band from it and the given replicates.
    // Each way gives the band of a run that computes it whole, with the same seed.
    std::optional<std::pair<int, int>> BandPart;
    std::optional<std::vector<ReplicateSeries>> BandGiven;

    // Progress, message boxes and findings as they happen; each may be empty.
    std::function<void(const std::string&)> OnStatus;
    std::function<void(const std::string& title, const std::string& text)> OnMessage;
    std::function<void(const Note&)> OnNote;
    // Asked at the points where the window checks for Cancel; true ends the run with Cancelled.
    std::function<bool()> CancelRequested;
};

// Raised when a prompt comes that the options do not answer (the number of years, a column).
struct UnansweredPrompt {
    Prompt Asked;
};

// The whole analysis. Options that no front end could give (dimensions other than 1 or 2, a number
// of years without the MultiYear aggregation, more date fields than the aggregation shows, a query
// on an ASCII file, no input at all) raise Failure before anything is read. Each call draws its
// random numbers from a generator of its own, seeded as a fresh process's: a call gives the same
// numbers as one run of serix-batch whatever ran before it, on any thread.
AnalysisResult Analyze(const AnalysisOptions& options);

// The results of a finished run, from its state (the window's run and Analyze share it).
AnalysisResult CollectResult(const RunState& st);

}  // namespace serix
