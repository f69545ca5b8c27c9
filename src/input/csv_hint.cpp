// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/csv_hint.h"

#include <fstream>

#include "input/column_recognition.h"
#include "input/csv_reader.h"
#include "input/file_kinds.h"
#include "platform/letter_case.h"
#include "platform/number_text.h"

namespace serix {

// Cuts the first line at the delimiter the CSV reader would choose, offers each piece to the
// column matcher under its number from 1, then counts the record fields that found a column. A
// file that cannot be opened fails at getline, as an empty one does, and gives no hint.
std::string CsvKindHint(const std::string& path, KindWording wording) {
    const std::string lower = LowerCase(path);
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".csv") != 0) return std::string();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line)) return std::string();
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // Binary mode keeps the CR of a CR LF line end, which would otherwise stay on the last name.
    if (!line.empty() && line.back() == '\r') line.pop_back();

    const char delimiter = ChooseCsvDelimiter(line);
    ColumnMatch match;
    int column = 0;
    // The bound is <= so that an empty last piece still counts as a column: "a,b," has size 4, and
    // from takes 0, 2 and 4 before 5 ends the loop.
    for (std::size_t from = 0; from <= line.size(); ++column) {
        std::size_t to = line.find(delimiter, from);
        if (to == std::string::npos) to = line.size();
        std::string name(TrimSpaces(std::string_view(line).substr(from, to - from)));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        MatchColumnName(match, name, column + 1);
        from = to + 1;
    }
    int named = 0;
    for (int field = kFieldName; field <= kFieldCases; ++field) named += match.ColumnAssigned[field] ? 1 : 0;
    if (named < 2) return std::string();
    return " Its first line names its columns: read it as CSV with named columns (" +
           KindChoiceForEither(KindRowOf(kFileCsv), wording) + ").";
}

}  // namespace serix
