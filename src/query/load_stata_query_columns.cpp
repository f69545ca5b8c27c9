// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/load_stata_query_columns.h"

#include <limits>

#include "input/stata_layout.h"
#include "platform/failure.h"
#include "platform/memory_limit.h"
#include "platform/number_text.h"
#include "query/query_columns.h"

namespace serix {

namespace {

// Fetches the values of the selection's columns from a Stata file and stores them by observation
// number and slot. LoadStataQueryColumns reads the whole file and hands the bytes to
// LoadStataQueryBytes, which parses the layout, compares it with the counts of the first read,
// sizes the table and fills it column by column through QueryValue.
const char* const kLoaderTitle = "Read error in Module LoadStataQueryColumns";

// A condition compares 32-bit floats; a missing value matches no comparison.
float QueryValue(const StataNumber& x) {
    // ConditionHolds rejects NaN under all six operators, "<>" included.
    if (x.missing) return std::numeric_limits<float>::quiet_NaN();
    switch (x.kind) {
        case StataKind::Float: return x.single;
        case StataKind::Double: return QueryFloat(x.real);
        // Whole numbers beyond 2^24 may be rounded here: 16777217 becomes 16777216.
        default: return static_cast<float>(x.whole);
    }
}

}  // namespace

void LoadStataQueryColumns(RunState& st, const std::string& path, int columnCount) {
    // The callee gets only a span, so this vector has to live until the call returns.
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    LoadStataQueryBytes(st, bytes, path, columnCount);
}

void LoadStataQueryBytes(RunState& st, std::span<const unsigned char> bytes, const std::string& path, int columnCount) {
    ByteCursor in(bytes, path, kLoaderTitle);
    const StataLayout layout = ParseStataLayout(in);
    const std::int32_t n = st.Obs.NumRecords;
    // Values are matched to records by number alone, so a different count would pair them with the
    // wrong observations.
    if (layout.nobs != n || layout.nvar != st.Columns.NumColumns)
        in.Fail(0, "the file has changed since it was first read: it now has " + IntText(layout.nobs) +
                       " observations and " + IntText(layout.nvar) + " variables instead of " + IntText(n) + " and " +
                       IntText(st.Columns.NumColumns) + ".");

    QueryState& q = st.Query;
    if (columnCount < 0 || columnCount > q.QueryColumns.Size())
        RaiseCheck(kLoaderTitle, "the case selection names " + IntText(columnCount) + " columns but lists " +
                                     IntText(q.QueryColumns.Size()) + ".");
    // Checked before Redim allocates; 1000 records and 2 columns count as 1001 * 3 = 3003 floats.
    CheckTableSize("the selection's " + IntText(columnCount) + " columns of " + IntText(n) + " records",
                   (static_cast<std::uint64_t>(n) + 1) * (static_cast<std::uint64_t>(columnCount) + 1), sizeof(float));
    q.QueryValues.Redim(n, columnCount);
    for (int k = 1; k <= columnCount; ++k) {
        const int c = q.QueryColumns(k);
        if (c < 1 || c > layout.nvar || !layout.Type(c).IsNumeric()) continue;  // strings leave 0
        for (std::int32_t r = 1; r <= n; ++r) q.QueryValues(r, k) = QueryValue(ReadStataValue(in, layout, r, c));
    }
}

}  // namespace serix
