// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/ascii_reader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string_view>

#include "input/ascii_fields.h"
#include "input/column_recognition.h"
#include "input/csv_hint.h"
#include "input/file_kinds.h"
#include "input/file_signature.h"
#include "input/record_columns.h"
#include "input/text_lines.h"
#include "platform/count_limits.h"
#include "platform/count_text.h"
#include "platform/date_text.h"
#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

const char* const kFirstPassTitle = "Read error in Module PreRead";
const char* const kSecondPassTitle = "Read error in Module ReadAsciiFile";

// Records are counted in 32 bits further on; one less than the largest count so that the file's
// line numbers (the data lines, a header and the line read past the last one) stay 32-bit too.
constexpr std::int32_t kMaxDataLines = kMaxCount - 1;

[[noreturn]] void DelimiterError(const char* title, std::int32_t lineNumber, const std::string& line) {
    RaiseCheck(title, "Delimiter error reading line: " + IntText(lineNumber) + EchoText(line));
}

// A byte-order mark at the start of the file is no part of the first field, nor of its line's
// length; returns the bytes dropped.
std::size_t DropByteOrderMark(const TextLines& in, std::string& line) {
    if (in.LineNumber() != 1 || line.compare(0, 3, "\xEF\xBB\xBF") != 0) return 0;
    line.erase(0, 3);
    return 3;
}

// The line Next returned last, whole however much of it was kept, without its byte-order mark.
// `where` names the line; it is called only when the line is too long.
template <class Where>
void CheckLineLength(const char* title, const TextLines& in, std::size_t bom, const Where& where) {
    const std::size_t length = in.LineLength() - (in.LineNumber() == 1 ? bom : 0);
    if (length > kMaxLineLength)
        RaiseCheck(title, where() + ": the line has " + IntText(static_cast<long long>(length)) +
                              " characters, more than the " + IntText(kMaxLineLength) + " a line may have.");
}

std::string FileLineWhere(const std::string& path, int fileLine) {
    return path + ", line " + IntText(fileLine);
}

// "<path> is empty." for a file of no bytes, "<path> holds only blank lines." for one of blanks
// and line ends; empty otherwise (or when it cannot be read).
std::string EmptinessLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    char c = 0;
    bool any = false;
    while (in.get(c)) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return std::string();
        any = true;
    }
    return path + (any ? " holds only blank lines." : " is empty.");
}

std::size_t LineFingerprint(const std::string& line) { return std::hash<std::string_view>{}(line); }

// Failures within this many data lines are taken as the file being of another kind.
constexpr std::int32_t kHintedLines = 10;

// Reading stops at the first empty line; lines with text after it are counted for a note, so that
// a file cut short by a stray empty line does not pass for complete.
void NoteLinesAfterEmptyLine(RunState& st, TextLines& in, int emptyLine) {
    std::string line;
    long long notRead = 0;
    while (in.Next(line))
        if (!line.empty()) ++notRead;
    if (notRead == 0) return;
    st.AddNote({NoteKind::AsciiEmptyLine, "Reading of " + st.Settings.InputPath + " stopped at its empty line " +
                                        IntText(emptyLine) + "; the " + CountText(notRead, "line") +
                                        " with text after it " + (notRead == 1 ? "was" : "were") + " not read.",
                {}});
}

// A header field's name as the column recognition takes it: without the rest of the line, blanks
// and quotes.
std::string HeaderName(std::string_view text, char delimiter) {
    text = TrimSpaces(text.substr(0, text.find(delimiter)));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = TrimSpaces(text.substr(1, text.size() - 2));
    return std::string(text);
}

// An ASCII file is read by position. A header that names the four fields in another order (a CSV
// file of "variable,date,n,value") would have its numbers read as the wrong fields without a word:
// such a file is refused, with the reader that takes the columns by name.
void CheckHeaderOrder(const RunState& st) {
    const std::string& path = st.Settings.InputPath;
    const char delimiter = st.Ascii.FieldDelimiter[0];
    TextLines in(path);
    std::string line;
    in.Next(line);
    DropByteOrderMark(in, line);
    DataLineFields header;
    SplitDataLine(line, delimiter, header);
    static const char* const kFieldWords[] = {"", "the item name", "the date", "the value", "the number of cases"};
    static const char* const kPlaceWords[] = {"", "first", "second", "third", "fourth"};
    const std::string names[] = {"", HeaderName(header.name, delimiter), HeaderName(header.dateText, delimiter),
                                 HeaderName(header.valueText, delimiter), HeaderName(header.casesText, delimiter)};
    std::string wrong;
    for (int column = kFieldName; column <= kFieldCases; ++column) {
        ColumnMatch match;
        MatchColumnName(match, names[column], column);
        for (int field = kFieldName; field <= kFieldCases; ++field)
            if (match.ColumnAssigned[field] && field != column)
                wrong += std::string(wrong.empty() ? "" : ", ") + "\"" + EchoText(names[column]) + "\" (" +
                         kFieldWords[field] + ") " + kPlaceWords[column];
    }
    if (wrong.empty()) return;
    RaiseCheck(kFirstPassTitle, path + ", line 1: its column names put " + wrong +
                                    ", but an ASCII file is read by position: item name, date, value, number of cases."
                                    " Read it as CSV with named columns (" +
                                    KindChoiceForEither(KindRowOf(kFileCsv), st.Settings.KindChoice) + ").");
}

}  // namespace

void PreRead(RunState& st) {
    // Before anything opens it: a pipe without a writer would block the open.
    CheckReadableTwice(st.Settings.InputPath, kFirstPassTitle);
    // A file of another kind fails in its first lines; say what to read it as instead.
    try {
        CheckTextFileAt(st.Settings.InputPath, kFirstPassTitle, st.Settings.KindChoice);
        PreReadLines(st);
    } catch (const Failure& f) {
        const std::string hint = st.Ascii.DataLineCount < kHintedLines ? CsvKindHint(st.Settings.InputPath, st.Settings.KindChoice) : "";
        if (!hint.empty()) throw f.Extended(hint);
        if (st.Ascii.DataLineCount == 0) {
            const std::string emptiness = EmptinessLine(st.Settings.InputPath);
            if (!emptiness.empty()) throw f.Extended("\n" + emptiness);
        }
        throw;
    }
    if (st.Ascii.HasHeaderLine) CheckHeaderOrder(st);
}

void PreReadLines(RunState& st) {
    AsciiReaderState& a = st.Ascii;
    RunSettings& s = st.Settings;
    const std::string& path = s.InputPath;
    a.HasHeaderLine = false;
    a.DataLineCount = 0;
    AsciiFirstPass& kept = a.FirstPass;
    kept = AsciiFirstPass();

    TextLines in(path);
    std::string line;
    in.Next(line);  // an empty file has an empty first line, which holds no delimiter
    const std::size_t bom = DropByteOrderMark(in, line);
    CheckLineLength(kFirstPassTitle, in, bom, [&] { return FileLineWhere(path, 1); });
    const char delimiter = ChooseDelimiter(line, a.FieldDelimiter);
    if (delimiter == '\0') DelimiterError(kFirstPassTitle, 0, line);
    a.FieldDelimiter = std::string(1, delimiter);

    const DateOrder order = SystemDateOrder();
    bool firstLine = true;
    int emptyLine = 0;
    do {
        if (line.empty()) {  // the data end at the first empty line
            emptyLine = in.LineNumber();
            break;
        }
        const std::int32_t dataLine = a.DataLineCount + 1;
        const DataLinePlace place{path, dataLine, in.LineNumber()};
        CheckLineLength(kFirstPassTitle, in, bom, [&] { return firstLine ? FileLineWhere(path, 1) : place.Text(); });

        DataLineFields fields;
        const int found = SplitDataLine(line, delimiter, fields);
        if (found < 2) DelimiterError(kFirstPassTitle, dataLine, line);
        if (firstLine && !HasDateSeparator(fields.dateText)) {
            a.HasHeaderLine = true;
            firstLine = false;
            continue;
        }
        firstLine = false;
        if (found < 3) DelimiterError(kFirstPassTitle, dataLine, line);
        const DataRecordValues r = ConvertDataLine(fields, order, kFirstPassTitle, place);

        if (a.DataLineCount == kMaxDataLines)
            RaiseCheck(kFirstPassTitle, place.Text() + ": more than " +
                                            IntText(kMaxDataLines) + " data lines; the program reads at most " +
                                            IntText(kMaxDataLines) + " records.");
        a.DataLineCount = dataLine;
        kept.Names.Resize(dataLine);
        kept.Dates.Resize(dataLine);
        kept.Values.Resize(dataLine);
        kept.Cases.Resize(dataLine);
        kept.Names.Set(dataLine, fields.name);
        kept.Dates(dataLine) = static_cast<float>(r.day);
        kept.Values(dataLine) = r.value;
        kept.Cases(dataLine) = r.cases;
        kept.Fingerprints.push_back(LineFingerprint(line));
        if (dataLine == 1) {
            s.BeginDate = s.EndDate = r.day;
        } else {
            s.BeginDate = std::min(s.BeginDate, r.day);
            s.EndDate = std::max(s.EndDate, r.day);
        }
        st.UI->SetCount(" " + IntText(a.DataLineCount));
        if (a.DataLineCount % 10 == 0) PumpEvents(*st.UI);
    } while (in.Next(line));

    if (a.DataLineCount == 0)
        RaiseCheck(kFirstPassTitle, path + " has no data lines before its first empty line or its end.");
    kept.Names.ShrinkToFit();
    kept.Dates.ShrinkToFit();
    kept.Values.ShrinkToFit();
    kept.Cases.ShrinkToFit();
    kept.Fingerprints.shrink_to_fit();
    if (emptyLine > 0) NoteLinesAfterEmptyLine(st, in, emptyLine);
    st.UI->SetCount(" " + IntText(a.DataLineCount) + " Cases");
}

void LoadAsciiRecords(RunState& st) {
    AsciiReaderState& a = st.Ascii;
    const std::string& path = st.Settings.InputPath;
    ObservationTable& obs = st.Obs;
    const std::int32_t n = a.AsciiRecordCount;
    if (a.FieldDelimiter.size() != 1)
        RaiseCheck(kSecondPassTitle, "the delimiter of " + path + " has not been chosen by a first pass.");
    const char delimiter = a.FieldDelimiter[0];

    // The first pass's columns are taken over when they hold these records; each line is still
    // read and compared, and one whose text changed is converted again.
    std::vector<std::size_t> fingerprints = std::move(a.FirstPass.Fingerprints);
    if (n > 0 && fingerprints.size() == static_cast<std::size_t>(n)) {
        CheckRecordTableSize(n);
        obs.ObsName = std::move(a.FirstPass.Names);
        obs.ObsDate = std::move(a.FirstPass.Dates);
        obs.ObsValue = std::move(a.FirstPass.Values);
        obs.ObsCases = std::move(a.FirstPass.Cases);
    } else {
        fingerprints.clear();
        DimensionRecords(obs, n);
    }
    a.FirstPass = AsciiFirstPass();

    TextLines in(path);
    std::string line;
    bool skipHeader = a.HasHeaderLine;
    const DateOrder order = SystemDateOrder();
    // The file may have changed since the first pass: every line is checked again, and a file
    // that now ends early fails instead of leaving records unread.
    auto fewerLines = [&](std::int32_t i, bool emptyLine) {
        const std::string how = emptyLine ? " now has an empty line (line " + IntText(in.LineNumber()) + ") after "
                                          : " now ends after ";
        RaiseCheck(kSecondPassTitle, path + how + IntText(i - 1) + " data lines, but the first pass counted " +
                                         IntText(n) + "; the file has changed since it was first read.");
    };
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!in.Next(line)) fewerLines(i, false);
        const std::size_t bom = DropByteOrderMark(in, line);
        if (skipHeader) {
            skipHeader = false;
            if (!in.Next(line)) fewerLines(i, false);
        }
        if (line.empty()) fewerLines(i, true);
        const DataLinePlace where{path, i, in.LineNumber()};
        CheckLineLength(kSecondPassTitle, in, bom, [&] { return where.Text(); });

        if (!fingerprints.empty() && fingerprints[static_cast<std::size_t>(i) - 1] == LineFingerprint(line)) continue;
        DataLineFields fields;
        if (SplitDataLine(line, delimiter, fields) < 3) DelimiterError(kSecondPassTitle, i, line);
        const DataRecordValues r = ConvertDataLine(fields, order, kSecondPassTitle, where);
        obs.ObsName.Set(i, fields.name);
        obs.ObsDate(i) = static_cast<float>(r.day);
        obs.ObsValue(i) = r.value;
        obs.ObsCases(i) = r.cases;
    }
}

}  // namespace serix
