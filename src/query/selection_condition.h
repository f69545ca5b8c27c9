// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One comparison of a case selection, such as topic<10: a column, an operator and a number.
#include <optional>
#include <string>

#include "state/run_state.h"

namespace serix {

// The six operators in search order: 1 "<>", 2 "<=", 3 ">=", 4 "=", 5 "<", 6 ">".
inline const char* const ComparisonOperators[] = {"", "<>", "<=", ">=", "=", "<", ">"};
inline constexpr int kNumComparisonOperators = 6;

struct SelectionCondition {
    int Position = 0;  // in RpnTokens
    std::string ColumnName;
    int Operator = 0;  // 1..6 in ComparisonOperators
    float Number = 0.0f;
    std::optional<int> ConditionColumn;  // the file column it names; none: it compares 0
    int Slot = 0;                        // its column's slot in QueryValues; 0 without a column
};

// Takes a token apart at the first entry of ComparisonOperators that occurs in it: the trimmed
// text before it is the column name, the trimmed text after it the number. nullopt when no
// operator occurs. A number that cannot be read raises the type-mismatch failure naming the
// condition. The column is matched without regard to letter case, the first in column order.
std::optional<SelectionCondition> ParseCondition(const std::string& token, int position, const InputColumns& columns);

// value OPERATOR number as 32-bit floats; a missing value (NaN) satisfies no condition.
bool ConditionHolds(const SelectionCondition& condition, float value);

}  // namespace serix
