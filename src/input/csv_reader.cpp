// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/csv_reader.h"

#include <algorithm>

#include "input/file_signature.h"
#include "platform/count_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// A field as a stretch of the text (at, length), or as its own text when it is not one stretch.
struct CsvField {
    std::size_t at = 0, length = 0;
    bool quoted = false;
    bool apart = false;
    std::string text;  // apart only

    std::string Text(std::string_view s) const { return apart ? text : std::string(s.substr(at, length)); }
};

// Reads the records of a CSV text one at a time, counting the file's lines.
class CsvScanner {
public:
    CsvScanner(std::string_view text, char delimiter, const std::string& path, const std::string& title)
        : s_(text), delimiter_(delimiter), path_(path), title_(title) {}

    std::int64_t Line() const { return line_; }

    // The next record's fields; false at the end of the text.
    bool Next(std::vector<CsvField>& fields) {
        fields.clear();
        if (pos_ >= s_.size()) return false;
        for (;;) {
            CsvField f;
            // Blanks before an opening quote are passed over, as spreadsheet programs do.
            std::size_t quote = pos_;
            while (quote < s_.size() && s_[quote] == ' ') ++quote;
            if (quote < s_.size() && s_[quote] == '"') {
                pos_ = quote;
                ReadQuoted(f);
            }
            // Unquoted text, or what follows a closing quote (kept, as lenient readers do).
            const std::size_t start = pos_;
            while (pos_ < s_.size() && s_[pos_] != delimiter_ && s_[pos_] != '\n' && s_[pos_] != '\r') ++pos_;
            const std::string_view rest = Trim(s_.substr(start, pos_ - start));
            if (!f.quoted) {
                f.at = static_cast<std::size_t>(rest.data() - s_.data());
                f.length = rest.size();
            } else if (!rest.empty()) {
                if (!f.apart) f.text = std::string(s_.substr(f.at, f.length));
                f.apart = true;
                f.text.append(rest);
            }
            fields.push_back(std::move(f));
            if (pos_ >= s_.size()) return true;
            if (s_[pos_] == delimiter_) {
                ++pos_;
                continue;
            }
            EndLine();
            return true;
        }
    }

private:
    std::string_view Trim(std::string_view t) const {
        auto blank = [&](char c) { return c == ' ' || (c == '\t' && delimiter_ != '\t'); };
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        while (!t.empty() && blank(t.back())) t.remove_suffix(1);
        return t;
    }

    void EndLine() {
        if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // The text between the quotes is one stretch of the file until a doubled quote stands for
    // one; from there on it is gathered apart.
    void ReadQuoted(CsvField& f) {
        f.quoted = true;
        const std::int64_t opened = line_;
        ++pos_;
        f.at = pos_;
        for (;;) {
            if (pos_ >= s_.size())
                RaiseCheck(title_, path_ + ", line " + IntText(opened) +
                                       ": a quoted field begins there and its closing quote never comes.");
            const char c = s_[pos_];
            if (c == '"') {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') {
                    if (!f.apart) f.text = std::string(s_.substr(f.at, pos_ - f.at));
                    f.apart = true;
                    f.text += '"';
                    pos_ += 2;
                    continue;
                }
                if (!f.apart) f.length = pos_ - f.at;
                ++pos_;
                return;
            }
            if (c == '\n' || (c == '\r' && (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '\n'))) ++line_;
            if (f.apart) f.text += c;
            ++pos_;
        }
    }

    std::string_view s_;
    char delimiter_;
    const std::string& path_;
    const std::string& title_;
    std::size_t pos_ = 0;
    std::int64_t line_ = 1;
};

bool IsEmptyLine(const std::vector<CsvField>& fields) {
    return fields.size() == 1 && !fields[0].quoted && fields[0].length == 0;
}

}  // namespace

char ChooseCsvDelimiter(std::string_view text) {
    const char candidates[] = {',', ';', '\t'};
    int counts[3] = {};
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        for (int k = 0; k < 3; ++k)
            if (c == candidates[k]) ++counts[k];
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (counts[k] > counts[best]) best = k;
    return candidates[best];
}

TableData ParseCsv(std::string bytes, const std::string& path, const std::string& title) {
    CheckTextFile(bytes, path, title);
    if (std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF") bytes.erase(0, 3);
    if (bytes.size() > TextCells::kMaxBytes)
        RaiseCheck(title, path + " has " + IntText(static_cast<long long>(bytes.size())) + " bytes; a CSV file may have at most " +
                              IntText(static_cast<long long>(TextCells::kMaxBytes)) + ".");

    TableData table;
    table.placeWord = "line";
    TextCells& cells = table.text;
    // The cells are stretches of the file's bytes, which the table keeps and the scanner reads.
    const bool unended = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    cells.bytes = std::move(bytes);
    const std::string_view text = cells.bytes;
    std::vector<CsvField> fields;
    // Lines before the header that are empty are passed over.
    std::size_t skipped = 0;
    while (skipped < text.size() && (text[skipped] == '\n' || text[skipped] == '\r')) ++skipped;
    const char delimiter = ChooseCsvDelimiter(text.substr(skipped));
    CsvScanner in(text, delimiter, path, title);
    do {
        if (!in.Next(fields)) RaiseCheck(title, path + " is empty: it has no row of column names.");
    } while (IsEmptyLine(fields));
    if (static_cast<std::int64_t>(fields.size()) > kMaxTableColumns)
        RaiseCheck(title, path + ": the row of column names has " + IntText(static_cast<long long>(fields.size())) +
                              " columns; at most " + IntText(kMaxTableColumns) + " can be read.");
    for (const CsvField& f : fields) table.columns.push_back({f.Text(text), {}});
    const std::size_t ncol = table.columns.size();
    // A row a line, mostly: room for them at once rather than by doubling.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    cells.Reserve(lines, lines * ncol);
    table.rowPlace.reserve(lines);

    std::int64_t shortRows = 0, lastLine = 0;
    std::size_t lastFields = 0;
    bool lastShort = false;
    for (;;) {
        const std::int64_t line = in.Line();
        if (!in.Next(fields)) break;
        if (IsEmptyLine(fields)) continue;
        lastShort = fields.size() < ncol;
        if (lastShort) ++shortRows;
        lastLine = line;
        if (static_cast<std::int64_t>(cells.rows) == kMaxTableRecords)
            RaiseCheck(title, path + ", line " + IntText(line) + ": more than " + IntText(kMaxTableRecords) +
                                  " records; a run handles at most " + IntText(kMaxTableRecords) + ".");
        // Fields beyond the named columns have no name to be found by, and are not kept.
        lastFields = std::min(fields.size(), ncol);
        // The row's cells are counted from its first field that is a stretch of the bytes.
        std::size_t rowAt = 0;
        for (std::size_t c = 0; c < lastFields; ++c)
            if (!fields[c].apart) {
                rowAt = fields[c].at;
                break;
            }
        cells.StartRow(rowAt);
        for (std::size_t c = 0; c < ncol; ++c) {
            if (c >= fields.size())
                cells.AddNone();
            else if (fields[c].apart)
                cells.AddApart(std::move(fields[c].text));
            else
                cells.Add(fields[c].at, fields[c].length);
        }
        table.rowPlace.push_back(static_cast<std::uint32_t>(line));
    }
    // A valid file may end without a line end; one whose last row also lacks fields was most likely
    // cut inside that row, and its last field read as far as it goes ("42.2" as "4").
    if (unended && lastShort) {
        std::string text = path + ", line " + IntText(lastLine) + ": the last line has no line end and " +
                           CountText(static_cast<long long>(lastFields), "field") + " of the " +
                           IntText(static_cast<long long>(ncol)) + " of the row of column names; the file may be cut "
                           "short, and that line is read as it stands";
        if (shortRows > 1)
            text += "; " + CountText(shortRows - 1, "other line") + " of the file " + (shortRows == 2 ? "has" : "have") +
                    " fewer fields than the row of column names too";
        table.notes.push_back({NoteKind::CsvCutShort, text + ".", {}});
    }
    return table;
}

}  // namespace serix
