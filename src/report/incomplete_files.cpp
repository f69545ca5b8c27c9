// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/incomplete_files.h"

namespace serix {

std::vector<std::string> OpenOutputFiles(const ReportState& r) {
    std::vector<std::string> files;
    // Without WriteFiles the log and the series file are held in memory under these same paths, so
    // naming them would point to files the run never made.
    if (!r.WriteFiles) return files;
    if (r.Log.IsOpen()) files.push_back(r.LogPath);
    if (r.Prn.IsOpen()) files.push_back(r.PrnPath);
    return files;
}

std::string TextNamingIncompleteFiles(const Failure& f, const ReportState& r) {
    std::string text = f.Text();
    const std::vector<std::string> files = OpenOutputFiles(r);
    if (files.empty()) return text;
    // The full stop goes so that the clause can follow on: "Disk full." becomes "Disk full; this
    // file is incomplete: run.log".
    if (!text.empty() && text.back() == '.') text.pop_back();
    text += files.size() == 1 ? "; this file is incomplete:" : "; these files are incomplete:";
    for (const std::string& file : files) text += " " + file;
    return text;
}

}  // namespace serix
