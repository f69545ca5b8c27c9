// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/ascii_fields.h"

#include "input/ascii_reader.h"
#include "input/record_dates.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

// Turns one line of delimited text into the values of a record. ChooseDelimiter picks the
// separator from a sample line, SplitDataLine cuts a line at its first three separators, and
// ConvertDataLine checks the pieces and turns them into a day, a float and a case count. Splitting
// has to come first, since conversion only sees the separate texts. Nothing is kept between calls,
// and a field that cannot be converted ends in RaiseCheck with its place and text instead of a
// return value.
std::string StripQuotes(std::string& text) {
    text = std::string(TrimSpaces(text));
    // A lone quote is not a pair: it stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// Candidate order decides, not frequency: with ",;" the line "a;b;c;d,e" has one comma, so the
// semicolon with its three hits is returned. Three hits are what four fields need.
char ChooseDelimiter(const std::string& line, const std::string& candidates) {
    for (char c : candidates) {
        std::size_t from = 0;
        int hits = 0;
        while (hits < 3) {
            const std::size_t p = line.find(c, from);
            if (p == std::string::npos) break;
            ++hits;
            from = p + 1;
        }
        if (hits == 3) return c;
    }
    return '\0';
}

int SplitDataLine(const std::string& line, char delimiter, DataLineFields& fields) {
    // Cleared first, so that an early return leaves no text from a previously split line.
    fields = DataLineFields{};
    const std::size_t p1 = line.find(delimiter);
    if (p1 == std::string::npos) return 0;
    fields.name = line.substr(0, p1);
    fields.name = StripQuotes(fields.name);
    const std::size_t p2 = line.find(delimiter, p1 + 1);
    if (p2 == std::string::npos) return 1;
    fields.dateText = line.substr(p1 + 1, p2 - p1 - 1);
    fields.dateText = StripQuotes(fields.dateText);
    const std::size_t p3 = line.find(delimiter, p2 + 1);
    // Text after the last delimiter found is not stored: "A,1/2/2000,5" returns 2 with valueText
    // still empty.
    if (p3 == std::string::npos) return 2;
    fields.valueText = line.substr(p2 + 1, p3 - p2 - 1);
    fields.casesText = line.substr(p3 + 1);
    return 3;
}

bool HasDateSeparator(const std::string& dateText) {
    return dateText.find('-') != std::string::npos || dateText.find('/') != std::string::npos;
}

namespace {

// A field quoted in a message: long texts are shortened so that the box stays readable.
std::string Quoted(const std::string& text) {
    constexpr std::size_t kLongest = 80;
    if (text.size() <= kLongest) return "\"" + EscapeControls(text) + "\"";
    // 77 bytes plus the three dots make 80. The cut is made before EscapeControls, so the limit
    // applies to the raw text.
    return "\"" + EscapeControls(std::string_view(text).substr(0, kLongest - 3)) + "...\"";
}

[[noreturn]] void FieldFailure(const std::string& title, const DataLinePlace& where, const std::string& field,
                               const std::string& text, const std::string& what) {
    RaiseCheck(title, where.Text() + ": " + field + " " + Quoted(text) + " " + what + ".");
}

// No cases text, or one that rounds to 0, stands for 1000 cases.
constexpr std::int32_t kDefaultCases = 1000;

}  // namespace

// Fields are checked in the order date, value, cases, and the first bad one is reported. The
// dereferences below rely on FieldFailure never returning.
DataRecordValues ConvertDataLine(const DataLineFields& fields, DateOrder order, const std::string& title,
                                 const DataLinePlace& where) {
    DataRecordValues r;
    if (!HasDateSeparator(fields.dateText))
        FieldFailure(title, where, "the date field", fields.dateText, "holds neither \"-\" nor \"/\"");
    const auto day = ParseDateText(fields.dateText, order);
    if (!day) FieldFailure(title, where, "the date field", fields.dateText, std::string("is not a date (") + DateOrderText(order) + ")");
    r.day = *day;

    const auto value = ParseFloat(fields.valueText);
    if (!value) FieldFailure(title, where, "the value field", fields.valueText, "is not a number");
    if (!IsValueInRange(*value)) FieldFailure(title, where, "the value field", fields.valueText, ValueRangeText());
    r.value = *value;

    r.cases = kDefaultCases;
    if (!fields.casesText.empty()) {
        const auto cases = ParseDouble(fields.casesText);
        if (!cases) FieldFailure(title, where, "the number of cases", fields.casesText, "is not a number");
        // Rounding comes before the zero test: 0.5 becomes 0 and keeps the default of 1000, while
        // 2.5 becomes 2.
        const double whole = RoundHalfEven(*cases);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The cast below is undefined for a value outside 32 bits.
        if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
            FieldFailure(title, where, "the number of cases", fields.casesText,
                         "does not fit 32 bits (-2147483648 to 2147483647)");
        if (whole != 0.0) r.cases = static_cast<std::int32_t>(whole);
    }
    return r;
}

std::string DataLineWhere(const std::string& path, int dataLine, int fileLine) {
    std::string where = path + ", data line " + IntText(dataLine);
    if (fileLine != dataLine) where += " (line " + IntText(fileLine) + " of the file)";
    return where;
}

}  // namespace serix
