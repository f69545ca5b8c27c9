// The R package's native part: plain R values from R/analyze.R in, plain R values out. The data
// frame conversion is in R/frame.R; every check and step is in the core.
#include <Rcpp.h>
#include <R_ext/Rdynload.h>

#include "api/binding_call.h"
#include "api/option_names.h"
#include "platform/failure.h"

namespace {

using serix::AnalysisResult;
using serix::BindingArguments;
using serix::FrameColumns;

bool Given(const Rcpp::List& l, const char* key) {
    return l.containsElementNamed(key) && !Rf_isNull(l[key]);
}

std::optional<std::string> OptionalText(const Rcpp::List& l, const char* key) {
    if (!Given(l, key)) return std::nullopt;
    const Rcpp::CharacterVector v = l[key];
    if (v.size() != 1 || Rcpp::CharacterVector::is_na(v[0])) return std::nullopt;
    return Rcpp::as<std::string>(v[0]);
}

std::vector<std::optional<std::string>> Texts(SEXP x) {
    const Rcpp::CharacterVector v(x);
    std::vector<std::optional<std::string>> texts;
    texts.reserve(v.size());
    for (R_xlen_t i = 0; i < v.size(); ++i)
        texts.push_back(Rcpp::CharacterVector::is_na(v[i]) ? std::nullopt
                                                           : std::optional<std::string>(Rcpp::as<std::string>(v[i])));
    return texts;
}

// R's NA_real_ is a NaN, the core's missing reading.
std::vector<double> Doubles(SEXP x) { return Rcpp::as<std::vector<double>>(x); }

FrameColumns FrameOf(const Rcpp::List& f) {
    FrameColumns c;
    c.Names = Texts(f["names"]);
    c.NameColumn = Rcpp::as<std::string>(f["name_column"]);
    c.DateColumn = Rcpp::as<std::string>(f["date_column"]);
    if (Given(f, "date_texts"))
        c.DateTexts = Texts(f["date_texts"]);
    else
        c.Dates = Doubles(f["dates"]);
    c.Values = Doubles(f["values"]);
    c.Cases = Doubles(f["cases"]);
    c.QueryNames = Rcpp::as<std::vector<std::string>>(f["query_names"]);
    const Rcpp::List columns = f["query_columns"];
    for (R_xlen_t i = 0; i < columns.size(); ++i) c.QueryColumns.push_back(Doubles(columns[i]));
    return c;
}

BindingArguments ArgumentsOf(const Rcpp::List& o, SEXP frame) {
    BindingArguments a;
    a.Path = OptionalText(o, "path");
    if (!Rf_isNull(frame)) a.Frame = FrameOf(Rcpp::List(frame));
    a.Kind = OptionalText(o, "kind");
    a.Aggregation = Rcpp::as<std::string>(o["aggregation"]);
    a.Years = OptionalText(o, "years");
    a.Begin = OptionalText(o, "begin");
    a.End = OptionalText(o, "end");
    a.Dimensions = Rcpp::as<int>(o["dimensions"]);
    a.Smoothing = Rcpp::as<bool>(o["smoothing"]);
    a.Smoother = OptionalText(o, "smoother");
    a.Eccentric = Rcpp::as<bool>(o["eccentric"]);
    a.Query = OptionalText(o, "query");
    if (Given(o, "columns")) {
        const Rcpp::CharacterVector columns = o["columns"];
        const Rcpp::CharacterVector fields = columns.names();
        for (R_xlen_t i = 0; i < columns.size(); ++i)
            a.Columns.emplace_back(Rcpp::as<std::string>(fields[i]), Rcpp::as<std::string>(columns[i]));
    }
    a.Sheet = OptionalText(o, "sheet");
    a.OutputDir = OptionalText(o, "output_dir");
    a.Root = OptionalText(o, "root");
    a.Band = Rcpp::as<int>(o["band"]);
    a.Seed = static_cast<std::uint64_t>(Rcpp::as<double>(o["seed"]));
    a.Threads = Rcpp::as<int>(o["threads"]);
    return a;
}

template <class T, class F>
Rcpp::NumericVector Column(const std::vector<T>& rows, F field) {
    Rcpp::NumericVector v(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) v[static_cast<R_xlen_t>(i)] = field(rows[i]);
    return v;
}

// The result as named lists of column vectors; R/result.R makes the data frames.
Rcpp::List ResultList(const AnalysisResult& r) {
    Rcpp::CharacterVector labels;
    for (const serix::PeriodResult& p : r.Periods) labels.push_back(p.LabelText);
    const Rcpp::List periods = Rcpp::List::create(
        Rcpp::Named("period") = Column(r.Periods, [](const auto& p) { return p.Index; }),
        Rcpp::Named("label") = labels,
        Rcpp::Named("start") = Column(r.Periods, [](const auto& p) { return p.Start; }),
        Rcpp::Named("end") = Column(r.Periods, [](const auto& p) { return p.End; }));

    Rcpp::List series;
    for (const serix::DimensionSeriesResult& s : r.Series)
        series.push_back(Rcpp::List::create(Rcpp::Named("dimension") = s.Dimension,
                                            Rcpp::Named("value") = Rcpp::NumericVector(s.Value.begin(), s.Value.end()),
                                            Rcpp::Named("items") = Rcpp::wrap(s.Items),
                                            Rcpp::Named("pairs") = Rcpp::wrap(s.Pairs),
                                            Rcpp::Named("lower") = Rcpp::NumericVector(s.Lower.begin(), s.Lower.end()),
                                            Rcpp::Named("upper") = Rcpp::NumericVector(s.Upper.begin(), s.Upper.end())));

    Rcpp::CharacterVector names;
    Rcpp::List loadings;
    for (const serix::ItemResult& i : r.Items) {
        names.push_back(i.Name);
        loadings.push_back(Rcpp::NumericVector(i.Loadings.begin(), i.Loadings.end()));
    }
    const Rcpp::List items = Rcpp::List::create(
        Rcpp::Named("item") = names, Rcpp::Named("periods") = Column(r.Items, [](const auto& i) { return i.Periods; }),
        Rcpp::Named("loadings") = loadings, Rcpp::Named("mean") = Column(r.Items, [](const auto& i) { return i.Mean; }),
        Rcpp::Named("sd") = Column(r.Items, [](const auto& i) { return i.SD; }));

    const auto& h = r.Iterations;
    const Rcpp::List iterations = Rcpp::List::create(
        Rcpp::Named("dimension") = Column(h, [](const auto& i) { return i.Dimension; }),
        Rcpp::Named("iteration") = Column(h, [](const auto& i) { return i.Iteration; }),
        Rcpp::Named("convergence") = Column(h, [](const auto& i) { return i.Convergence; }),
        Rcpp::Named("criterion") = Column(h, [](const auto& i) { return i.Criterion; }),
        Rcpp::Named("items") = Column(h, [](const auto& i) { return i.Items; }),
        Rcpp::Named("reliability") = Column(h, [](const auto& i) { return i.Reliability; }),
        Rcpp::Named("alpha_f") = Column(h, [](const auto& i) { return i.AlphaF; }),
        Rcpp::Named("alpha_b") = Column(h, [](const auto& i) { return i.AlphaB; }));

    const auto& d = r.DimensionInfo;
    auto figure = [](float x, bool has) { return has ? static_cast<double>(x) : NA_REAL; };
    const Rcpp::List dimensions = Rcpp::List::create(
        Rcpp::Named("dimension") = Column(d, [](const auto& x) { return x.Dimension; }),
        Rcpp::Named("converged") = Rcpp::LogicalVector(Column(d, [](const auto& x) { return x.Converged; })),
        Rcpp::Named("iterations") = Column(d, [](const auto& x) { return x.Iterations; }),
        Rcpp::Named("eigen_estimate") = Column(d, [&](const auto& x) { return figure(x.EigenEstimate, x.HasFigures); }),
        Rcpp::Named("eigen_possible") = Column(d, [&](const auto& x) { return figure(x.EigenPossible, x.HasFigures); }),
        Rcpp::Named("pct_variance") = Column(d, [&](const auto& x) { return figure(x.PctVariance, x.HasFigures); }));

    Rcpp::CharacterVector kinds, texts, noteItems;
    for (const serix::Note& n : r.Notes) {
        kinds.push_back(n.Kind);
        texts.push_back(n.Text);
        std::string joined;
        for (const std::string& i : n.Items) joined += (joined.empty() ? "" : ", ") + i;
        noteItems.push_back(joined);
    }
    const Rcpp::List notes = Rcpp::List::create(Rcpp::Named("kind") = kinds, Rcpp::Named("text") = texts,
                                                Rcpp::Named("items") = noteItems);

    Rcpp::List out = Rcpp::List::create(
        Rcpp::Named("periods") = periods, Rcpp::Named("series") = series, Rcpp::Named("items") = items,
        Rcpp::Named("iterations") = iterations, Rcpp::Named("dimensions") = dimensions, Rcpp::Named("notes") = notes,
        Rcpp::Named("metric") = Rcpp::NumericVector::create(Rcpp::Named("mean") = r.MetricMean,
                                                            Rcpp::Named("sd") = r.MetricSD),
        Rcpp::Named("aggregation") = r.Aggregation, Rcpp::Named("years_per_period") = r.YearsPerPeriod,
        Rcpp::Named("query") = r.Query, Rcpp::Named("records_in_range") = r.RecordsInRange,
        Rcpp::Named("log") = r.LogText, Rcpp::Named("prn") = r.PrnText, Rcpp::Named("log_path") = r.LogPath,
        Rcpp::Named("prn_path") = r.PrnPath);
    out["smoother"] = std::string(serix::SmootherName(r.Smoother));
    if (r.Band)
        out["band"] = Rcpp::NumericVector::create(Rcpp::Named("replicates") = r.Band->Replicates,
                                                  Rcpp::Named("failed") = r.Band->Failed,
                                                  Rcpp::Named("seed") = static_cast<double>(r.Band->Seed));
    if (r.Band) out["band_construction"] = r.Band->Construction;
    return out;
}

Rcpp::List Failed(const std::string& title, const std::string& text) {
    return Rcpp::List::create(Rcpp::Named("ok") = false, Rcpp::Named("title") = title, Rcpp::Named("text") = text);
}

void CheckInterrupt(void*) { R_CheckUserInterrupt(); }

// An interrupt (Ctrl-C, Esc) during a long run; R's own check would jump over the C++ frames, so
// it runs at a top level of its own.
bool Interrupted() { return R_ToplevelExec(CheckInterrupt, nullptr) == FALSE; }

}  // namespace

extern "C" SEXP serix_analyze(SEXP options, SEXP frame) {
    BEGIN_RCPP
    const BindingArguments args = ArgumentsOf(Rcpp::List(options), frame);
    const serix::BindingOutcome out = serix::RunForBinding(args, Interrupted);
    // R/error.R hands an interrupt on as R's own, once the C++ frames are gone.
    if (out.Cancelled) return Rcpp::List::create(Rcpp::Named("ok") = false, Rcpp::Named("interrupted") = true);
    if (!out.Result) return Failed(out.ErrorTitle, out.ErrorText);
    Rcpp::List ok = ResultList(*out.Result);
    ok.push_front(true, "ok");
    return ok;
    END_RCPP
}

extern "C" SEXP serix_choose_columns(SEXP columns, SEXP rows, SEXP given) {
    BEGIN_RCPP
    std::array<std::optional<std::string>, 4> names;
    const Rcpp::List g(given);
    for (int f = 0; f < 4; ++f)
        if (!Rf_isNull(g[f])) names[static_cast<std::size_t>(f)] = Rcpp::as<std::string>(g[f]);
    try {
        const serix::FrameFields f = serix::ChooseFrameColumns(Rcpp::as<std::vector<std::string>>(columns),
                                                              static_cast<std::size_t>(Rcpp::as<double>(rows)), names);
        return Rcpp::List::create(Rcpp::Named("ok") = true,
                                  Rcpp::Named("fields") = Rcpp::IntegerVector::create(f.Name, f.Date, f.Value, f.Cases));
    } catch (const serix::Failure& e) {
        return Failed(e.Title(), e.Text());
    }
    END_RCPP
}

extern "C" void R_init_serix(DllInfo* dll) {
    static const R_CallMethodDef calls[] = {{"serix_analyze", reinterpret_cast<DL_FUNC>(&serix_analyze), 2},
                                            {"serix_choose_columns", reinterpret_cast<DL_FUNC>(&serix_choose_columns), 3},
                                            {nullptr, nullptr, 0}};
    R_registerRoutines(dll, nullptr, calls, nullptr, nullptr);
    R_useDynamicSymbols(dll, FALSE);
}
