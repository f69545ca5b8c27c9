// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/case_selection.h"

#include <algorithm>

#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/letter_case.h"
#include "platform/number_text.h"
#include "query/convert_to_reverse_polish.h"
#include "query/unknown_column_note.h"

namespace serix {

namespace {

// Every "&" and "|" must find two truth values below it, and one must remain at the end.
bool ReducesToOneValue(const Vec1<std::string>& rpn) {
    // Depth counts the truth values waiting on the stack. Tokens a, b, & give 1, 2, 1 and pass; a,
    // b alone end at 2 and fail, and no tokens at all end at 0.
    int depth = 0;
    for (int i = 1; i <= rpn.Size(); ++i) {
        if (!IsJoiningOperator(rpn(i))) {
            ++depth;
        } else if (depth < 2) {
            return false;
        } else {
            // Two values are taken and one result is put back.
            --depth;
        }
    }
    return depth == 1;
}

}  // namespace

// Converts the answer to reverse Polish order, parses each comparison in that order, and only then
// checks that the operators fit. A comparison that cannot be parsed raises a failure under
// StrictQuery; otherwise a message is shown and the empty result tells the caller there is no
// selection.
std::optional<CaseSelection> ParseSelection(RunState& st, const std::string& answer, const InputColumns& columns) {
    CaseSelection sel;
    sel.Condition = std::string(TrimSpaces(UpperCase(answer)));
    sel.CleanedText = sel.Condition;
    sel.RpnTokens = ConvertToReversePolish(sel.CleanedText);

    // Collected before parsing so that the limit message can give the full number of conditions.
    std::vector<int> positions;
    for (int i = 1; i <= sel.RpnTokens.Size(); ++i)
        if (!IsJoiningOperator(sel.RpnTokens(i))) positions.push_back(i);

    for (const int position : positions) {
        // Checked as each comparison is read: one without an operator before the eleventh
        // ends the selection first.
        if (sel.Conditions.size() == static_cast<std::size_t>(kMaxConditions))
            RaiseCheck(kProgramName, "The selection {" + EchoText(sel.Condition) + "} joins " + std::to_string(positions.size()) +
                                         " conditions; at most " + std::to_string(kMaxConditions) + " can be joined.");
        std::optional<SelectionCondition> c = ParseCondition(sel.RpnTokens(position), position, columns);
        if (!c) {
            if (st.Query.StrictQuery)
                RaiseCheck(kProgramName, "Condition not found: \"" + EchoText(sel.RpnTokens(position)) +
                                             "\" in the selection {" + EchoText(sel.Condition) +
                                             "} has no comparison (<>, <=, >=, =, < or >), so the selection "
                                             "cannot be applied.");
            st.UI->ShowMessage(kProgramName, "Condition not found", MessageIcon::None);
            return std::nullopt;
        }
        sel.Conditions.push_back(std::move(*c));
        st.Query.QueryReport = "\r\nQuery Specification: " + sel.Condition;
    }
    // Comes after the loop, so a condition without a comparison is reported ahead of a misplaced
    // operator.
    if (!ReducesToOneValue(sel.RpnTokens)) RaiseUnevaluable(sel.CleanedText);
    NoteUnknownColumns(st, sel, columns);
    return sel;
}

// Gives each distinct column one slot, numbered from 1 in order of first use, and lists the
// columns in QueryColumns. Conditions on columns 7, 3 and 7 get slots 1, 2 and 1, and QueryColumns
// holds 7, 3.
void AssignQueryColumns(QueryState& query, CaseSelection& selection) {
    std::vector<int> columns;
    for (SelectionCondition& c : selection.Conditions) {
        // A condition without a column takes no slot and its Slot is left untouched.
        if (!c.ConditionColumn) continue;
        auto at = std::find(columns.begin(), columns.end(), *c.ConditionColumn);
        // The iterator is taken anew from insert, because growing the vector can invalidate the
        // old one.
        if (at == columns.end()) at = columns.insert(columns.end(), *c.ConditionColumn);
        c.Slot = static_cast<int>(at - columns.begin()) + 1;
    }
    query.QueryColumns.Redim(static_cast<int>(columns.size()));
    for (std::size_t k = 0; k < columns.size(); ++k) query.QueryColumns(static_cast<int>(k) + 1) = columns[k];
}

}  // namespace serix
