// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/unknown_column_note.h"

#include <algorithm>
#include <set>

#include "platform/echo_text.h"
#include "platform/letter_case.h"

namespace serix {

namespace {

// Edits from a to b: letters added, dropped or changed, and two neighbours swapped.
int SpellingDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b. Row 0 and
    // column 0 are the cost of building a prefix from nothing, so an empty name is as far from b
    // as b is long.
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two swapped neighbours cost one edit instead of two changes: for "TOPCI" and "TOPIC"
            // at i = j = 5 the crossed letters match, so the distance is d[3][3] + 1 = 1. The test
            // on i and j keeps the indexes i - 2 and j - 2 within the table.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + EchoText(n);
    return text;
}

}  // namespace

std::vector<std::string> ColumnsSpelledLike(const std::string& name, const InputColumns& columns) {
    const std::string wanted = UpperCase(name);
    // Whole-number division: a name of 5 letters allows 1 edit and one of 9 allows 3. Names under
    // 3 letters would allow none, so the maximum lifts them to 1.
    const int most = std::max(1, static_cast<int>(wanted.size()) / 3);
    std::vector<std::pair<int, int>> close;  // distance, column
    for (int c = columns.FirstColumn; c < columns.FirstColumn + columns.NumColumns; ++c) {
        const int distance = SpellingDistance(wanted, UpperCase(columns.ColumnName(c)));
        if (distance <= most) close.emplace_back(distance, c);
    }
    // Only the distances are compared, so the sort must be stable to keep equally close columns in
    // the order the loop above met them.
    std::stable_sort(close.begin(), close.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> names;
    for (const auto& [distance, c] : close) {
        // The limit is applied after sorting; stopping the search at five matches instead could
        // lose a closer column further right.
        if (static_cast<int>(names.size()) == kSpellingCandidates) break;
        names.push_back(columns.ColumnName(c));
    }
    return names;
}

void NoteUnknownColumns(RunState& st, const CaseSelection& selection, const InputColumns& columns) {
    std::set<std::string> noted;
    for (const SelectionCondition& c : selection.Conditions) {
        // The name goes into the set only when the condition has no column, and insert reports
        // false for a name already there, so a name used in several conditions gets one note, at
        // its first use. Names are compared here as typed, letter case included.
        if (c.ConditionColumn || !noted.insert(c.ColumnName).second) continue;
        const std::vector<std::string> like = ColumnsSpelledLike(c.ColumnName, columns);
        const std::string meant = like.empty() ? " No column of the file is spelled like it."
                                               : " Columns it may have meant, closest first: " + JoinNames(like) + ".";
        st.AddNote({NoteKind::UnknownQueryColumn,
                    "The condition " + EchoText(selection.RpnTokens(c.Position)) + " names \"" +
                        EchoText(c.ColumnName) + "\", which is no column of " + st.Settings.InputPath +
                        ": it compares 0 in every record." + meant,
                    {}});
    }
}

}  // namespace serix
