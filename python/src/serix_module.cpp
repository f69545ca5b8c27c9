// The Python binding's native part: plain values from the serix package in, plain values out.
// The data frame conversion is in serix/_frame.py; every check and step is in the core.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "api/binding_call.h"
#include "api/option_names.h"
#include "platform/failure.h"

namespace py = pybind11;

namespace {

using serix::AnalysisResult;
using serix::BindingArguments;
using serix::FrameColumns;

template <class T>
std::optional<T> Optional(const py::dict& d, const char* key) {
    if (!d.contains(key) || d[key].is_none()) return std::nullopt;
    return d[key].cast<T>();
}

std::vector<double> Doubles(const py::handle& h) {
    const auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(h);
    if (!a) throw py::type_error("a column of numbers was expected");
    return std::vector<double>(a.data(), a.data() + a.size());
}

FrameColumns FrameOf(const py::dict& f) {
    FrameColumns c;
    if (f.contains("name_numbers"))
        c.NameNumbers = Doubles(f["name_numbers"]);
    else
        c.Names = f["names"].cast<std::vector<std::optional<std::string>>>();
    c.NameColumn = f["name_column"].cast<std::string>();
    c.DateColumn = f["date_column"].cast<std::string>();
    if (f.contains("date_texts")) {
        c.DateTexts = f["date_texts"].cast<std::vector<std::optional<std::string>>>();
    } else {
        c.Dates = Doubles(f["dates"]);
    }
    c.Values = Doubles(f["values"]);
    c.Cases = Doubles(f["cases"]);
    c.QueryNames = f["query_names"].cast<std::vector<std::string>>();
    for (const py::handle& q : f["query_columns"]) c.QueryColumns.push_back(Doubles(q));
    return c;
}

BindingArguments ArgumentsOf(const py::dict& o, const py::object& frame) {
    BindingArguments a;
    a.Path = Optional<std::string>(o, "path");
    if (!frame.is_none()) a.Frame = FrameOf(frame.cast<py::dict>());
    a.Kind = Optional<std::string>(o, "kind");
    a.Aggregation = o["aggregation"].cast<std::string>();
    a.Years = Optional<std::string>(o, "years");
    a.Begin = Optional<std::string>(o, "begin");
    a.End = Optional<std::string>(o, "end");
    a.Dimensions = o["dimensions"].cast<int>();
    a.Smoothing = o["smoothing"].cast<bool>();
    a.Smoother = Optional<std::string>(o, "smoother");
    a.Eccentric = o["eccentric"].cast<bool>();
    a.Query = Optional<std::string>(o, "query");
    a.Columns = o["columns"].cast<std::vector<std::pair<std::string, std::string>>>();
    a.Sheet = Optional<std::string>(o, "sheet");
    a.OutputDir = Optional<std::string>(o, "output_dir");
    a.Root = Optional<std::string>(o, "root");
    a.Band = o["band"].cast<int>();
    a.Seed = o["seed"].cast<std::uint64_t>();
    a.Threads = o["threads"].cast<int>();
    a.BandConstruction = Optional<std::string>(o, "band_construction");
    return a;
}

// The result as dicts of lists, one list per column of the tables serix/_result.py makes.
py::dict ResultDict(const AnalysisResult& r) {
    py::dict periods;
    std::vector<int> index;
    std::vector<std::string> label;
    std::vector<std::int32_t> start, end;
    for (const serix::PeriodResult& p : r.Periods) {
        index.push_back(p.Index);
        label.push_back(p.LabelText);
        start.push_back(p.Start);
        end.push_back(p.End);
    }
    periods["period"] = index;
    periods["label"] = label;
    periods["start"] = start;
    periods["end"] = end;

    py::list series;
    for (const serix::DimensionSeriesResult& s : r.Series) {
        py::dict d;
        d["dimension"] = s.Dimension;
        d["value"] = s.Value;
        d["items"] = s.Items;
        d["pairs"] = s.Pairs;
        d["lower"] = s.Lower;
        d["upper"] = s.Upper;
        series.append(d);
    }

    py::list items;
    for (const serix::ItemResult& i : r.Items)
        items.append(py::make_tuple(i.Name, i.Periods, i.Loadings, i.Mean, i.SD));

    py::list iterations;
    for (const serix::IterationRecord& i : r.Iterations)
        iterations.append(py::make_tuple(i.Dimension, i.Iteration, i.Convergence, i.Criterion, i.Items, i.Reliability,
                                         i.AlphaF, i.AlphaB));

    py::list dimensions;
    for (const serix::DimensionRecord& d : r.DimensionInfo) {
        py::object figure = py::none();
        if (d.HasFigures) figure = py::make_tuple(d.EigenEstimate, d.EigenPossible, d.PctVariance);
        dimensions.append(py::make_tuple(d.Dimension, d.Converged, d.Iterations, figure));
    }

    py::list notes;
    for (const serix::Note& n : r.Notes) notes.append(py::make_tuple(n.Kind, n.Text, n.Items));

    py::dict out;
    out["periods"] = periods;
    out["series"] = series;
    out["items"] = items;
    out["iterations"] = iterations;
    out["dimensions"] = dimensions;
    out["notes"] = notes;
    out["metric"] = py::make_tuple(r.MetricMean, r.MetricSD);
    out["aggregation"] = r.Aggregation;
    out["smoother"] = serix::SmootherName(r.Smoother);
    out["years_per_period"] = r.YearsPerPeriod;
    out["begin"] = r.BeginDate;
    out["end"] = r.EndDate;
    out["query"] = r.Query;
    out["records_in_range"] = r.RecordsInRange;
    out["log"] = r.LogText;
    out["prn"] = r.PrnText;
    out["log_path"] = r.LogPath;
    out["prn_path"] = r.PrnPath;
    if (r.Band) out["band"] = py::make_tuple(r.Band->Replicates, r.Band->Failed, r.Band->Seed, r.Band->Construction);
    return out;
}

// Returns ("ok", result) or ("error", title, text); raises the pending KeyboardInterrupt when the
// run was interrupted.
py::tuple Analyze(const py::dict& options, const py::object& frame) {
    const BindingArguments args = ArgumentsOf(options, frame);
    bool interrupted = false;
    serix::BindingOutcome out;
    {
        py::gil_scoped_release released;
        // Ctrl-C during a long run, with the GIL held only while the signal is looked at.
        out = serix::RunForBinding(args, [&interrupted] {
            py::gil_scoped_acquire gil;
            interrupted = PyErr_CheckSignals() != 0;
            return interrupted;
        });
    }
    if (out.Cancelled && interrupted) throw py::error_already_set();
    if (!out.Result) return py::make_tuple("error", out.ErrorTitle, out.ErrorText);
    return py::make_tuple("ok", ResultDict(*out.Result));
}

py::tuple ChooseColumns(const std::vector<std::string>& columns, std::size_t rows,
                        const std::array<std::optional<std::string>, 4>& given) {
    try {
        const serix::FrameFields f = serix::ChooseFrameColumns(columns, rows, given);
        return py::make_tuple("ok", py::make_tuple(f.Name, f.Date, f.Value, f.Cases));
    } catch (const serix::Failure& e) {
        return py::make_tuple("error", e.Title(), e.Text());
    }
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "Serix's native call; use serix.analyze.";
    m.def("analyze", &Analyze, py::arg("options"), py::arg("frame"));
    m.def("choose_columns", &ChooseColumns, py::arg("columns"), py::arg("rows"), py::arg("given"));
}
