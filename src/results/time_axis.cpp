// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/iso_week.h"
#include "platform/number_text.h"

namespace serix {

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Finest first; which units make sense depends on the length of a period.
std::vector<TimeAxisUnit> CandidateUnits(AxisUnit finest) {
    std::vector<TimeAxisUnit> units;
    if (finest == AxisUnit::Day) units.insert(units.end(), {{TimeUnit::Day, 1}, {TimeUnit::Week, 1}});
    if (finest == AxisUnit::Week) units.insert(units.end(), {{TimeUnit::IsoWeek, 1}, {TimeUnit::IsoWeek, 2}});
    if (finest <= AxisUnit::Month) units.push_back({TimeUnit::Month, 1});
    if (finest <= AxisUnit::Quarter) units.insert(units.end(), {{TimeUnit::Quarter, 1}, {TimeUnit::Quarter, 2}});
    for (int years : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000}) units.push_back({TimeUnit::Year, years});
    return units;
}

long long QuarterNumber(const CivilDate& d) { return d.year * 4LL + (d.month - 1) / 3; }

// Weeks counted from the Monday 1 January 1900 (serial 2).
long long WeekNumber(const CivilDate& d) { return FloorDiv(SerialFromDate(d.year, d.month, d.day) - 2, 7); }

// Which unit of the axis a day falls in.
long long UnitKey(const TimeAxisUnit& u, const CivilDate& d) {
    switch (u.unit) {
        case TimeUnit::Day: return (d.year * 12LL + d.month) * 32 + d.day;
        case TimeUnit::Week: return (d.year * 12LL + d.month) * 4 + std::min((d.day - 1) / 7, 3);
        case TimeUnit::IsoWeek: return FloorDiv(WeekNumber(d), u.step);
        case TimeUnit::Month: return d.year * 12LL + d.month;
        case TimeUnit::Quarter: return FloorDiv(QuarterNumber(d), u.step);
        case TimeUnit::Year: return FloorDiv(d.year, u.step);
    }
    return 0;
}

// Whether a day is the first of its unit: the first period gets a tick only then, so that a
// range starting in March has no tick for its year.
bool StartsUnit(const TimeAxisUnit& u, const CivilDate& d) {
    switch (u.unit) {
        case TimeUnit::Day: return true;
        case TimeUnit::Week: return d.day == 1 || d.day == 8 || d.day == 15 || d.day == 22;
        case TimeUnit::IsoWeek: {
            const long long w = WeekNumber(d);
            return SerialFromDate(d.year, d.month, d.day) - 2 == w * 7 && w % u.step == 0;
        }
        case TimeUnit::Month: return d.day == 1;
        case TimeUnit::Quarter: return d.day == 1 && (d.month - 1) % 3 == 0 && QuarterNumber(d) % u.step == 0;
        case TimeUnit::Year: return d.day == 1 && d.month == 1 && d.year % u.step == 0;
    }
    return false;
}

std::string TickLabel(const TimeAxisUnit& u, const CivilDate& d) {
    char buf[32];
    switch (u.unit) {
        case TimeUnit::Day:
        case TimeUnit::Week: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day); break;
        case TimeUnit::IsoWeek: return IsoWeekText(IsoWeekOf(SerialFromDate(d.year, d.month, d.day)));
        case TimeUnit::Month: std::snprintf(buf, sizeof buf, "%s %d", kMonthNames[d.month - 1], d.year); break;
        case TimeUnit::Quarter: std::snprintf(buf, sizeof buf, "%d Q%d", d.year, (d.month - 1) / 3 + 1); break;
        case TimeUnit::Year: return IntText(d.year);
    }
    return buf;
}

// A gap of one label height between neighbouring labels.
bool Overlap(const AxisTick& a, const AxisTick& b) {
    const double need = (ChartTextWidth(a.label, kChartLabelSize) + ChartTextWidth(b.label, kChartLabelSize)) / 2 +
                        kChartLabelSize;
    return b.pos - a.pos < need;
}

// The unit's ticks; with stopAtOverlap, only as far as the first pair that would overlap (the unit
// is then too fine, and a long daily axis need not label all its days to find that out).
std::vector<AxisTick> TicksOf(const AnalysisResult& r, const TimeAxisUnit& u, const std::function<double(int)>& xOf,
                              bool stopAtOverlap, bool& fits) {
    std::vector<AxisTick> ticks;
    fits = true;
    long long previous = 0;
    for (int p = 1; p <= static_cast<int>(r.Periods.size()); ++p) {
        const CivilDate d = PeriodStartDate(r, p);
        const long long key = UnitKey(u, d);
        if (p == 1 ? StartsUnit(u, d) : key != previous) {
            ticks.push_back({xOf(p), TickLabel(u, d)});
            if (ticks.size() >= 2 && Overlap(ticks[ticks.size() - 2], ticks.back())) {
                fits = false;
                if (stopAtOverlap) return ticks;
            }
        }
        previous = key;
    }
    return ticks;
}

}  // namespace

CivilDate PeriodStartDate(const AnalysisResult& r, int p) {
    const PeriodScheme& s = r.Scheme;
    if (s.daysPerPeriod > 0) return DateOfSerial(r.BeginDate + s.daysPerPeriod * (p - 1));
    const float label = r.Periods[static_cast<std::size_t>(p - 1)].Label;
    const float year = std::floor(label);
    const int y = static_cast<int>(year);
    // The part after the year, scaled back, lies within a rounding step of the month or quarter.
    if (s.rule == PeriodRule::PartsOfYear)
        return {y, (static_cast<int>(std::nearbyint((label - year) * s.labelDivisor)) - 1) * s.monthsPerPeriod + 1, 1};
    return {y, 1, 1};
}

std::vector<AxisTick> TimeAxisTicks(const AnalysisResult& r, const std::function<double(int)>& xOf,
                                    TimeAxisUnit& chosen) {
    bool fits = false;
    for (const TimeAxisUnit& u : CandidateUnits(r.Scheme.finestAxis)) {
        std::vector<AxisTick> ticks = TicksOf(r, u, xOf, true, fits);
        if (ticks.empty()) continue;
        chosen = u;
        if (fits) return ticks;
    }
    // Too narrow even for the coarsest unit: keep the labels that fit after the one before.
    std::vector<AxisTick> kept;
    for (AxisTick& t : TicksOf(r, chosen, xOf, false, fits))
        if (kept.empty() || !Overlap(kept.back(), t)) kept.push_back(std::move(t));
    return kept;
}

}  // namespace serix
