// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/query_subtopics.h"

#include <algorithm>

#include "input/record_dates.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "prep/record_count.h"
#include "query/case_selection.h"
#include "query/load_query_columns.h"
#include "query/query_prompt.h"
#include "query/select_records.h"

namespace serix {

// Runs the case selection from prompt to compacted table. QuerySubtopics asks for the condition,
// has it parsed, assigns slots to its columns and loads their values; ApplySelection then
// evaluates each record and compacts the observations. The compaction happens in place before the
// checks on what is left, so the table is already reduced when either of them fails.
void ApplySelection(RunState& st, const CaseSelection& selection, std::int32_t recordCount) {
    const Vec1<int> selected = EvaluateSelection(selection, st.Query.QueryValues, recordCount);
    const std::int32_t kept = CompactRecords(st.Obs, selected, recordCount);
    if (kept == 0) RaiseCheck(kProgramName, "No cases remaining after selection, execution aborting");
    const std::string keptText = IntText(kept) + " records after query";
    st.UI->SetCaption(keptText);
    st.Query.QueryReport += "\r\n" + keptText;
    // As after reading the file: without a usable record the date range would be the old one.
    if (RecordDateRange(st, kept) == 0)
        RaiseCheck(kProgramName, "None of the " + IntText(kept) + " records kept by the selection {" +
                                     EchoText(selection.Condition) + "} has both a date and a value.");
}

void QuerySubtopics(RunState& st, std::int32_t recordCount, int columnCount) {
    // The record loops count in 32 bits.
    CheckRecordCount(st.Obs, recordCount, false);
    // A copy, so that limiting the number of columns for the prompt and the parser leaves
    // st.Columns as it was.
    InputColumns columns = st.Columns;
    columns.NumColumns = std::min(columnCount, static_cast<int>(columns.ColumnNames.size()));

    // A prompt closed without an answer is parsed as an empty condition.
    const std::string answer = st.UI->Ask({PromptKind::QueryCondition, QueryPrompt(columns), kProgramName, "", ""}).value_or("");
    std::optional<CaseSelection> selection = ParseSelection(st, answer, columns);
    if (!selection) return;
    // Must come before the load: it fills the QueryColumns that the loaders read and the Slots by
    // which the evaluation finds its values.
    AssignQueryColumns(st.Query, *selection);
    LoadQueryColumns(st, recordCount, st.Query.QueryColumns.Size());
    ApplySelection(st, *selection, recordCount);
}

}  // namespace serix
