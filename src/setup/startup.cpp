#include "setup/startup.h"

#include "input/ascii_reader.h"
#include "input/input_path.h"
#include "input/load_input_file.h"
#include "input/memory_reader.h"
#include "platform/failure.h"
#include "prep/prepare_series.h"
#include "prep/series_list.h"
#include "query/query_subtopics.h"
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

void StartAnalysis(RunState& st) {
    SetupRun(st);
    // Every kind but ASCII has filled the observation table at Load.
    if (st.Settings.FileKind == kFileAscii) {
        ReadAsciiFile(st);
    } else {
        BuildSeriesList(st, st.Obs.NumRecords);
        PrepareSeries(st, st.Obs.NumRecords);
    }
}

}  // namespace serix
