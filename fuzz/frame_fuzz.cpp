// SPDX-License-Identifier: GPL-3.0-or-later
// The data-frame path of the bindings over arbitrary records: names, day serials, values and
// cases as a language hands them over (extreme, negative, fractional, missing), under every
// aggregation, one or two dimensions and a small band. Every call ends with a result whose
// report is finished, or with the program's own message; nothing else may come out.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "api/binding_call.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    double Raw() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    std::int16_t Short() {
        const int high = Byte();
        return static_cast<std::int16_t>(high << 8 | Byte());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// A few values that lie at the edges of what a double column may hold.
double Extreme(std::uint8_t which) {
    const double values[] = {0.0,
                             -0.0,
                             1e18,
                             -1e18,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             3.4028235e38,
                             -1e9,
                             2958465.5,
                             -693593.75,
                             0.5,
                             1e-40};
    return values[which % (sizeof values / sizeof values[0])];
}

[[noreturn]] void Wrong(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024) return 0;  // a hundred records show every path; more only slow the search
    Bytes in(data, size);
    const std::uint8_t flags = in.Byte();
    serix::BindingArguments a;
    const char* const aggregations[] = {"daily", "monthly", "quarterly", "annual", "years"};
    const char* const aggregation = aggregations[(flags & 7) % 5];
    a.Options["aggregation"] = {aggregation};
    if (aggregation == std::string("years")) a.Options["years"] = {std::to_string(1 + in.Byte() % 12)};
    a.Options["dimensions"] = {(flags & 8) ? "2" : "1"};
    a.Options["smoothing"] = {(flags & 16) == 0 ? "true" : "false"};
    a.Options["eccentric"] = {(flags & 32) != 0 ? "true" : "false"};
    // A band only now and then: each replicate is a run of its own.
    if ((flags & 64) && (flags & 16)) a.Options["band"] = {std::to_string(2 + in.Byte() % 2)};
    a.Options["threads"] = {"1"};

    // Days between readings as the aggregation's periods go, so that a run has tens of periods,
    // not tens of thousands.
    const double dayStep[] = {1, 30, 91, 365, 365};
    const double step = dayStep[(flags & 7) % 5];
    serix::FrameColumns f;
    f.NameColumn = "variable";
    f.DateColumn = "date";
    const bool numberNames = (flags & 128) != 0;
    while (!in.Empty()) {
        const std::uint8_t sel = in.Byte();
        if (numberNames)
            f.NameNumbers.push_back((sel & 7) == 7 ? Extreme(in.Byte()) : sel & 7);
        else
            f.Names.push_back(std::string("item") + static_cast<char>('a' + (sel & 7)));
        // Days from 1990 on, whole or with a time of day, or the extremes, or any double at all.
        switch ((sel >> 3) & 3) {
            case 0: f.Dates.push_back(32874.0 + (in.Byte() % 48) * step); break;
            case 1: f.Dates.push_back(32874.0 + (in.Byte() % 48) * step + (in.Short() / 32768.0)); break;
            case 2: f.Dates.push_back(Extreme(in.Byte())); break;
            default: f.Dates.push_back(in.Raw()); break;
        }
        f.Values.push_back((sel & 32) ? (sel & 64 ? in.Raw() : Extreme(in.Byte())) : in.Byte() / 2.55);
        f.Cases.push_back((sel & 128) ? Extreme(in.Byte()) : in.Byte() * 10.0);
    }
    if (f.Values.empty()) return 0;
    // A range of millions of periods (a daily run from year 100 to 9999) is a valid run, and a slow
    // one by its nature: left to the benchmarks.
    double first = INFINITY, last = -INFINITY;
    for (double d : f.Dates)
        if (std::isfinite(d)) first = std::min(first, d), last = std::max(last, d);
    if (last - first > 3000.0 * step) return 0;
    a.Frame = std::move(f);

    const serix::BindingOutcome out = serix::RunForBinding(a, {});
    if (out.Result) {
        if (!out.Result->Finished) Wrong("a result whose report is not finished");
        if (out.Result->LogText.empty() || out.Result->PrnText.empty()) Wrong("a result without its report");
        if (!out.ErrorText.empty()) Wrong("a result with a message");
    } else if (out.ErrorText.empty() || out.ErrorTitle.empty()) {
        Wrong("neither a result nor a message");
    }
    return 0;
}
