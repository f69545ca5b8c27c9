// SPDX-License-Identifier: GPL-3.0-or-later
// The case selection's conditions. An input whose first byte is even is typed as a condition as
// it stands: the conversion, the parse and the evaluation either work or end with the program's
// own message. Otherwise its bytes draw a condition as a tree (tests/support/condition_oracle.h)
// and records to test it on: the selection must read the condition's text and keep exactly the
// records that the tree, evaluated on its own, says satisfy it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "query/case_selection.h"
#include "query/select_records.h"
#include "support/condition_oracle.h"

namespace {

const std::vector<std::string> kColumns = {"Topic", "SubTopic", "a", "b", "c"};

// The file's columns, Stata-numbered, and `records` records of their values.
void Table(serix::RunState& st, int records) {
    st.Columns.NumColumns = static_cast<int>(kColumns.size());
    st.Columns.FirstColumn = 1;
    st.Columns.ColumnNames = kColumns;
    st.Obs.NumRecords = records;
}

// The selection's verdict on each record, as the case selection forms it.
std::vector<int> Select(serix::RunState& st, serix::CaseSelection& sel, const std::vector<std::vector<float>>& rows) {
    serix::AssignQueryColumns(st.Query, sel);
    const int n = static_cast<int>(rows.size());
    const serix::Vec1<int>& slots = st.Query.QueryColumns;
    st.Query.QueryValues.Redim(n, slots.Size());
    for (int k = 1; k <= slots.Size(); ++k)
        for (int r = 1; r <= n; ++r) st.Query.QueryValues(r, k) = rows[r - 1][slots(k) - 1];
    const serix::Vec1<int> selected = serix::EvaluateSelection(sel, st.Query.QueryValues, n);
    std::vector<int> verdict;
    for (int r = 1; r <= n; ++r) verdict.push_back(selected(r));
    return verdict;
}

void TypedAsItStands(const std::uint8_t* data, std::size_t size) {
    serix::RunState st;
    Table(st, 3);
    const std::vector<std::vector<float>> rows = {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {20, 0.5f, 7, 1, 2}};
    try {
        std::optional<serix::CaseSelection> sel =
            serix::ParseSelection(st, std::string(reinterpret_cast<const char*>(data), size), st.Columns);
        if (sel) Select(st, *sel, rows);
    } catch (const serix::Failure&) {
    }
}

void DrawnAgainstTheOracle(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const serix::testing::Choose choose = [&](unsigned bound) -> unsigned {
        if (bound <= 1) return 0;
        unsigned v = 0;
        for (unsigned range = 1; range < bound && at < size; range <<= 8) v = (v << 8) | data[at++];
        return v % bound;
    };
    const serix::testing::OracleCondition condition = serix::testing::DrawCondition(kColumns, choose, 10);
    if (condition.text.size() > 120) return;  // longer than a condition may be
    std::vector<std::vector<float>> rows;
    for (int r = 0; r < 8; ++r) rows.push_back(serix::testing::DrawRecord(kColumns.size(), choose));

    serix::RunState st;
    Table(st, static_cast<int>(rows.size()));
    std::optional<serix::CaseSelection> sel;
    try {
        sel = serix::ParseSelection(st, condition.text, st.Columns);
    } catch (const serix::Failure& f) {
        std::fprintf(stderr, "{%s}: %s\n", condition.text.c_str(), f.Text().c_str());
        std::abort();
    }
    if (!sel) {
        std::fprintf(stderr, "{%s}: Condition not found\n", condition.text.c_str());
        std::abort();
    }
    const std::vector<int> verdict = Select(st, *sel, rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if ((verdict[r] == 1) == condition.Holds(rows[r])) continue;
        std::fprintf(stderr, "{%s} record %zu:", condition.text.c_str(), r + 1);
        for (float v : rows[r]) std::fprintf(stderr, " %g", static_cast<double>(v));
        std::fprintf(stderr, ": the selection says %d\n", verdict[r]);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        TypedAsItStands(data + 1, size - 1);
    else
        DrawnAgainstTheOracle(data + 1, size - 1);
    return 0;
}
