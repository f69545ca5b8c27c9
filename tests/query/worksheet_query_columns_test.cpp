// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet half of the case selection's second read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/failure.h"
#include "query/query_columns.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"

namespace serix {
namespace {

using testing::TempDir;
using testing::WorksheetWriter;

// Columns: A topic (numbers), B variable (labels), C date, D value, E subtopic; rows 1..3, row 2
// without a topic.
WorksheetWriter QuerySheet(int lastRow = 3) {
    WorksheetWriter w;
    // Declares the last column and last row, both counted from 0 with the names in row 0. A
    // lastRow of 4 announces a row for which no cells are written.
    w.Begin().Range(4, lastRow);
    w.Label(0, 0, "topic").Label(1, 0, "variable").Label(2, 0, "date").Label(3, 0, "value").Label(4, 0, "subtopic");
    // Mixes integer, label and number cells, so that the reader meets each kind in a requested
    // column.
    w.Integer(0, 1, 7).Label(1, 1, "A").Number(2, 1, 36526).Number(3, 1, 50).Number(4, 1, 2.5);
    w.Label(1, 2, "B").Number(2, 2, 36527).Number(3, 2, 51).Formula(4, 2, 4);
    w.Number(0, 3, 9.75).Label(1, 3, "C").Number(2, 3, 36528).Number(3, 3, 52)
        .Number(4, 3, std::numeric_limits<double>::quiet_NaN());
    return w.End();
}

// Sets the two things the load relies on: the record count of the first read and the column for
// each slot. Columns count from 0 here, slots from 1.
void Prepare(RunState& st, int numRecords, std::vector<int> columns) {
    st.Obs.NumRecords = numRecords;
    st.Query.QueryColumns.Redim(static_cast<int>(columns.size()));
    for (int i = 1; i <= static_cast<int>(columns.size()); ++i) st.Query.QueryColumns(i) = columns[static_cast<std::size_t>(i - 1)];
}

TEST(LoadWorksheetQueryColumns, ValuesByRowAndSlot) {
    TempDir dir;
    const std::string path = dir.Write("q.wk1", QuerySheet().Bytes());
    // Slot 1 column E (before A in the slots), slot 2 column A, slot 3 the label column B.
    RunState st;
    Prepare(st, 3, {4, 0, 1});
    // A leftover matrix of another size, to show that the load resizes it.
    st.Query.QueryValues.Redim(1, 1);
    st.Query.QueryValues(1, 1) = 99.0f;  // refilled from scratch
    // The last argument matches the number of slots prepared.
    LoadWorksheetQueryColumns(st, path, 3);
    const Mat1<float>& q = st.Query.QueryValues;
    ASSERT_EQ(q.Rows(), 3);
    ASSERT_EQ(q.Cols(), 3);
    EXPECT_EQ(q(1, 1), 2.5f);
    EXPECT_EQ(q(2, 1), 4.0f);  // a formula's current value
    // A NaN stored in the sheet stays missing, whereas an absent cell or a label reads as 0.
    EXPECT_TRUE(std::isnan(q(3, 1)));
    EXPECT_EQ(q(1, 2), 7.0f);
    EXPECT_EQ(q(2, 2), 0.0f);  // no cell
    EXPECT_EQ(q(3, 2), 9.75f);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(q(row, 3), 0.0f) << row;  // labels give 0
}

TEST(LoadWorksheetQueryColumns, OneColumnInTwoSlotsAndFailures) {
    TempDir dir;
    const std::string path = dir.Write("q.wk1", QuerySheet().Bytes());
    RunState st;
    // Both slots ask for column A, so its cells must reach each of them and not just the first
    // match.
    Prepare(st, 3, {0, 0});
    LoadWorksheetQueryColumns(st, path, 2);
    EXPECT_EQ(st.Query.QueryValues(3, 1), 9.75f);
    EXPECT_EQ(st.Query.QueryValues(3, 2), 9.75f);

    struct Case {
        std::string bytes;
        const char* expected;
    };
    // Each sheet no longer fits the three records already read: a different row count, no range,
    // an unexpected version, or bytes cut off at 60.
    const Case cases[] = {
        {QuerySheet(4).Bytes(), "the sheet now ends at row 4, but 3 records were read from it"},
        {WorksheetWriter().Begin().End().Bytes(), "now has no range record"},
        {WorksheetWriter().Begin(1031).Bytes(), "version is 1031"},
        {QuerySheet().Bytes().substr(0, 60), "the file ends inside the record"},
    };
    for (const Case& c : cases) {
        const std::string changed = dir.Write("changed.wk1", c.bytes);
        RunState again;
        Prepare(again, 3, {0});
        try {
            LoadWorksheetQueryColumns(again, changed, 1);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.expected;
        } catch (const Failure& f) {
            EXPECT_NE(f.Text().find(changed), std::string::npos) << f.Text();
            EXPECT_NE(f.Text().find(c.expected), std::string::npos) << f.Text();
        }
    }
}

}  // namespace
}  // namespace serix
