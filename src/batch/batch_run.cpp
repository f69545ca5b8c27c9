// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_run.h"

#include <new>

#include "api/analysis.h"
#include "api/option_table.h"
#include "batch/cancel_signals.h"
#include "platform/command_line_exit.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "results/result_files.h"
#include "results/results_json.h"
#include "results/series_csv.h"
#include "results/svg_canvas.h"

namespace serix {

namespace {

// The names of the files of --csv and --json: the .log's with these in place of ".log".
const char* const kSeriesCsvSuffix = ".series.csv";
const char* const kJsonSuffix = ".json";

// The flag that answers a prompt of this kind.
const char* FlagFor(PromptKind kind) {
    const OptionRow* row = OptionAnswering(kind, FrontEnd::Batch);
    return row ? row->Flag : "a flag";
}

// A run that a signal stopped at its next Cancel check: say so and which files it leaves
// incomplete (or whole, when only the band was left), and end with 128 + the signal's number, as a shell reports a process the signal ended.
int Interrupted(std::ostream& err, const Cancelled& c) {
    const std::vector<std::string>& incomplete = c.IncompleteFiles;
    err << "serix-batch: the run was interrupted by " << SignalText(CancelSignal());
    if (!c.WholeFiles.empty()) {
        err << " after its report was finished; these files are whole:";
        for (const std::string& f : c.WholeFiles) err << ' ' << f;
        err << "; nothing further was written\n";
    } else if (incomplete.empty()) {
        err << " before it wrote any output file\n";
    } else {
        err << "; these files are incomplete:";
        for (const std::string& f : incomplete) err << ' ' << f;
        err << '\n';
    }
    return 128 + CancelSignal();
}

// The first line of a prompt, enough to say which one it was.
std::string FirstLine(const std::string& prompt) { return prompt.substr(0, prompt.find('\r')); }

// A prompt's lines after its first, as standard error shows them. The lines end in CR LF; what
// is between them (column names as the file spells them) has its control bytes escaped, so that
// none acts on the terminal or breaks a name into lines of its own.
std::string LaterLines(const std::string& prompt) {
    std::string lines;
    std::size_t from = prompt.find("\r\n");
    if (from == std::string::npos) return lines;
    from += 2;
    for (bool first = true;; first = false) {
        const std::size_t end = prompt.find("\r\n", from);
        if (!first) lines += '\n';
        lines += EscapeControls(std::string_view(prompt).substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos) return lines;
        from = end + 2;
    }
}

AnalysisOptions LibraryOptions(const BatchOptions& b, std::ostream& err) {
    AnalysisOptions o = b.Analysis;
    // Nobody watches a batch run: a selection that cannot be applied must not become a report
    // of every record.
    o.StrictQuery = true;
    if (b.csv) o.FurtherSuffixes.push_back(kSeriesCsvSuffix);
    if (b.json) o.FurtherSuffixes.push_back(kJsonSuffix);
    if (b.plot) o.FurtherPaths.push_back(*b.plot);
    const bool quiet = b.quiet;
    o.OnStatus = [&err, quiet](const std::string& text) {
        if (!quiet) err << text << '\n';
    };
    o.OnMessage = [&err](const std::string& title, const std::string& text) {
        err << "serix-batch: " << title << ": " << text << '\n';
    };
    // A note names series as the input spells them: a control byte in a name must not act on the
    // terminal.
    o.OnNote = [&err](const Note& note) { err << "serix-batch: note: " << EscapeControls(note.Text) << '\n'; };
    o.CancelRequested = [] { return CancelSignal() != 0; };
    return o;
}

// The results chart of --plot: the window's default size.
constexpr double kPlotWidth = 960, kPlotHeight = 600;

// The files that --csv, --json and --plot ask for, in that order, each named once written.
void WriteExtraFiles(const BatchOptions& b, const AnalysisResult& r, std::ostream& out) {
    auto write = [&](const std::string& path, const std::string& text) {
        WriteResultFile(r, path, text);
        out << path << '\n';
    };
    if (b.csv) write(PathBesideLog(r, kSeriesCsvSuffix), SeriesCsvText(r));
    if (b.json) write(PathBesideLog(r, kJsonSuffix), ResultsJsonText(r));
    if (b.plot) write(*b.plot, ResultsChartSvg(r, kPlotWidth, kPlotHeight));
}

void PrintFailure(const Failure& f, std::ostream& err) {
    err << "serix-batch: " << f.Title() << ": " << f.Text() << '\n';
}

}  // namespace

int RunBatch(const BatchOptions& b, std::ostream& out, std::ostream& err) {
    AnalysisResult result;
    try {
        result = Analyze(LibraryOptions(b, err));
    } catch (const Failure& f) {
        PrintFailure(f, err);
        return 1;
    } catch (const UnansweredPrompt& u) {
        // Without an answer the prompt could only be cancelled: end the run, naming the flag.
        err << "serix-batch: the prompt \"" << FirstLine(u.Asked.Text) << "\" is answered by " << FlagFor(u.Asked.Kind)
            << '\n';
        // The number to give --column is one of the listed columns: show them all.
        if (u.Asked.Kind == PromptKind::MissingColumn) err << LaterLines(u.Asked.Text) << '\n';
        err << "serix-batch: the run was cancelled\n";
        return 1;
    } catch (const Cancelled& c) {
        if (CancelSignal() != 0) return Interrupted(err, c);
        err << "serix-batch: the run was cancelled\n";
        return 1;
    } catch (const std::bad_alloc&) {
        // The tables that grow with the input are checked before they are made; this is what is
        // left: the memory ran out on the way.
        err << "serix-batch: " << kProgramName << ": Out of memory: the analysis of " << b.Analysis.InputPath
            << " needs more memory than this machine can give\n";
        return 1;
    }
    if (!result.Finished) {
        err << "serix-batch: the run ended without finishing its report\n";
        return 1;
    }
    out << "Output files are:\n\n" << result.LogPath << " and\n" << result.PrnPath << '\n';
    try {
        WriteExtraFiles(b, result, out);
    } catch (const Failure& f) {
        PrintFailure(f, err);
        return 1;
    }
    const int status = FinishStandardOutput(out, err, 0);
    if (CancelSignal() != 0) {
        // Past the last point where Cancel is seen: the files are whole, yet the run was asked to stop.
        err << "serix-batch: " << SignalText(CancelSignal()) << " arrived after the report was complete; the output "
            << "files are whole\n";
        return 128 + CancelSignal();
    }
    return status;
}

int FinishStandardOutput(std::ostream& out, std::ostream& err, int status) {
    return FlushStandardOutput(out, err, "serix-batch", status);
}

}  // namespace serix
