// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/select_records.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "query/case_selection.h"
#include "support/condition_oracle.h"
#include "support/scripted_dialogs.h"

namespace serix {
namespace {

using testing::Choose;
using testing::OracleCondition;

const std::vector<std::string> kColumns = {"Topic", "SubTopic", "a", "b", "c"};

// The selection's verdict on each record: the condition typed, converted, parsed against the
// columns and evaluated as the case selection does it.
std::vector<int> Verdicts(const std::string& condition, const std::vector<std::vector<float>>& rows) {
    testing::ScriptedDialogs ui;
    RunState st;
    st.UI = &ui;
    st.Columns.NumColumns = static_cast<int>(kColumns.size());
    st.Columns.FirstColumn = 1;
    st.Columns.ColumnNames = kColumns;
    std::optional<CaseSelection> sel = ParseSelection(st, condition, st.Columns);
    EXPECT_TRUE(sel) << condition;
    if (!sel) return {};
    AssignQueryColumns(st.Query, *sel);
    const int n = static_cast<int>(rows.size());
    st.Query.QueryValues.Redim(n, st.Query.QueryColumns.Size());
    for (int k = 1; k <= st.Query.QueryColumns.Size(); ++k)
        for (int r = 1; r <= n; ++r) st.Query.QueryValues(r, k) = rows[r - 1][st.Query.QueryColumns(k) - 1];
    const Vec1<int> selected = EvaluateSelection(*sel, st.Query.QueryValues, n);
    std::vector<int> v;
    for (int r = 1; r <= n; ++r) v.push_back(selected(r));
    return v;
}

// Precedence as the conditions' own rules give it, before the random ones below.
TEST(SelectRecords, WorkedConditions) {
    const std::vector<std::vector<float>> rows = {{0, 0, 1, 2, 0}, {0, 0, 1, 0, 3}, {0, 0, 0, 2, 3}, {0, 0, 1, 0, 0}};
    // a=1 and (b=2 or c=3): OR binds more tightly than AND.
    EXPECT_EQ(Verdicts("a=1 and b=2 or c=3", rows), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Verdicts("(a=1 and b=2) or c=3", rows), (std::vector<int>{1, 1, 1, 0}));
}

// Conditions drawn at random, typed with any letter case, blanks and spare parentheses: the
// selection keeps exactly the records that the drawn tree, evaluated on its own, keeps.
TEST(SelectRecords, DrawnConditionsSelectWhatTheirTreeSays) {
    std::mt19937 gen(20240611);
    const Choose choose = [&](unsigned bound) { return bound <= 1 ? 0u : static_cast<unsigned>(gen() % bound); };
    int checked = 0;
    for (int draw = 0; draw < 3000; ++draw) {
        const OracleCondition c = testing::DrawCondition(kColumns, choose, 10);
        if (c.text.size() > 120) continue;  // longer than a condition may be
        std::vector<std::vector<float>> rows;
        for (int r = 0; r < 12; ++r) rows.push_back(testing::DrawRecord(kColumns.size(), choose));
        const std::vector<int> verdicts = Verdicts(c.text, rows);
        ASSERT_EQ(verdicts.size(), rows.size()) << c.text;
        for (std::size_t r = 0; r < rows.size(); ++r)
            ASSERT_EQ(verdicts[r] == 1, c.Holds(rows[r])) << "{" << c.text << "} record " << r + 1;
        ++checked;
    }
    EXPECT_GT(checked, 2000);
}

}  // namespace
}  // namespace serix
