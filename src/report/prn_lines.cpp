// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "platform/day_serial.h"
#include "platform/number_format.h"
#include "platform/number_text.h"
#include "platform/rounding.h"
#include "report/report_lines.h"

namespace serix {

std::string PrnLine(const RunState& st, int p) {
    const RunSettings& s = st.Settings;
    const EstimationState& e = st.Est;
    const float label = s.PeriodLabel(p);
    const float year = std::floor(label);
    const long long yearNumber = static_cast<long long>(year);
    const std::string tail = "\t" + FormatNumber(e.Latent(3, p), "###0.000") + "\t" +
                             FormatNumber(e.PeriodSeriesCount(p), "#####0") + "\t" +
                             FormatNumber(e.PeriodDyadCount(p), "#####0");

    switch (s.Scheme.prn) {
        case PrnLayout::YearAndPart: {
            // The label is year + month / 100, year + quarter / 10 or ISO year + week / 100, held
            // as a float: the part after the year, scaled back in float, lies within a rounding
            // step of the sub-period.
            const float fraction = label - year;
            const float scaled = fraction * s.LabelDivisor;
            return IntText(yearNumber) + "\t" + IntText(static_cast<long long>(RoundHalfEven(scaled))) + tail;
        }
        case PrnLayout::FirstAndLastYear: return IntText(yearNumber) + "\t" + IntText(yearNumber + s.NumYears - 1) + tail;
        case PrnLayout::SerialAndDate: {
            const std::int32_t serial = s.BeginDate + p - 1;
            return IntText(serial) + "\t" + IsoDateText(serial) + tail;
        }
        case PrnLayout::Year: break;
    }
    return IntText(yearNumber) + tail;
}

void WritePrnLines(RunState& st) {
    st.Report.Log.WriteLine("");
    // Created only when the first dimension ends; the log's creation has removed the series
    // file of an earlier run, so a run stopped before this point leaves none.
    if (!st.Report.PrnOpen) {
        if (st.Report.WriteFiles)
            st.Report.Prn.Open(st.Report.PrnPath);
        else
            st.Report.Prn.OpenInMemory(st.Report.PrnPath);
        st.Report.PrnOpen = true;
    }
    for (int p = 1; p <= st.Settings.NumPeriods; ++p) st.Report.Prn.WriteLine(PrnLine(st, p));
}

}  // namespace serix
