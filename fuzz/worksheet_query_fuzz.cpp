// SPDX-License-Identifier: GPL-3.0-or-later
// The case selection's second read of a worksheet over arbitrary bytes. After a first read of the
// same bytes it must not fail, and the date and value it loads for each record are the reader's;
// without one (the file has changed, say) it either loads or ends with the program's own message.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/column_recognition.h"
#include "input/worksheet_reader.h"
#include "input/worksheet_records.h"
#include "platform/failure.h"
#include "platform/letter_case.h"
#include "query/load_worksheet_query_columns.h"

namespace {

// Answers no prompt, as a user pressing Cancel would.
class NoAnswers : public serix::SilentDialogs {
public:
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

// The header labels of row 0 matched to the record fields as the reader matches them.
class HeaderLabels : public serix::WorksheetCells {
public:
    void LabelCell(serix::WorksheetReading& r, std::string_view text) override {
        if (r.CellRow == 0) serix::MatchColumnName(match, serix::LowerCase(std::string(text)), r.CellColumn);
    }
    serix::ColumnMatch match;
};

void Slots(serix::RunState& st, std::initializer_list<int> columns) {
    st.Query.QueryColumns.Redim(static_cast<int>(columns.size()));
    int k = 0;
    for (const int c : columns) st.Query.QueryColumns(++k) = c;
}

// The loader after the reader: the date and value columns are loaded as the reader read them.
void AfterTheReader(std::string_view bytes) {
    NoAnswers ui;
    serix::RunState st;
    st.UI = &ui;
    try {
        serix::ReadWorksheetData(st, bytes, "fuzz.wk1");
    } catch (const serix::Failure&) {
        return;
    } catch (const serix::Cancelled&) {
        return;
    }
    // The columns the reader took for the date and the value: its own recognition over the
    // header labels, in the file's order.
    HeaderLabels headers;
    serix::WorksheetReading reading;
    reading.Bytes = bytes;
    reading.Path = "fuzz.wk1";
    serix::ReadWorksheetRecords(reading, headers);
    const int date = headers.match.DateColumn, value = headers.match.ValueColumn;
    Slots(st, {date, value, 0});
    try {
        serix::LoadWorksheetQueryBytes(st, bytes, "fuzz.wk1", 3);
    } catch (const serix::Failure& f) {
        std::fprintf(stderr, "the second read fails where the first did not: %s\n", f.Text().c_str());
        std::abort();
    }
    for (int r = 1; r <= st.Obs.NumRecords; ++r) {
        const float d = st.Obs.ObsDate(r), v = st.Obs.ObsValue(r);
        const bool dateSame = std::isnan(d) || d == st.Query.QueryValues(r, 1);
        const bool valueSame = value == date || std::isnan(v) || v == st.Query.QueryValues(r, 2);
        if (dateSame && valueSame) continue;
        std::fprintf(stderr, "record %d: the reader has %g and %g, the second read %g and %g\n", r,
                     static_cast<double>(d), static_cast<double>(v), static_cast<double>(st.Query.QueryValues(r, 1)),
                     static_cast<double>(st.Query.QueryValues(r, 2)));
        std::abort();
    }
}

// The loader alone, as on a file that changed since its first read.
void OnItsOwn(std::string_view bytes) {
    serix::RunState st;
    st.Obs.NumRecords = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 16;
    Slots(st, {0, 1, 2, 40});
    try {
        serix::LoadWorksheetQueryBytes(st, bytes, "fuzz.wk1", 4);
    } catch (const serix::Failure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    AfterTheReader(bytes);
    OnItsOwn(bytes);
    return 0;
}
