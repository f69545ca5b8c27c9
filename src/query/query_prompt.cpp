// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/query_prompt.h"

namespace serix {

// Builds the text shown when the user is asked for a condition: first the column names, then fixed
// rules and an example. The names run over NumColumns columns starting at FirstColumn, the same
// range that MatchConditionColumn searches, so a listed name is one that a condition can use.
std::string QueryPrompt(const InputColumns& columns) {
    const std::string crlf = "\r\n";
    std::string prompt = "Column Names:" + crlf;
    for (int c = columns.FirstColumn; c < columns.FirstColumn + columns.NumColumns; ++c)
        prompt += "     " + columns.ColumnName(c) + crlf;
    const char* const rules[] = {
        "",
        "Case Selection:",
        "Enter a selection criterion of the form",
        "VARNAME OPERATOR VALUE,",
        "where (1) VARNAME is one of the column names above,",
        "(2) OPERATOR is one these 6:",
        "<, >, <=, >=, =, or <>",
        "(3) VALUE is a number.",
        "",
        "Example: topic<10",
        "",
        "Conditions may also be joined with the boolean operators  AND  and OR as in:",
        "topic=1 and subtopic<3",
        "",
        "Specifications are not case sensitive.",
        "",
    };
    // An empty entry in the list becomes a blank line.
    for (const char* line : rules) prompt += line + crlf;
    return prompt + "Specify a condition for selection";
}

}  // namespace serix
