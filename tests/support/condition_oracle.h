// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An independent evaluator of case selection conditions, for the selection's tests and its fuzz
// target: a condition is drawn as a tree of comparisons joined by AND and OR and written out as a
// user could type it (letter case, blanks and parentheses vary); whether a record satisfies it is
// worked out from the tree, never from the text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace serix::testing {

// Where a draw's choices come from: a number in 0..bound-1 (a seeded generator in a test, the
// bytes of the input in a fuzz target).
using Choose = std::function<unsigned(unsigned bound)>;

struct ConditionNode;

struct OracleCondition {
    std::string text;     // as typed
    int comparisons = 0;  // how many it joins
    std::shared_ptr<const ConditionNode> root;

    // The record holds a value for each column (NaN where it is missing); a comparison on a name
    // that is no column compares 0, and a missing value satisfies no comparison.
    bool Holds(const std::vector<float>& record) const;
};

// A condition of at most maxComparisons comparisons over these columns (Stata-numbered from 1 in
// the record's order), now and then naming one that is no column.
OracleCondition DrawCondition(const std::vector<std::string>& columns, const Choose& choose, int maxComparisons);

// Values for the columns, drawn near the numbers that conditions compare with so that equal
// values occur; now and then missing (NaN).
std::vector<float> DrawRecord(std::size_t columns, const Choose& choose);

}  // namespace serix::testing
