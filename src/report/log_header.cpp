// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/log_header.h"

#include "platform/number_format.h"
#include "platform/output_guard.h"
#include "platform/root_lock.h"

namespace serix {

std::string PeriodLine(const RunSettings& s) {
    std::string line = "Period:" + LogNumber(s.BeginYear);
    // Annual and multi-year ranges are whole years; shorter periods add the month or quarter
    // (a daily range shows its months, not its days).
    if (s.MonthsPerPeriod < 12) line += "." + LogNumber(s.BeginPeriod);
    line += " to" + LogNumber(s.EndYear);
    if (s.MonthsPerPeriod < 12) line += "." + LogNumber(s.EndPeriod);
    return line + LogNumber(s.NumPeriods) + " Time Points";
}

void WriteLogHeader(RunState& st) {
    const RunSettings& s = st.Settings;
    ReportState& r = st.Report;
    r.PrnPath = s.InputDir + s.OutputRoot + ".Prn";
    r.LogPath = s.InputDir + s.OutputRoot + ".log";
    if (r.WriteFiles) {
        r.Lock = RootLock::Take(s.InputDir + s.OutputRoot);
        // Checked before either file is touched: an input named like an output stays intact.
        CheckOutputSparesInput(r.LogPath, s.InputPath);
        CheckOutputSparesInput(r.PrnPath, s.InputPath);
        for (const std::string& suffix : r.FurtherSuffixes)
            CheckFurtherOutput(s.InputDir + s.OutputRoot + suffix, s.InputPath, r.LogPath, r.PrnPath);
        for (const std::string& path : r.FurtherPaths) CheckFurtherOutput(path, s.InputPath, r.LogPath, r.PrnPath);
        r.Log.Open(r.LogPath);
        // The series file is written only when the first dimension ends; until then no series
        // file of an earlier run may stand beside the new log as if it belonged to it.
        RemoveEarlierOutput(r.PrnPath);
    } else {
        r.Log.OpenInMemory(r.LogPath);
    }

    LineFile& log = r.Log;
    log.WriteLine("Estimation Report for File: " + s.InputPath);
    if (st.Query.QueryDone) log.WriteLine(st.Query.QueryReport);
    log.WriteLine(LogNumber(st.Series.RecordsInRange) + " records after date scan");
    log.WriteLine("");
    log.WriteLine(PeriodLine(s));
    log.WriteLine("Number of Series: " + LogNumber(st.Series.NumSeries));
    log.WriteLine(std::string("Exponential Smoothing: ") +
                  (s.SmoothingFlag == "Y" && !s.StateSpaceSmoothing ? "On" : "Off"));
    if (s.StateSpaceSmoothing) log.WriteLine("State-Space Smoothing: On");
    // The print position moves back to columns 3, 2 and 1: each move starts a new line filled
    // with spaces up to that column.
    log.WriteLine("  ");
    log.WriteLine(" ");
    log.WriteLine("Iteration History: Dimension " + LogNumber(s.CurrentDimension));
    log.WriteLine("Iter Convergence Criterion Items Reliability AlphaF AlphaB");
}

}  // namespace serix
