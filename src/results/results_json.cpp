// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/results_json.h"

#include "platform/day_serial.h"
#include "results/item_notes.h"
#include "results/json_document.h"

namespace serix {

namespace {

// Optional settings show in two ways here: years_per_period and keep_zeros are left out when they
// do not apply, while an absent query is written as null, so a reader must test for the key as
// well as for null.
JsonDocument Settings(const AnalysisResult& r) {
    JsonDocument s;
    s["aggregation"] = r.Scheme.name;
    s["period_code"] = r.Scheme.code;
    // Only a scheme that asks for a number of years has one to report; for the others the key
    // would say nothing about the run.
    if (r.Scheme.asksYears) s["years_per_period"] = r.YearsPerPeriod;
    s["begin"] = IsoDateText(r.BeginDate);
    s["end"] = IsoDateText(r.EndDate);
    s["periods"] = r.Periods.size();
    s["dimensions"] = r.NumDimensions;
    s["smoothing"] = r.Smoothing;
    s["smoother"] = r.Smoother;
    s["eccentric_calendar"] = r.Eccentric;
    if (r.KeepZeros) s["keep_zeros"] = true;  // only when on: the files of every earlier run stay as they were
    s["query"] = r.Query.empty() ? JsonDocument() : JsonDocument(r.Query);
    s["records_in_range"] = r.RecordsInRange;
    return s;
}

// One flat list over all dimensions, in the order of r.Iterations; each entry carries its
// dimension, so a reader can regroup them.
JsonDocument Iterations(const AnalysisResult& r) {
    JsonDocument list = JsonDocument::array();
    for (const IterationRecord& it : r.Iterations)
        list.push_back({{"dimension", it.Dimension},
                        {"iteration", it.Iteration},
                        {"convergence", it.Convergence},
                        {"criterion", it.Criterion},
                        {"items", it.Items},
                        {"reliability", it.Reliability},
                        {"alpha_f", it.AlphaF},
                        {"alpha_b", it.AlphaB}});
    return list;
}

JsonDocument Items(const AnalysisResult& r) {
    JsonDocument list = JsonDocument::array();
    // The number is the item's 1-based place in r.Items, so the item at index 0 is written as 1.
    for (std::size_t j = 0; j < r.Items.size(); ++j) {
        const ItemResult& it = r.Items[j];
        JsonDocument notes = JsonDocument::array();
        // The notes are looked up by the item's name, and their texts are repeated here beside the
        // item; the document's own notes list still holds every one of them.
        for (const Note* n : NotesNaming(r, it.Name)) notes.push_back(n->Text);
        list.push_back({{"number", j + 1},
                        {"name", it.Name},
                        {"periods", it.Periods},
                        {"loadings", it.Loadings},
                        {"mean", it.Mean},
                        {"sd", it.SD},
                        {"notes", notes}});
    }
    return list;
}

JsonDocument PassFit(const PassSmoothing& p) {
    return {{"model", p.Model}, {"phi", p.Phi}, {"ratio", p.Ratio}};
}

JsonDocument Dimensions(const AnalysisResult& r) {
    JsonDocument list = JsonDocument::array();
    for (const DimensionRecord& d : r.DimensionInfo) {
        // The entry starts with what holds for any dimension; the figures and the smoother's fit
        // are added below only where they exist.
        JsonDocument entry = {{"dimension", d.Dimension}, {"converged", d.Converged}, {"iterations", d.Iterations}};
        // A dimension that did not converge has no information lines in the log, nor here.
        if (d.HasFigures) {
            entry["eigen_estimate"] = d.EigenEstimate;
            entry["eigen_possible"] = d.EigenPossible;
            // The factor is a float on purpose: 0.1f times 100.0f rounds to 10, while a double
            // factor would give about 10.0000001 and print other digits.
            entry["pct_variance_explained"] = 100.0f * d.PctVariance;  // as the log computes it
        }
        // The forward model alone decides: once it is named, both passes are written, the backward
        // one even if its model is empty.
        if (!d.Forward.Model.empty())
            entry["smoother_fit"] = {{"forward", PassFit(d.Forward)}, {"backward", PassFit(d.Backward)}};
        list.push_back(entry);
    }
    return list;
}

JsonDocument Series(const AnalysisResult& r) {
    JsonDocument list = JsonDocument::array();
    for (const DimensionSeriesResult& s : r.Series) {
        // The loop stops at the shorter of the periods and the values; Items and Pairs are read at
        // the same index, so they must be at least as long as Value.
        for (std::size_t i = 0; i < r.Periods.size() && i < s.Value.size(); ++i) {
            const PeriodResult& p = r.Periods[i];
            // A start after the end marks a period with no day in the range; its row stays, with
            // null for both dates.
            const bool dated = p.Start <= p.End;
            JsonDocument row = {{"dimension", s.Dimension},
                                {"period", p.Index},
                                {"label", p.LabelText},
                                {"start", dated ? JsonDocument(IsoDateText(p.Start)) : JsonDocument()},
                                {"end", dated ? JsonDocument(IsoDateText(p.End)) : JsonDocument()},
                                {"value", s.Value[i]},
                                {"items", s.Items[i]},
                                {"pairs", s.Pairs[i]}};
            // The band is tested row by row; where it does not reach, the row has no lower and
            // upper keys at all, rather than nulls.
            if (i < s.Lower.size() && i < s.Upper.size()) {
                row["lower"] = s.Lower[i];
                row["upper"] = s.Upper[i];
            }
            list.push_back(row);
        }
    }
    return list;
}

JsonDocument Notes(const AnalysisResult& r) {
    JsonDocument list = JsonDocument::array();
    for (const Note& n : r.Notes) list.push_back({{"kind", NoteKindKey(n.Kind)}, {"text", n.Text}, {"items", n.Items}});
    return list;
}

}  // namespace

// Each section is built by its own helper, which only reads r, so a section can be changed without
// touching the others.
std::string ResultsJsonText(const AnalysisResult& r) {
    JsonDocument doc;
    doc["input"] = r.InputPath;
    doc["log"] = r.LogPath;
    doc["prn"] = r.PrnPath;
    doc["finished"] = r.Finished;
    doc["settings"] = Settings(r);
    doc["iterations"] = Iterations(r);
    doc["items"] = Items(r);
    doc["dimensions"] = Dimensions(r);
    doc["metric"] = {{"mean", r.MetricMean}, {"sd", r.MetricSD}};
    // The key exists only when a band was computed, and its presence tells a reader to expect
    // lower and upper in the series.
    if (r.Band) doc["band"] = {{"replicates", r.Band->Replicates}, {"failed", r.Band->Failed}, {"seed", r.Band->Seed}, {"construction", r.Band->Construction}};
    doc["series"] = Series(r);
    doc["notes"] = Notes(r);
    return JsonText(doc);
}

}  // namespace serix
