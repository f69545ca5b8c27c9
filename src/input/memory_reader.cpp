// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/memory_reader.h"

#include <cmath>

#include "input/record_columns.h"
#include "input/record_dates.h"
#include "platform/count_limits.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

const char* const kReaderTitle = "Read error in Module ReadMemoryRecords";

std::string RecordWhere(const RunState& st, std::int32_t r, const InputRecord& record) {
    return st.Settings.InputPath + ", record " + IntText(r) + " (" + EchoText(record.Name) + ")";
}

// NaN becomes the missing reading before any range test. An infinity, or a number such as 1e39,
// has no finite float and raises the failure, with field as the word for it in the message.
float Reading(double x, const RunState& st, std::int32_t r, const InputRecord& record, const char* field) {
    if (std::isnan(x)) return kMissingReading;
    const std::optional<float> f = NarrowReading(x);
    if (!f) RaiseOverflow(RecordWhere(st, r, record) + ": the " + field + " " + ShortestText(x) +
                          " does not fit a 32-bit float");
    return *f;
}

std::int32_t Cases(double x, const RunState& st, std::int32_t r, const InputRecord& record) {
    if (std::isnan(x) || x == 0.0) return 1000;
    const double whole = RoundHalfEven(x);
    // Tested after rounding and before the cast, which is undefined for a double outside the
    // range: 2147483647.4 rounds to 2147483647 and passes, while 2147483647.5 rounds to 2147483648
    // and raises.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        RaiseOverflow(RecordWhere(st, r, record) + ": the number of cases " + ShortestText(x) + " does not fit 32 bits");
    return static_cast<std::int32_t>(whole);
}

}  // namespace

// Fills st in place while checking, so a failure at a later record leaves the columns and the
// earlier records already written.
void ReadMemoryRecords(RunState& st) {
    const std::string& name = st.Settings.InputPath;
    if (!st.Settings.Memory) RaiseCheck(kReaderTitle, "no records were given for " + name + ".");
    const MemoryInput& input = *st.Settings.Memory;

    InputColumns& columns = st.Columns;
    columns.NumColumns = static_cast<int>(input.ColumnNames.size());
    columns.FirstColumn = 1;
    columns.ColumnNames = input.ColumnNames;
    if (input.Records.empty()) RaiseCheck(kReaderTitle, name + " holds no records.");
    // Compared as size_t, before the count is narrowed to 32 bits below.
    if (input.Records.size() > static_cast<std::size_t>(kMaxCount))
        RaiseOverflow(name + ": " + IntText(static_cast<long long>(input.Records.size())) +
                      " records are more than the " + IntText(kMaxCount) + " a run can take");

    ObservationTable& obs = st.Obs;
    const auto n = static_cast<std::int32_t>(input.Records.size());
    obs.NumRecords = n;
    DimensionRecords(obs, n);
    // The table and the messages number records from 1, the input vector from 0.
    for (std::int32_t r = 1; r <= n; ++r) {
        const InputRecord& record = input.Records[static_cast<std::size_t>(r - 1)];
        // Only the length of the query values is checked here; the values are not copied into the
        // table.
        if (record.QueryValues.size() != input.ColumnNames.size())
            RaiseCheck(kReaderTitle, RecordWhere(st, r, record) + " has " +
                                         IntText(static_cast<long long>(record.QueryValues.size())) +
                                         " query values for " + IntText(columns.NumColumns) + " query columns.");
        obs.ObsName.Set(r, record.Name);
        // A fraction of a day serial is a time of day (a time stamp's): dropped, as every file
        // reader drops it, so that the record falls on its day; the floor, before zero too.
        obs.ObsDate(r) = Reading(std::floor(record.Date), st, r, record, "date");
        // Two limits apply in turn: 1e39 already fails in Reading, while 1e20 fits a float and is
        // refused by the range test below. A missing value passes both.
        obs.ObsValue(r) = Reading(record.Value, st, r, record, "value");
        if (!IsValueInRange(obs.ObsValue(r)))
            RaiseOverflow(RecordWhere(st, r, record) + ": the value " + ShortestText(record.Value) + " " + ValueRangeText());
        obs.ObsCases(r) = Cases(record.Cases, st, r, record);
    }

    // Runs after the loop because it reads the filled dates and values. Besides counting, it sets
    // BeginDate and EndDate, which stay untouched when the count is 0.
    if (RecordDateRange(st, n) == 0)
        RaiseCheck(kReaderTitle, name + ": none of its " + IntText(n) +
                                     " records has both a date and a value; every one of them is missing one.");
}

}  // namespace serix
