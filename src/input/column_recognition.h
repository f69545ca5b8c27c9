// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which input column feeds which record field: by the column's name, else by the user's answer.
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace serix {

enum ColumnField { kFieldName = 1, kFieldDate = 2, kFieldValue = 3, kFieldCases = 4 };

// Per reader run. Column numbers are in the file kind's numbering (Stata from 1, worksheet from 0).
struct ColumnMatch {
    int NameColumn = 0, DateColumn = 0, ValueColumn = 0, CasesColumn = 0;
    bool ColumnAssigned[5] = {};  // by ColumnField; slot 0 unused

    int& Column(int field);
};

// Lower-cases name and, when it is a known name of a field, assigns column to that field (a later
// match overwrites an earlier one).
void MatchColumnName(ColumnMatch& match, const std::string& name, int column);

// One entry of the list shown in the prompt: the number the user types and the column's name.
struct ListedColumn {
    int Number = 0;
    std::string Name;
};

// The prompt text for one missing field (title "Column Headers").
std::string MissingColumnPrompt(int field, const std::vector<ListedColumn>& list);
inline const char* const kColumnPromptTitle = "Column Headers";

// Asks once for every field not yet assigned, in field order. The answer x is a position in the
// list; the column becomes x - answerOffset taken to the nearest whole number (half to even): Stata
// passes 0 (column x), the worksheet 1 (column x - 1). An empty or cancelled answer ends the run
// (Cancelled); an answer that is no number, or beyond 32 bits, raises the failure naming it.
void AskMissingColumns(ColumnMatch& match, Dialogs& ui, const std::vector<ListedColumn>& list, int answerOffset);

}  // namespace serix
