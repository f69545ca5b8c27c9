// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The condition of a case selection, taken apart: its postfix tokens and its comparisons.
#include <optional>
#include <string>
#include <vector>

#include "query/selection_condition.h"
#include "state/run_state.h"
#include "state/table.h"

namespace serix {

// The condition tables hold this many comparisons.
inline constexpr int kMaxConditions = 10;

struct CaseSelection {
    std::string Condition;    // as typed: upper case, trimmed (for QueryReport)
    std::string CleanedText;  // as ConvertToReversePolish left it
    Vec1<std::string> RpnTokens;
    std::vector<SelectionCondition> Conditions;  // in postfix order
};

inline bool IsJoiningOperator(const std::string& token) { return token == "&" || token == "|"; }

// Converts the answer to the prompt and parses every comparison against the columns, setting
// QueryReport to a line break, "Query Specification: " and the condition as each one is read.
// A token without a comparison operator shows "Condition not found" and gives nullopt: the
// selection ends there and nothing else changes; with st.Query.StrictQuery it ends the run
// instead, with "Condition not found" and the token. A comparison whose name is no column makes
// a note (NoteUnknownColumns) and compares 0. More than kMaxConditions comparisons, or a
// postfix list that does not reduce to one truth value, end the run with a message naming the
// condition.
std::optional<CaseSelection> ParseSelection(RunState& st, const std::string& answer, const InputColumns& columns);

// st.Query.QueryColumns := the distinct file columns the comparisons name, in order of first
// use; each comparison's Slot points at its column's entry (0 for a comparison without a column).
void AssignQueryColumns(QueryState& query, CaseSelection& selection);

}  // namespace serix
