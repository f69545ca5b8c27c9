// SPDX-License-Identifier: GPL-3.0-or-later
// The case selection's second read of a Stata data set.
#include <gtest/gtest.h>

#include <cmath>

#include "input/stata_reader.h"
#include "platform/failure.h"
#include "query/query_columns.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::StataData;
using testing::StataKind;
using testing::StataMissing;
using testing::TempDir;

// Checks that LoadStataQueryColumns reads chosen variables of a Stata file again into QueryValues,
// with a row per observation and a column per slot. Survey builds the three-row data set in the
// requested release and byte order. Each test writes it to a file, runs ReadStataFile on it first,
// then fills QueryColumns with variable numbers and makes the second read. One test replaces the
// file between the two reads and expects a Failure.
StataData Survey(int release, bool highByteFirst) {
    StataData d;
    d.release = release;
    d.highByteFirst = highByteFirst;
    d.variables = {{"varname", release >= 117 ? StataKind::StrL : StataKind::Str, 6},
                   {"subtopic", StataKind::Byte},
                   {"date", StataKind::Long},
                   {"value", StataKind::Float},
                   {"n", StataKind::Int},
                   {"topic", StataKind::Double},
                   {"note", StataKind::Str, 4}};
    d.rows = {{"A", -3.0, 14610.0, 50.0, 100.0, 1.0, "x"},
              {"B", 2.0, 14611.0, 51.0, 100.0, StataMissing{}, "y"},
              {"C", StataMissing{}, 14612.0, 52.0, 100.0, 4.5, "z"}};
    return d;
}

TEST(LoadStataQueryColumns, ValuesByObservationInEverySlot) {
    // Each pair is a release and whether the high byte comes first.
    for (auto [release, high] :
         {std::pair{110, false}, {113, true}, {115, false}, {117, true}, {118, false}, {119, true}}) {
        SCOPED_TRACE(release);
        TempDir dir;
        RunState st;
        const std::string path = WriteStata(dir, "s.dta", Survey(release, high));
        ReadStataFile(st, path);
        // topic comes after subtopic in the file but first among the slots; note is a string.
        st.Query.QueryColumns.Redim(4);
        st.Query.QueryColumns(1) = 6;
        st.Query.QueryColumns(2) = 2;
        st.Query.QueryColumns(3) = 7;
        // The data set has only seven variables, so 99 matches none of them.
        st.Query.QueryColumns(4) = 99;
        LoadStataQueryColumns(st, path, 4);
        const Mat1<float>& q = st.Query.QueryValues;
        ASSERT_EQ(q.Rows(), 3);
        ASSERT_EQ(q.Cols(), 4);
        EXPECT_EQ(q(1, 1), 1.0f);
        // A missing value arrives as NaN, which is unequal even to itself, so it takes isnan
        // rather than EXPECT_EQ.
        EXPECT_TRUE(std::isnan(q(2, 1)));
        EXPECT_EQ(q(3, 1), 4.5f);
        EXPECT_EQ(q(1, 2), -3.0f);  // bytes are signed
        EXPECT_EQ(q(2, 2), 2.0f);
        EXPECT_TRUE(std::isnan(q(3, 2)));
        // The string variable and the number without a variable both give 0 in every row, not NaN.
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(q(r, 3), 0.0f);
            EXPECT_EQ(q(r, 4), 0.0f);
        }
    }
}

TEST(LoadStataQueryColumns, AFileChangedSinceTheFirstReadIsNotUsed) {
    TempDir dir;
    RunState st;
    const std::string path = WriteStata(dir, "s.dta", Survey(118, false));
    ReadStataFile(st, path);
    StataData fewer = Survey(118, false);
    fewer.rows.pop_back();
    // Written under the same name, so the path still opens but holds two observations where the
    // first read found three.
    WriteStata(dir, "s.dta", fewer);
    st.Query.QueryColumns.Redim(1);
    st.Query.QueryColumns(1) = 2;
    try {
        LoadStataQueryColumns(st, path, 1);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.Title(), "Read error in Module LoadStataQueryColumns");
        EXPECT_NE(
            f.Text().find(path + ", byte 0: the file has changed since it was first read: it now has 2 observations"),
            std::string::npos)
            << f.Text();
    }
}

}  // namespace
}  // namespace serix
