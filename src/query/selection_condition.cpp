// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/selection_condition.h"

#include <cmath>

#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/letter_case.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// Takes one comparison token apart and later tests values against it. ParseCondition splits the
// token at its operator and looks up the column here, where the first match in column order wins;
// ConditionHolds then applies the stored operator number to a record's value. A name that matches
// nothing is not an error at this point and leaves the column unset.
std::optional<int> MatchConditionColumn(const std::string& name, const InputColumns& columns) {
    const std::string wanted = UpperCase(name);
    for (int c = columns.FirstColumn; c < columns.FirstColumn + columns.NumColumns; ++c)
        if (UpperCase(columns.ColumnName(c)) == wanted) return c;
    return std::nullopt;
}

}  // namespace

std::optional<SelectionCondition> ParseCondition(const std::string& token, int position, const InputColumns& columns) {
    // Two-character operators are tried first; otherwise topic<=10 would split at "<" and leave
    // "=10" as the number.
    for (int op = 1; op <= kNumComparisonOperators; ++op) {
        const std::string_view symbol = ComparisonOperators[op];
        const std::size_t at = token.find(symbol);
        if (at == std::string::npos) continue;

        SelectionCondition c;
        c.Position = position;
        c.Operator = op;
        c.ColumnName = std::string(TrimSpaces(std::string_view(token).substr(0, at)));
        const std::string numberText(TrimSpaces(std::string_view(token).substr(at + symbol.size())));
        const std::optional<float> number = ParseFloat(numberText);
        if (!number)
            RaiseTypeMismatch("the condition " + EchoText(token) + " compares with \"" + EchoText(numberText) +
                              "\", which is not a number");
        c.Number = *number;
        c.ConditionColumn = MatchConditionColumn(c.ColumnName, columns);
        return c;
    }
    return std::nullopt;
}

bool ConditionHolds(const SelectionCondition& condition, float value) {
    // Needed for "<>" above all, because NaN != n is true in C++.
    if (std::isnan(value)) return false;
    // Both sides are floats, so equality is exact at that precision: a file's 8-byte 0.1, once
    // narrowed, equals a typed 0.1.
    const float n = condition.Number;
    switch (condition.Operator) {
        case 1: return value != n;
        case 2: return value <= n;
        case 3: return value >= n;
        case 4: return value == n;
        case 5: return value < n;
        case 6: return value > n;
        default: return false;
    }
}

}  // namespace serix
