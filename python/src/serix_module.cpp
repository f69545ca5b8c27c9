// SPDX-License-Identifier: GPL-3.0-or-later
// The Python binding's native part: plain values from the serix package in, plain values out.
// The data frame conversion is in serix/_frame.py, the Python objects' unwrapping here; every
// check and step is in the core, and the keywords are the core's option table.
#include <cstring>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "api/binding_call.h"
#include "api/option_names.h"
#include "api/option_table.h"
#include "platform/failure.h"
#include "results/result_summary.h"

namespace py = pybind11;

namespace {

using serix::AnalysisResult;
using serix::BindingArguments;
using serix::FrameColumns;

// A key that is absent and a key holding None both come out as nullopt, so the core sees one form
// of "not given". A value that is present but cannot become a T makes cast throw instead of
// passing for an absent one.
template <class T>
std::optional<T> Optional(const py::dict& d, const char* key) {
    if (!d.contains(key) || d[key].is_none()) return std::nullopt;
    return d[key].cast<T>();
}

// Conversion goes through NumPy: forcecast turns integer or other numeric columns into doubles and
// c_style makes them contiguous, which reading by pointer and length needs. ensure gives an empty
// handle on failure instead of throwing, hence the type_error raised here.
std::vector<double> Doubles(const py::handle& h) {
    const auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(h);
    if (!a) throw py::type_error("a column of numbers was expected");
    // Copies the values out, so the vector stays valid without the Python array and can be read
    // while the GIL is released.
    return std::vector<double>(a.data(), a.data() + a.size());
}

// Names arrive either as numbers or as texts, and dates likewise; the optional key decides which
// field is filled, and the other stays as constructed. A text column may hold None, which becomes
// nullopt at the same position, so rows stay aligned.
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
    // Query columns are tied to query_names by position alone, so both must keep the same order.
    for (const py::handle& q : f["query_columns"]) c.QueryColumns.push_back(Doubles(q));
    return c;
}

std::string TypeName(const py::handle& value) { return py::str(py::type::handle_of(value).attr("__name__")); }

// A whole number as its digits: an int, or any integer type that says it is one (numpy's), as
// numbers.Integral does; True and False are flags, not numbers.
std::optional<std::string> WholeOf(const py::handle& value) {
    if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr())) return std::nullopt;
    PyObject* index = PyNumber_Index(value.ptr());
    if (!index) {
        PyErr_Clear();
        return std::nullopt;
    }
    return py::str(py::reinterpret_steal<py::object>(index)).cast<std::string>();
}

// A text, or a path given as an os.PathLike.
std::optional<std::string> TextOf(const py::handle& value) {
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    if (py::hasattr(value, "__fspath__")) return py::module_::import("os").attr("fspath")(value).cast<std::string>();
    return std::nullopt;
}

// A text or a whole number, as text.
std::optional<std::string> TextOrWholeOf(const py::handle& value) {
    if (const auto whole = WholeOf(value)) return whole;
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    return std::nullopt;
}

[[noreturn]] void WrongType(const serix::OptionRow& row, const char* takes, const py::handle& value) {
    throw py::type_error(std::string(row.Name) + " takes " + takes + ", not " + TypeName(value));
}

// One keyword argument as the option table's texts: the Python objects unwrapped, every value
// range and choice left to the core.
std::vector<std::string> TextsOf(const serix::OptionRow& row, const py::handle& value) {
    using serix::OptionType;
    switch (row.Type) {
        case OptionType::Flag:
            return {py::bool_(py::reinterpret_borrow<py::object>(value)) ? "true" : "false"};
        case OptionType::Whole:
        case OptionType::Seed:
            if (const auto whole = WholeOf(value)) return {*whole};
            WrongType(row, "a whole number", value);
        case OptionType::TextOrWhole:
            if (const auto text = TextOrWholeOf(value)) return {*text};
            WrongType(row, "a text or a whole number", value);
        case OptionType::DateEntry: {
            // 1990, "1990-3" or (1990, 3): the year, period and day of the range.
            if (const auto text = TextOrWholeOf(value)) return {*text};
            if (!py::isinstance<py::tuple>(value) && !py::isinstance<py::list>(value))
                WrongType(row, "a text, a whole number or a sequence of them", value);
            std::string joined;
            for (const py::handle& part : value) {
                const auto text = TextOrWholeOf(part);
                if (!text) WrongType(row, "a text or a whole number", part);
                joined += (joined.empty() ? "" : "-") + *text;
            }
            return {joined};
        }
        case OptionType::ColumnAnswers: {
            if (!py::isinstance<py::dict>(value)) WrongType(row, "a dict", value);
            std::vector<std::string> answers;
            for (const auto& [field, answer] : value.cast<py::dict>()) {
                const auto text = TextOrWholeOf(answer);
                if (!text) WrongType(row, "a text or a whole number", answer);
                answers.push_back(py::str(field).cast<std::string>() + "=" + *text);
            }
            return answers;
        }
        case OptionType::Text:
        case OptionType::Choice:
            break;
    }
    if (const auto text = TextOf(value)) return {*text};
    WrongType(row, "a text", value);
}

// The keyword arguments (every one, defaults included) as the option table's texts; None leaves
// out an argument without a default. Raises TypeError for a value of the wrong type.
py::dict OptionTexts(const py::dict& arguments) {
    py::dict texts;
    for (const auto& [key, value] : arguments) {
        const std::string name = key.cast<std::string>();
        const serix::OptionRow* row = serix::FindOption(name);
        if (!row || !serix::Offers(*row, serix::FrontEnd::Binding))
            throw py::type_error("analyze() got an unexpected keyword argument '" + name + "'");
        if (value.is_none() && !serix::DefaultFor(*row, serix::FrontEnd::Binding)) continue;
        texts[key] = TextsOf(*row, value);
    }
    return texts;
}

// The table as the Python layer builds analyze's signature and docstring from it.
py::list OptionRowsForPython() {
    py::list rows;
    for (const serix::OptionRow* listed : serix::BindingOptionRows()) {
        const serix::OptionRow& row = *listed;
        const char* def = serix::DefaultFor(row, serix::FrontEnd::Binding);
        py::object value = py::none();
        if (def && (row.Type == serix::OptionType::Whole || row.Type == serix::OptionType::Seed))
            value = py::int_(std::stoll(def));
        else if (def && row.Type == serix::OptionType::Flag)
            value = py::bool_(std::string(def) == "true");
        else if (def)
            value = py::str(def);
        rows.append(py::make_tuple(row.Name, value, row.Positional, row.Doc));
    }
    return rows;
}

BindingArguments ArgumentsOf(const py::dict& texts, const py::object& path, const py::object& frame) {
    BindingArguments a;
    if (!path.is_none()) a.Path = path.cast<std::string>();
    if (!frame.is_none()) a.Frame = FrameOf(frame.cast<py::dict>());
    for (const auto& [key, value] : texts) a.Options[key.cast<std::string>()] = value.cast<std::vector<std::string>>();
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
    for (const serix::Note& n : r.Notes)
        notes.append(py::make_tuple(std::string(serix::NoteKindKey(n.Kind)), n.Text, n.Items));

    py::dict out;
    out["periods"] = periods;
    out["series"] = series;
    out["items"] = items;
    out["iterations"] = iterations;
    out["dimensions"] = dimensions;
    out["notes"] = notes;
    out["metric"] = py::make_tuple(r.MetricMean, r.MetricSD);
    out["aggregation"] = r.Scheme.name;
    out["period_code"] = r.Scheme.code;
    out["years_per_period"] = r.YearsPerPeriod;
    out["begin"] = r.BeginDate;
    out["end"] = r.EndDate;
    out["query"] = r.Query;
    out["records_in_range"] = r.RecordsInRange;
    out["log"] = r.LogText;
    out["prn"] = r.PrnText;
    out["log_path"] = r.LogPath;
    out["prn_path"] = r.PrnPath;
    out["summary"] = serix::ResultSummaryText(r);
    out["smoother"] = r.Smoother;
    if (r.Band) out["band"] = py::make_tuple(r.Band->Replicates, r.Band->Failed, r.Band->Seed, r.Band->Construction);
    if (r.BandReplicates.empty()) return out;
    py::list replicates;
    for (const serix::ReplicateSeries& k : r.BandReplicates)
        replicates.append(py::make_tuple(k.Index, k.Failure,
                                         py::bytes(reinterpret_cast<const char*>(k.Values.data()),
                                                   k.Values.size() * sizeof(float)),
                                         k.Unsmoothed));
    out["replicates"] = replicates;
    return out;
}

// Returns ("ok", result) or ("error", title, text, kind); raises the pending KeyboardInterrupt when the
// run was interrupted.
// `part` (first, last) runs only those band replicates, returned as the result's "replicates"
// (index, failure, the series as the bytes of 32-bit floats, whether it ran unsmoothed); `given`, a list of such
// replicates, forms the band from them (and from `part`'s, when both are given).
py::tuple Analyze(const py::dict& options, const py::object& path, const py::object& frame, const py::object& part,
                  const py::object& given) {
    BindingArguments args = ArgumentsOf(options, path, frame);
    if (!part.is_none()) args.BandPart = part.cast<std::pair<int, int>>();
    if (!given.is_none()) {
        std::vector<serix::ReplicateSeries> replicates;
        for (const py::handle k : given.cast<py::list>()) {
            const auto [index, failure, bytes, unsmoothed] = k.cast<std::tuple<int, std::string, std::string, bool>>();
            std::vector<float> values(bytes.size() / sizeof(float));
            if (values.size() * sizeof(float) != bytes.size())
                throw py::value_error("a band replicate's series is a whole number of 4-byte floats");
            std::memcpy(values.data(), bytes.data(), bytes.size());
            replicates.push_back({index, failure, std::move(values), unsmoothed});
        }
        args.BandGiven = std::move(replicates);
    }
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
    if (!out.Result)
        return py::make_tuple("error", out.ErrorTitle, out.ErrorText, serix::FailureKindName(out.ErrorKind));
    return py::make_tuple("ok", ResultDict(*out.Result));
}

py::tuple ChooseColumns(const std::vector<std::string>& columns, std::size_t rows,
                        const std::array<std::optional<std::string>, 4>& given) {
    try {
        const serix::FrameFields f = serix::ChooseFrameColumns(columns, rows, given);
        return py::make_tuple("ok", py::make_tuple(f.Name, f.Date, f.Value, f.Cases));
    } catch (const serix::Failure& e) {
        return py::make_tuple("error", e.Title(), e.Text(), serix::FailureKindName(e.Kind()));
    }
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "Serix's native call; use serix.analyze.";
    m.attr("__version__") = SERIX_VERSION;
    m.def("analyze", &Analyze, py::arg("options"), py::arg("path"), py::arg("frame"), py::arg("part") = py::none(),
          py::arg("given") = py::none());
    m.def("option_texts", &OptionTexts, py::arg("arguments"));
    m.def("option_rows", &OptionRowsForPython);
    m.def("choose_columns", &ChooseColumns, py::arg("columns"), py::arg("rows"), py::arg("given"));
}
