// SPDX-License-Identifier: GPL-3.0-or-later
// The R package's native part: plain R values from R/analyze.R in, plain R values out. The data
// frame conversion is in R/frame.R, the unwrapping of R's vectors here; every check and step is
// in the core, and the arguments are the core's option table.
#include <Rcpp.h>
#include <R_ext/Rdynload.h>

#include "api/option_names.h"

#include <cmath>
#include <cstdio>

#include "api/binding_call.h"
#include "api/option_table.h"
#include "platform/number_text.h"
#include "platform/failure.h"
#include "results/result_summary.h"

namespace {

using serix::AnalysisResult;
using serix::BindingArguments;
using serix::FrameColumns;

// An absent key and a NULL value both count as not given. The name is looked for first because
// reading a list by a name it lacks throws in Rcpp.
bool Given(const Rcpp::List& l, const char* key) {
    return l.containsElementNamed(key) && !Rf_isNull(l[key]);
}

// NA_character_ becomes an empty optional, so a missing text stays apart from "" and from the
// literal text "NA", which a plain conversion to std::string would make of it.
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

// Names come as numbers or as texts, and dates as texts or as numbers; one form of each is filled
// and the other stays empty. When both forms of names are given, name_numbers wins and names is
// not read. The remaining keys are read without a test, so the R side has to supply them.
FrameColumns FrameOf(const Rcpp::List& f) {
    FrameColumns c;
    if (Given(f, "name_numbers"))
        c.NameNumbers = Doubles(f["name_numbers"]);
    else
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
    // One vector is added per list element, in list order, so a query column keeps the position
    // its name has in query_names. The two lengths are not compared here.
    const Rcpp::List columns = f["query_columns"];
    for (R_xlen_t i = 0; i < columns.size(); ++i) c.QueryColumns.push_back(Doubles(columns[i]));
    return c;
}

// Being noreturn, it can end a function that must return a value, as in ElementText, without a
// dummy return after it.
[[noreturn]] void Refuse(const std::string& text) { serix::RaiseUsage(serix::kProgramName, text); }

// R's numbers are doubles: whole ones up to 2^53 are exact and are handed over in digits.
constexpr double kLargestExactWhole = 9007199254740992.0;

// A fraction is refused instead of rounded: 3 gives "3", while 2.5 raises the usage error. The
// sign is kept, and whether the number suits the option is not judged here.
std::string WholeText(double x, const serix::OptionRow& row) {
    if (x != std::floor(x)) Refuse(std::string(row.Name) + " takes a whole number, not " + serix::ShortestText(x));
    // Above 2^53 neighbouring doubles are at least 2 apart, so the number held may not be the one
    // typed, and the run would quietly use another seed. 2^53 itself passes. Only numbers get
    // here: ElementText returns a seed given as text before this test.
    if (std::fabs(x) > kLargestExactWhole && row.Type == serix::OptionType::Seed)
        Refuse("seed takes a whole number up to 2^53 as a number; give a larger seed as text, such as "
               "\"18446744073709551615\"");
    // With a sign and the closing zero byte the longest text takes 311 bytes. The format never
    // uses an exponent, so 1e5 becomes "100000", not "1e+05".
    char digits[400];  // the largest double has 309 digits
    std::snprintf(digits, sizeof digits, "%.0f", x);
    return digits;
}

// One element of a vector as text: a text, or a whole number in digits.
std::string ElementText(SEXP x, R_xlen_t i, const serix::OptionRow& row) {
    // The order and the extra logical test matter. R counts a logical vector as numeric, so
    // without the test TRUE would pass as "1". A factor is not numeric to R and reaches its own
    // branch, which takes the label and not the internal code: a factor whose first level is
    // "1990" gives "1990", not "1".
    if (Rf_isString(x)) return Rcpp::as<std::string>(Rcpp::CharacterVector(x)[i]);
    if (Rf_isNumeric(x) && !Rf_isLogical(x)) return WholeText(Rcpp::NumericVector(x)[i], row);
    if (Rf_isFactor(x)) return Rcpp::as<std::string>(Rcpp::CharacterVector(Rf_asCharacterFactor(x))[i]);
    Refuse(std::string(row.Name) + " takes a text or a number, not " + Rf_type2char(TYPEOF(x)));
}

// NA_STRING is one shared object, so comparing pointers tells a missing text from the text "NA".
// ISNAN takes NaN as missing along with NA_real_. A factor is stored as integers, so its missing
// entries are found in that case. Other types count as not missing, which leaves it to ElementText
// to refuse them.
bool ElementIsNA(SEXP x, R_xlen_t i) {
    switch (TYPEOF(x)) {
        case STRSXP: return STRING_ELT(x, i) == NA_STRING;
        case REALSXP: return ISNAN(REAL(x)[i]);
        case INTSXP: return INTEGER(x)[i] == NA_INTEGER;
        case LGLSXP: return LOGICAL(x)[i] == NA_LOGICAL;
        default: return false;
    }
}

// One argument as the option table's texts: R's vectors unwrapped (one value, or the fields of a
// date entry, or the named answers of columns), every range and choice left to the core.
std::vector<std::string> TextsOf(const serix::OptionRow& row, SEXP x) {
    using serix::OptionType;
    // This returns before the length and NA checks below, so a flag never raises an error: NA, 1,
    // "true" and c(TRUE, TRUE) all give "false". The length is tested before the first element is
    // read, as a zero-length vector has none.
    if (row.Type == OptionType::Flag) {  // as isTRUE
        const bool on = Rf_isLogical(x) && Rf_xlength(x) == 1 && LOGICAL(x)[0] == TRUE;
        return {on ? "true" : "false"};
    }
    const R_xlen_t n = Rf_xlength(x);
    if (row.Type == OptionType::ColumnAnswers) {
        std::vector<std::string> answers;
        // An unnamed vector has NULL here and gives answers with an empty field, such as "=3", for
        // the core to judge.
        const SEXP names = Rf_getAttrib(x, R_NamesSymbol);
        for (R_xlen_t i = 0; i < n; ++i) {
            const std::string field = Rf_isNull(names) ? std::string() : CHAR(STRING_ELT(names, i));
            // A list holds each answer in a vector of its own, read at position 0; a plain vector
            // holds them all, read at position i. So c(a = 1, b = 2) and list(a = 1, b = 2) both
            // give "a=1" and "b=2".
            const SEXP element = Rf_isNewList(x) ? VECTOR_ELT(x, i) : x;
            const R_xlen_t at = Rf_isNewList(x) ? 0 : i;
            if (ElementIsNA(element, at)) Refuse("columns has an NA: give each field a column number");
            answers.push_back(field + "=" + ElementText(element, at, row));
        }
        return answers;
    }
    // A zero-length vector is refused for date entries too. A date entry may have more than one
    // element, and no upper limit is set here.
    if (n != 1 && !(row.Type == OptionType::DateEntry && n > 1))
        Refuse(std::string(row.Name) + " takes one value, not " + std::to_string(n));
    std::string joined;
    for (R_xlen_t i = 0; i < n; ++i) {
        if (ElementIsNA(x, i)) Refuse(std::string(row.Name) + " is NA: give it a value or leave it out");
        // Seed is left out of this test on purpose: text is the way to give a seed too large for a
        // double.
        if (row.Type == OptionType::Whole && Rf_isString(x))
            Refuse(std::string(row.Name) + " takes a whole number, not a text");
        // A number vector c(1990, 3) becomes "1990-3". The dash depends on the position, not on
        // whether the text so far is empty, so an empty first field keeps its place: c("", "3")
        // gives "-3".
        joined += (i == 0 ? "" : "-") + ElementText(x, i, row);
    }
    return {joined};
}

// The name is checked before the value, so an unknown argument is refused even when it is NULL.
// The list must have names, since an argument is found by its name alone.
serix::OptionTexts OptionTextsOf(const Rcpp::List& arguments) {
    serix::OptionTexts texts;
    const Rcpp::CharacterVector names = arguments.names();
    for (R_xlen_t i = 0; i < arguments.size(); ++i) {
        const std::string name = Rcpp::as<std::string>(names[i]);
        const serix::OptionRow* row = serix::FindOption(name);
        if (!row || !serix::Offers(*row, serix::FrontEnd::Binding)) Refuse("Unknown argument \"" + name + "\".");
        const SEXP x = arguments[i];
        if (Rf_isNull(x)) continue;  // not given: the table's default
        texts[name] = TextsOf(*row, x);
    }
    return texts;
}

// The shape of a failure shared by the three entry points. The kind travels as its name, so the R
// code does not depend on the enum's numeric values.
Rcpp::List Failed(const std::string& title, const std::string& text, serix::FailureKind kind) {
    return Rcpp::List::create(Rcpp::Named("ok") = false, Rcpp::Named("title") = title, Rcpp::Named("text") = text,
                              Rcpp::Named("kind") = serix::FailureKindName(kind));
}

// Builds one column by applying the field function to each row. Whatever number or bool it returns
// is stored as R's double, and no rows give a zero-length vector, so the columns made from one
// table always have equal lengths.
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
    // The range constructor turns the elements into doubles, and an empty range gives a
    // zero-length vector, so "lower" and "upper" are there even when they have no values.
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
    // A dimension without figures gets NA in the three columns instead of losing its row, which
    // keeps them in line with the other columns.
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
        kinds.push_back(serix::NoteKindKey(n.Kind));
        texts.push_back(n.Text);
        std::string joined;
        // A note's items become one text so that the column has one entry per note: "a" and "b"
        // give "a, b", and no items give "".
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
        Rcpp::Named("aggregation") = std::string(r.Scheme.name), Rcpp::Named("years_per_period") = r.YearsPerPeriod,
        Rcpp::Named("query") = r.Query, Rcpp::Named("records_in_range") = r.RecordsInRange,
        Rcpp::Named("log") = r.LogText, Rcpp::Named("prn") = r.PrnText, Rcpp::Named("log_path") = r.LogPath,
        Rcpp::Named("prn_path") = r.PrnPath, Rcpp::Named("summary") = serix::ResultSummaryText(r));
    // Assigning to a name the list lacks appends it. Without a band, "band" and
    // "band_construction" are therefore absent, not NULL. The seed is cast because a numeric
    // vector holds only doubles, which are exact for whole numbers up to 2^53.
    if (r.Band)
        out["band"] = Rcpp::NumericVector::create(Rcpp::Named("replicates") = r.Band->Replicates,
                                                  Rcpp::Named("failed") = r.Band->Failed,
                                                  Rcpp::Named("seed") = static_cast<double>(r.Band->Seed));
    out["smoother"] = r.Smoother;
    if (r.Band) out["band_construction"] = r.Band->Construction;
    return out;
}

// Has the signature R_ToplevelExec calls. On a pending interrupt R_CheckUserInterrupt does not
// return but jumps to that top level, which then reports FALSE; nothing with a destructor may live
// in this function.
void CheckInterrupt(void*) { R_CheckUserInterrupt(); }

// An interrupt (Ctrl-C, Esc) during a long run; R's own check would jump over the C++ frames, so
// it runs at a top level of its own.
bool Interrupted() { return R_ToplevelExec(CheckInterrupt, nullptr) == FALSE; }

}  // namespace

// The arguments as named lists of character vectors, or ("ok" = FALSE, title, text).
extern "C" SEXP serix_option_texts(SEXP arguments) {
    BEGIN_RCPP
    try {
        // A Failure is caught inside and returned as a list, so title, text and kind reach R
        // separately. Other C++ exceptions, such as a failed Rcpp conversion, go on to END_RCPP,
        // which turns them into R errors.
        const serix::OptionTexts given = OptionTextsOf(Rcpp::List(arguments));
        Rcpp::List texts(given.size());
        Rcpp::CharacterVector names(given.size());
        R_xlen_t i = 0;
        for (const auto& [name, values] : given) {
            // The index moves on only in the second statement, so a name and its values land in
            // the same position. The order is the container's, not that of the call.
            names[i] = name;
            texts[i++] = Rcpp::wrap(values);
        }
        texts.attr("names") = names;
        return Rcpp::List::create(Rcpp::Named("ok") = true, Rcpp::Named("texts") = texts);
    } catch (const serix::Failure& e) {
        return Failed(e.Title(), e.Text(), e.Kind());
    }
    END_RCPP
}

// Takes texts in the shape serix_option_texts returns them, a named list of character vectors, and
// passes them on without looking them up in the option table. A NULL path or frame leaves that
// argument unset.
extern "C" SEXP serix_analyze(SEXP texts, SEXP path, SEXP frame) {
    BEGIN_RCPP
    BindingArguments args;
    if (!Rf_isNull(path)) args.Path = Rcpp::as<std::string>(path);
    if (!Rf_isNull(frame)) args.Frame = FrameOf(Rcpp::List(frame));
    const Rcpp::List given(texts);
    const Rcpp::CharacterVector names = given.names();
    for (R_xlen_t i = 0; i < given.size(); ++i)
        args.Options[Rcpp::as<std::string>(names[i])] = Rcpp::as<std::vector<std::string>>(given[i]);
    // Interrupted calls into R, whose API is bound to its main thread, so the callback has to run
    // on the thread this function was called on.
    const serix::BindingOutcome out = serix::RunForBinding(args, Interrupted);
    // R/error.R hands an interrupt on as R's own, once the C++ frames are gone.
    if (out.Cancelled) return Rcpp::List::create(Rcpp::Named("ok") = false, Rcpp::Named("interrupted") = true);
    // Cancellation is dealt with first, so an interrupted run is reported neither as a failure nor
    // as a result. This test must stay ahead of the dereference below.
    if (!out.Result) return Failed(out.ErrorTitle, out.ErrorText, out.ErrorKind);
    Rcpp::List ok = ResultList(*out.Result);
    // ResultList does not set "ok" itself; adding it here gives the R code one field to test
    // whatever the outcome.
    ok.push_front(true, "ok");
    return ok;
    END_RCPP
}

// The last argument is read by position and needs four entries; a NULL entry leaves its optional
// empty, meaning no column was named for it.
extern "C" SEXP serix_choose_columns(SEXP columns, SEXP rows, SEXP given) {
    BEGIN_RCPP
    std::array<std::optional<std::string>, 4> names;
    const Rcpp::List g(given);
    for (int f = 0; f < 4; ++f)
        if (!Rf_isNull(g[f])) names[static_cast<std::size_t>(f)] = Rcpp::as<std::string>(g[f]);
    try {
        // The row count is read as a double because R's integers end at 2^31 - 1 while a longer
        // count comes as a double. It must not be negative, as the cast to an unsigned type would
        // then be undefined.
        const serix::FrameFields f = serix::ChooseFrameColumns(Rcpp::as<std::vector<std::string>>(columns),
                                                              static_cast<std::size_t>(Rcpp::as<double>(rows)), names);
        return Rcpp::List::create(Rcpp::Named("ok") = true,
                                  Rcpp::Named("fields") = Rcpp::IntegerVector::create(f.Name, f.Date, f.Value, f.Cases));
    } catch (const serix::Failure& e) {
        return Failed(e.Title(), e.Text(), e.Kind());
    }
    END_RCPP
}

// R calls this by its name, R_init_ plus the library's name, when it loads the library. The number
// in each row is the argument count that .Call checks, so it has to change along with the
// function's parameters. The null row ends the table.
extern "C" void R_init_serix(DllInfo* dll) {
    static const R_CallMethodDef calls[] = {{"serix_analyze", reinterpret_cast<DL_FUNC>(&serix_analyze), 3},
                                            {"serix_option_texts", reinterpret_cast<DL_FUNC>(&serix_option_texts), 1},
                                            {"serix_choose_columns", reinterpret_cast<DL_FUNC>(&serix_choose_columns), 3},
                                            {nullptr, nullptr, 0}};
    R_registerRoutines(dll, nullptr, calls, nullptr, nullptr);
    // Turns off lookup of symbols that are not registered, so a new entry point cannot be called
    // from R until it has a row in the table above.
    R_useDynamicSymbols(dll, FALSE);
}
