// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of an ASCII input file: its four delimited fields and their conversion to a record.
#include <cstdint>
#include <string>

#include "platform/date_text.h"

namespace serix {

// The delimiter among `candidates` (tried in order) that occurs at least three times in the line;
// '\0' when none does.
char ChooseDelimiter(const std::string& line, const std::string& candidates);

struct DataLineFields {
    std::string name;       // before the first delimiter, quotes stripped
    std::string dateText;   // between the first and second, quotes stripped
    std::string valueText;  // between the second and third, as it stands
    std::string casesText;  // the rest of the line after the third
};

// Splits at the first three delimiters; returns how many were found (0..3). Fields before a
// missing delimiter are filled, the others left empty.
int SplitDataLine(const std::string& line, char delimiter, DataLineFields& fields);

// The date field holds "-" or "/", as a date text must.
bool HasDateSeparator(const std::string& dateText);

struct DataRecordValues {
    std::int32_t day = 0;
    float value = 0.0f;
    std::int32_t cases = 0;
};

// "FILE, data line N" with the file's own line number added when the two differ.
std::string DataLineWhere(const std::string& path, int dataLine, int fileLine);

// Where a data line lies, put into words (DataLineWhere) only when a message needs them.
struct DataLinePlace {
    const std::string& path;
    int dataLine;
    int fileLine;
    std::string Text() const { return DataLineWhere(path, dataLine, fileLine); }
};

// Converts the date, value and cases fields. A failure names `where` (file and line), the field
// and its text, under `title`.
DataRecordValues ConvertDataLine(const DataLineFields& fields, DateOrder order, const std::string& title,
                                 const DataLinePlace& where);

}  // namespace serix
