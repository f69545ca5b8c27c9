// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/startup.h"

#include <new>

#include "estimate/prepared_series.h"
#include "estimate/run_estimation.h"
#include "input/ascii_reader.h"
#include "input/input_path.h"
#include "input/load_input_file.h"
#include "input/memory_reader.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "prep/prepare_series.h"
#include "prep/series_list.h"
#include "query/query_subtopics.h"
#include "report/incomplete_files.h"
#include "setup/options_panel.h"
#include "setup/run_setup.h"

namespace serix {

void LoadInput(RunState& st, const std::string& inputPath, int fileKind) {
    RunSettings& s = st.Settings;
    s.InputPath = inputPath;
    s.FileKind = fileKind;
    s.BeginDate = 50000;
    s.EndDate = -50000;
    st.Ascii.FieldDelimiter = std::string(" ,\t");

    const InputPathParts parts = SplitInputPath(inputPath);
    s.InputDir = parts.InputDir;
    s.OutputRoot = DefaultOutputRoot(parts.OutputRoot);
    s.OutputRoot = st.UI->Ask({PromptKind::OutputRoot, "Enter Output File Name Root", kProgramName, s.OutputRoot, ""}).value_or("");

    if (fileKind == kFileRecords)
        ReadMemoryRecords(st);
    else
        LoadInputFile(st);
}

void RunCaseSelection(RunState& st) {
    st.Query.QueryDone = true;
    QuerySubtopics(st, st.Obs.NumRecords, st.Columns.NumColumns);
    BeginEnd(st);
}

namespace {

// The records the series are built from: an ASCII file is read at this point (its second pass);
// every other kind has filled the observation table at Load.
std::int32_t ReadRecords(RunState& st) {
    if (st.Settings.FileKind != kFileAscii) return st.Obs.NumRecords;
    LoadAsciiRecords(st);
    return st.Ascii.AsciiRecordCount;
}

}  // namespace

std::shared_ptr<const PreparedSeries> StartAnalysis(RunState& st, KeepForBand keep) {
    try {
        SetupRun(st);
        const std::int32_t n = ReadRecords(st);
        BuildSeriesList(st, n);
        st.KeepCellCases = keep == KeepForBand::Yes;
        PrepareSeries(st, n);
        std::shared_ptr<const PreparedSeries> prepared = keep == KeepForBand::Yes ? KeepPreparedSeries(st) : nullptr;
        st.Series.CellCases = Vec1<float>();  // packed beside the prepared readings
        RunEstimation(st);
        return prepared;
    } catch (const Failure& f) {
        // A full disk, a series file that cannot be made: the message says what it leaves cut short.
        if (OpenOutputFiles(st.Report).empty()) throw;
        throw Failure(f.Title(), TextNamingIncompleteFiles(f, st.Report));
    } catch (const std::bad_alloc&) {
        if (OpenOutputFiles(st.Report).empty()) throw;
        throw Failure(kProgramName, TextNamingIncompleteFiles(Failure(kProgramName, kOutOfMemoryText), st.Report));
    }
}

}  // namespace serix
