// SPDX-License-Identifier: GPL-3.0-or-later
// The result writers (series CSV, JSON, SVG chart) over extreme series: the results of a few
// small runs, one per aggregation and number of dimensions, with their values, band, item and
// pair counts replaced by arbitrary ones (infinities, NaN, the largest floats, one value in
// every period). Each writer must end, its output sized by the periods and the chart's pixels
// whatever the values; the JSON must parse and the CSV must hold one line per period.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/binding_call.h"
#include "results/results_json.h"
#include "results/series_csv.h"
#include "results/svg_canvas.h"

namespace {

[[noreturn]] void Wrong(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A small run: three items read at twenty times, a period or two apart as the aggregation goes.
serix::AnalysisResult SmallRun(const char* aggregation, double dayStep, int dimensions) {
    serix::FrameColumns f;
    f.NameColumn = "variable";
    f.DateColumn = "date";
    for (int item = 0; item < 3; ++item)
        for (int month = 0; month < 20; ++month) {
            f.Names.push_back(std::string("item") + static_cast<char>('a' + item));
            f.Dates.push_back(32874.0 + month * dayStep + item);
            f.Values.push_back(50.0 + 10.0 * ((month * (item + 3)) % 7) + item);
            f.Cases.push_back(1000.0);
        }
    serix::BindingArguments a;
    a.Frame = std::move(f);
    a.Options["aggregation"] = {aggregation};
    if (aggregation == std::string("years")) a.Options["years"] = {"2"};
    a.Options["dimensions"] = {std::to_string(dimensions)};
    serix::BindingOutcome out = serix::RunForBinding(a, {});
    if (!out.Result) Wrong("the base run failed");
    // The report's texts are no writer's input: not copied for every input.
    out.Result->LogText.clear();
    out.Result->PrnText.clear();
    return std::move(*out.Result);
}

const std::vector<serix::AnalysisResult>& Bases() {
    static const std::vector<serix::AnalysisResult> bases = [] {
        std::vector<serix::AnalysisResult> runs;
        const std::pair<const char*, double> aggregations[] = {
            {"daily", 1.5}, {"monthly", 30.4}, {"quarterly", 91.3}, {"annual", 365.25}, {"years", 730.5}};
        for (const auto& [aggregation, dayStep] : aggregations)
            for (int dimensions : {1, 2}) runs.push_back(SmallRun(aggregation, dayStep, dimensions));
        return runs;
    }();
    return bases;
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    float Float() {
        const std::uint8_t how = Byte();
        const float values[] = {0.0f,
                                -0.0f,
                                5e16f,
                                -5e16f,
                                std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::min(),
                                1e-30f,
                                100.0f};
        if (how < 0x80) return values[how % (sizeof values / sizeof values[0])];
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    int Count() {
        const std::uint8_t how = Byte();
        if (how == 0xff) return std::numeric_limits<int>::max();
        if (how == 0xfe) return std::numeric_limits<int>::min();
        return how;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<serix::AnalysisResult>& bases = Bases();
    Bytes in(data, size);
    const std::uint8_t choice = in.Byte();
    serix::AnalysisResult r = bases[choice % bases.size()];
    const bool band = (choice & 0x80) != 0;
    // One value for every period, or a value of its own for each.
    const bool flat = (choice & 0x40) != 0;
    for (serix::DimensionSeriesResult& s : r.Series) {
        const float first = in.Float();
        for (float& v : s.Value) v = flat ? first : in.Float();
        for (int& items : s.Items) items = in.Count();
        for (std::int64_t& pairs : s.Pairs) pairs = static_cast<std::int64_t>(in.Count()) * in.Count();
        if (band) {
            s.Lower.resize(s.Value.size());
            s.Upper.resize(s.Value.size());
            for (std::size_t i = 0; i < s.Value.size(); ++i) {
                s.Lower[i] = in.Float();
                s.Upper[i] = in.Float();
            }
        }
    }
    const double width = 40 + in.Byte() * 8, height = 40 + in.Byte() * 4;

    const std::string csv = serix::SeriesCsvText(r);
    const std::size_t lines = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
    if (lines != 1 + r.Series.size() * r.Periods.size()) Wrong("the series CSV has not one line per period");

    // The JSON document (the costliest writer, for figures the series change little) every other
    // input.
    if ((choice & 0x20) && !nlohmann::json::accept(serix::ResultsJsonText(r))) Wrong("the JSON does not parse");

    const std::string svg = serix::ResultsChartSvg(r, width, height);
    // Generous: every period's point and bar, a tick per few pixels, a fixed frame.
    const double bound = 4096.0 * (static_cast<double>(r.Periods.size()) + 1) * r.Series.size() + 64.0 * (width + height);
    if (static_cast<double>(svg.size()) > bound) Wrong("the chart grows beyond its periods and pixels");
    if (svg.rfind("</svg>") == std::string::npos) Wrong("the chart is not closed");
    return 0;
}
