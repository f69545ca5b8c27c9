// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/column_recognition.h"

#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/letter_case.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

// Links input columns to the four record fields, first by known column names and then by asking
// the user. A reader calls MatchColumnName for its columns, then AskMissingColumns for the fields
// still open; both record their result in the same ColumnMatch, where ColumnAssigned tells a real
// column 0 from one not yet set. These labels are indexed by ColumnField, so slot 0 stays empty.
const char* const kFieldLabel[5] = {"", "VARIABLE", "DATE", "VALUE", "N"};

// Expects a name already in lower case. No name belongs to two fields, so a column feeds at most
// one.
bool IsKnownName(int field, const std::string& lower) {
    switch (field) {
        case kFieldName: return lower == "variable" || lower == "varname";
        case kFieldDate: return lower == "date";
        case kFieldValue: return lower == "value" || lower == "index" || lower == "dlpct" || lower == "pctleft";
        case kFieldCases: return lower == "n" || lower == "ncases";
        default: return false;
    }
}

}  // namespace

// Returns a reference so that callers can assign through it; any number other than the first three
// fields lands on the cases column.
int& ColumnMatch::Column(int field) {
    switch (field) {
        case kFieldName: return NameColumn;
        case kFieldDate: return DateColumn;
        case kFieldValue: return ValueColumn;
        default: return CasesColumn;
    }
}

void MatchColumnName(ColumnMatch& match, const std::string& name, int column) {
    const std::string lower = LowerCase(name);
    for (int field = kFieldName; field <= kFieldCases; ++field) {
        if (!IsKnownName(field, lower)) continue;
        match.Column(field) = column;
        match.ColumnAssigned[field] = true;
    }
}

std::string MissingColumnPrompt(int field, const std::vector<ListedColumn>& list) {
    std::string text = std::string("Serix did not find a column label for ") + kFieldLabel[field] +
                       ". Enter a number from this list or cancel to abort:\r\n";
    for (const ListedColumn& c : list) text += "\r\n" + IntText(c.Number) + "  " + c.Name;
    return text;
}

void AskMissingColumns(ColumnMatch& match, Dialogs& ui, const std::vector<ListedColumn>& list, int answerOffset) {
    for (int field = kFieldName; field <= kFieldCases; ++field) {
        if (match.ColumnAssigned[field]) continue;
        const std::optional<std::string> answer = ui.Ask(
            {PromptKind::MissingColumn, MissingColumnPrompt(field, list), kColumnPromptTitle, "", kFieldLabel[field]});
        // Leaves by exception, so fields answered before this one stay assigned in match.
        if (!answer || answer->empty()) throw Cancelled{};
        const std::optional<double> x = ParseDouble(*answer);
        if (!x)
            RaiseTypeMismatch(std::string("the answer \"") + EchoText(*answer) + "\" to the prompt for the " + kFieldLabel[field] +
                              " column is not a number");
        // The offset turns the typed number into the reader's own numbering: an answer of 3 gives
        // column 3 with offset 0 and column 2 with offset 1.
        match.Column(field) = ToInt32(*x - answerOffset,
                                      std::string("the answer \"") + EchoText(*answer) + "\" to the prompt for the " +
                                          kFieldLabel[field] + " column");
        match.ColumnAssigned[field] = true;
    }
}

}  // namespace serix
