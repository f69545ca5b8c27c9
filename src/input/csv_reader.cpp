// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "input/file_signature.h"
#include "input/table_reader.h"
#include "platform/count_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

namespace {

// A pass holds this much of the file at a time, and the row it is in.
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text a scan reads: all of it at once, or a file read a block at a time as the scan goes on,
// of which the bytes before the current row are let go.
class CsvText {
public:
    explicit CsvText(std::string_view whole) : data_(whole.data()), size_(whole.size()) {}
    CsvText(std::istream& in, std::size_t block, const std::string& path) : in_(&in), block_(std::max<std::size_t>(block, 1)), path_(&path) {}

    // Whether byte i is there, reading on as far as it.
    bool Has(std::size_t i) { return i < size_ || Extend(i); }
    // The first position from i on whose byte stop() holds, or the end of the text.
    template <class Stop>
    std::size_t Until(std::size_t i, Stop stop) {
        for (;;) {
            while (i < size_ && !stop(data_[i])) ++i;
            if (i < size_ || !Extend(i)) return i;
        }
    }
    char operator[](std::size_t i) const { return data_[i]; }
    std::string_view View(std::size_t at, std::size_t n) const { return {data_ + at, n}; }
    std::size_t Held() const { return size_; }
    // The bytes before i are no longer needed; positions shift down by what is returned. Only a
    // file's text lets them go, and only once they fill a block, so that little is moved each time.
    std::size_t Drop(std::size_t i, bool always = false) {
        if (in_ == nullptr || i == 0 || (i < block_ && !always)) return 0;
        std::memmove(own_.get(), own_.get() + i, size_ - i);
        size_ -= i;
        return i;
    }
    // The text's last byte, once it has been read to its end; 0 for no text.
    char Last() const { return in_ == nullptr ? (size_ > 0 ? data_[size_ - 1] : '\0') : last_; }

private:
    // Out of line: the scan's loops test the held bytes alone.
    [[gnu::noinline]] bool Extend(std::size_t i) {
        if (in_ == nullptr) return false;
        while (i >= size_) {
            if (ended_) return false;
            if (capacity_ - size_ < block_) {
                const std::size_t capacity = std::max(capacity_ * 2, size_ + block_);
                std::unique_ptr<char[]> grown(new char[capacity]);
                if (size_ > 0) std::memcpy(grown.get(), own_.get(), size_);
                own_ = std::move(grown);
                capacity_ = capacity;
                data_ = own_.get();
            }
            // Read through the stream (not its buffer) so that a failing read sets badbit.
            in_->read(own_.get() + size_, static_cast<std::streamsize>(block_));
            const auto got = static_cast<std::size_t>(in_->gcount());
            if (in_->bad()) RaiseFileError("cannot read " + *path_);
            if (got == 0) {
                ended_ = true;
                return false;
            }
            size_ += got;
            last_ = own_[size_ - 1];
        }
        return true;
    }

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::istream* in_ = nullptr;
    std::size_t block_ = 0;
    const std::string* path_ = nullptr;
    std::unique_ptr<char[]> own_;
    std::size_t capacity_ = 0;
    char last_ = '\0';
    bool ended_ = false;
};

// A field as a stretch of the text (at, length), or as its own text when it is not one stretch.
struct CsvField {
    std::size_t at = 0, length = 0;
    bool quoted = false;
    bool apart = false;
    std::string text;  // apart only

    std::string Text(const CsvText& s) const { return apart ? text : std::string(s.View(at, length)); }
};

// Reads the records of a CSV text one at a time, counting the file's lines.
class CsvScanner {
public:
    CsvScanner(CsvText& text, char delimiter, const std::string& path, const std::string& title)
        : s_(text), delimiter_(delimiter), path_(path), title_(title) {
        for (const char c : {delimiter, '\n', '\r'}) ends_[static_cast<unsigned char>(c)] = true;
    }

    // Before a call of Next this is the line where the next record begins; afterwards it has moved
    // past that record, including line breaks inside its quotes.
    std::int64_t Line() const { return line_; }

    // The next record's fields; false at the end of the text. The fields' stretches hold until
    // the next call.
    bool Next(std::vector<CsvField>& fields) {
        fields.clear();
        pos_ -= s_.Drop(pos_);
        if (!s_.Has(pos_)) return false;
        for (;;) {
            CsvField f;
            // Blanks before an opening quote are passed over, as spreadsheet programs do.
            std::size_t quote = pos_;
            while (s_.Has(quote) && s_[quote] == ' ') ++quote;
            if (s_.Has(quote) && s_[quote] == '"') {
                pos_ = quote;
                ReadQuoted(f);
            }
            // Unquoted text, or what follows a closing quote (kept, as lenient readers do).
            std::size_t start = pos_;
            pos_ = s_.Until(pos_, [this](char c) { return ends_[static_cast<unsigned char>(c)]; });
            std::size_t end = pos_;
            while (start < end && Blank(s_[start])) ++start;
            while (start < end && Blank(s_[end - 1])) --end;
            if (!f.quoted) {
                f.at = start;
                f.length = end - start;
            } else if (start < end) {
                if (!f.apart) f.text = std::string(s_.View(f.at, f.length));
                f.apart = true;
                f.text.append(s_.View(start, end - start));
            }
            fields.push_back(std::move(f));
            if (!s_.Has(pos_)) return true;
            if (s_[pos_] == delimiter_) {
                ++pos_;
                continue;
            }
            EndLine();
            return true;
        }
    }

private:
    bool Blank(char c) const { return c == ' ' || (c == '\t' && delimiter_ != '\t'); }

    void EndLine() {
        if (s_[pos_] == '\r' && s_.Has(pos_ + 1) && s_[pos_ + 1] == '\n') ++pos_;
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
            if (!s_.Has(pos_))
                RaiseCheck(title_, path_ + ", line " + IntText(opened) +
                                       ": a quoted field begins there and its closing quote never comes.");
            if (!f.apart) {
                pos_ = s_.Until(pos_, [](char b) { return b == '"' || b == '\n' || b == '\r'; });
                if (!s_.Has(pos_)) continue;
            }
            const char c = s_[pos_];
            if (c == '"') {
                if (s_.Has(pos_ + 1) && s_[pos_ + 1] == '"') {
                    if (!f.apart) f.text = std::string(s_.View(f.at, pos_ - f.at));
                    f.apart = true;
                    f.text += '"';
                    pos_ += 2;
                    continue;
                }
                if (!f.apart) f.length = pos_ - f.at;
                ++pos_;
                return;
            }
            if (c == '\n' || (c == '\r' && (!s_.Has(pos_ + 1) || s_[pos_ + 1] != '\n'))) ++line_;
            if (f.apart) f.text += c;
            ++pos_;
        }
    }

    CsvText& s_;
    char delimiter_;
    bool ends_[256] = {};  // the bytes that end an unquoted field
    const std::string& path_;
    const std::string& title_;
    std::size_t pos_ = 0;
    std::int64_t line_ = 1;
};

bool IsEmptyLine(const std::vector<CsvField>& fields) {
    return fields.size() == 1 && !fields[0].quoted && fields[0].length == 0;
}

// The delimiter of the first line that is not empty, from byte `from` of the text.
char ChooseDelimiter(CsvText& text, std::size_t from) {
    const char candidates[] = {',', ';', '\t'};
    int counts[3] = {};
    bool quoted = false;
    for (std::size_t i = from; text.Has(i); ++i) {
        const char c = text[i];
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

// The rows of a CSV text: its row of column names, then each later row that is not empty, with
// the checks on their number and, at the end, the note on a last row cut short.
class CsvRows {
public:
    CsvRows(CsvText& text, const std::string& path, const std::string& title)
        : text_(text), in_(text, FirstDelimiter(text), path, title), path_(path), title_(title) {
        do {
            if (!in_.Next(fields)) RaiseCheck(title, path + " is empty: it has no row of column names.");
        } while (IsEmptyLine(fields));
        if (static_cast<std::int64_t>(fields.size()) > kMaxTableColumns)
            RaiseCheck(title, path + ": the row of column names has " + IntText(static_cast<long long>(fields.size())) +
                                  " columns; at most " + IntText(kMaxTableColumns) + " can be read.");
        for (const CsvField& f : fields) names.push_back(f.Text(text));
    }

    std::vector<std::string> names;
    // The current row's fields (beyond the named columns too) and the line it begins on.
    std::vector<CsvField> fields;
    std::int64_t line = 0;
    std::int64_t rows = 0;

    // The next row that is not empty; false at the end of the text.
    bool Next() {
        for (;;) {
            const std::int64_t at = in_.Line();
            if (!in_.Next(fields)) return false;
            if (IsEmptyLine(fields)) continue;
            line = at;
            const std::size_t ncol = names.size();
            lastShort_ = fields.size() < ncol;
            if (lastShort_) ++shortRows_;
            lastLine_ = line;
            if (rows == kMaxTableRecords)
                RaiseCheck(title_, path_ + ", line " + IntText(line) + ": more than " + IntText(kMaxTableRecords) +
                                       " records; a run handles at most " + IntText(kMaxTableRecords) + ".");
            // Fields beyond the named columns have no name to be found by, and are not kept.
            lastFields_ = std::min(fields.size(), ncol);
            ++rows;
            return true;
        }
    }

    // Field c of the current row as a cell.
    void CellOf(std::size_t c, TableCell& cell) const {
        if (c >= fields.size()) {
            cell = TableCell{};
            return;
        }
        const CsvField& f = fields[c];
        cell.kind = TableCell::Kind::Text;
        cell.number = 0.0;
        if (f.apart)
            cell.text = f.text;
        else
            cell.text.assign(text_.View(f.at, f.length));
    }

    // Once every row has been read: a valid file may end without a line end; one whose last row
    // also lacks fields was most likely cut inside that row, and its last field read as far as
    // it goes ("42.2" as "4").
    std::vector<Note> Notes() const {
        const char last = text_.Last();
        const bool unended = last != '\0' && last != '\n' && last != '\r';
        if (!unended || !lastShort_) return {};
        const std::size_t ncol = names.size();
        std::string text = path_ + ", line " + IntText(lastLine_) + ": the last line has no line end and " +
                           CountText(static_cast<long long>(lastFields_), "field") + " of the " +
                           IntText(static_cast<long long>(ncol)) + " of the row of column names; the file may be cut "
                           "short, and that line is read as it stands";
        if (shortRows_ > 1)
            text += "; " + CountText(shortRows_ - 1, "other line") + " of the file " + (shortRows_ == 2 ? "has" : "have") +
                    " fewer fields than the row of column names too";
        return {{NoteKind::CsvCutShort, text + ".", {}}};
    }

private:
    // Lines before the header that are empty are passed over.
    static char FirstDelimiter(CsvText& text) {
        std::size_t skipped = 0;
        while (text.Has(skipped) && (text[skipped] == '\n' || text[skipped] == '\r')) ++skipped;
        return ChooseDelimiter(text, skipped);
    }

    CsvText& text_;
    CsvScanner in_;
    const std::string& path_;
    const std::string& title_;
    std::int64_t shortRows_ = 0, lastLine_ = 0;
    std::size_t lastFields_ = 0;
    bool lastShort_ = false;
};

// A file's text for one pass, from its first byte after any byte-order mark; its first bytes are
// checked to be text, as every text kind's are.
class CsvFileText {
public:
    CsvFileText(const std::string& path, const std::string& title, KindWording wording, std::size_t block) {
        errno = 0;
        in_.open(path, std::ios::in | std::ios::binary);
        if (!in_.is_open()) {
            const int err = errno;
            RaiseFileError("cannot open " + path + " for reading" +
                           (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
        }
        text_.emplace(in_, block, path);
        text_->Has(kSignatureBytes - 1);
        CheckTextFile(text_->View(0, std::min(text_->Held(), kSignatureBytes)), path, title, wording);
        if (text_->Has(2) && text_->View(0, 3) == kByteOrderMark) text_->Drop(3, true);
    }
    CsvText& Text() { return *text_; }

private:
    std::ifstream in_;
    std::optional<CsvText> text_;
};

}  // namespace

char ChooseCsvDelimiter(std::string_view text) {
    CsvText whole(text);
    return ChooseDelimiter(whole, 0);
}

TableData ParseCsv(std::string bytes, const std::string& path, const std::string& title) {
    CheckTextFile(bytes, path, title);
    if (std::string_view(bytes).substr(0, 3) == kByteOrderMark) bytes.erase(0, 3);
    if (bytes.size() > TextCells::kMaxBytes)
        RaiseCheck(title, path + " has " + IntText(static_cast<long long>(bytes.size())) + " bytes; a CSV file may have at most " +
                              IntText(static_cast<long long>(TextCells::kMaxBytes)) + ".");

    TableData table;
    table.placeWord = "line";
    TextCells& cells = table.text;
    // The cells are stretches of the file's bytes, which the table keeps and the scanner reads.
    cells.bytes = std::move(bytes);
    CsvText text(cells.bytes);
    CsvRows in(text, path, title);
    for (std::string& name : in.names) table.columns.push_back({std::move(name), {}});
    const std::size_t ncol = table.columns.size();
    // A row a line, mostly: room for them at once rather than by doubling.
    const auto lines = static_cast<std::size_t>(std::count(cells.bytes.begin(), cells.bytes.end(), '\n')) + 1;
    cells.Reserve(lines, lines * ncol);
    table.rowPlace.reserve(lines);

    std::vector<CsvField>& fields = in.fields;
    while (in.Next()) {
        // The row's cells are counted from its first field that is a stretch of the bytes.
        const std::size_t kept = std::min(fields.size(), ncol);
        std::size_t rowAt = 0;
        for (std::size_t c = 0; c < kept; ++c)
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
        table.rowPlace.push_back(static_cast<std::uint32_t>(in.line));
    }
    table.notes = in.Notes();
    return table;
}

void ReadCsvFile(RunState& st) { ReadCsvFileInBlocks(st, kBlockBytes); }

void ReadCsvFileInBlocks(RunState& st, std::size_t blockBytes) {
    const RunSettings& s = st.Settings;
    const std::string& path = s.InputPath;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return ReadTableFile(st);
    const std::string title = TableReaderTitle(s.FileKind);
    CheckTableFileSize(path, title);

    // The first pass: every failure of the file's form, the count of rows and the notes, before
    // the loader asks for any column.
    std::vector<TableColumn> columns;
    std::int64_t rows = 0;
    std::vector<Note> notes;
    {
        CsvFileText file(path, title, s.KindChoice, blockBytes);
        CsvRows in(file.Text(), path, title);
        while (in.Next()) {
        }
        for (std::string& name : in.names) columns.push_back({std::move(name), {}});
        rows = in.rows;
        notes = in.Notes();
    }
    TableRecordLoader loader(st, columns, static_cast<std::size_t>(rows), notes, path, title);
    loader.placeWord = "line";

    // The second: each row's cells into its record as the row is read.
    CsvFileText file(path, title, s.KindChoice, blockBytes);
    CsvRows in(file.Text(), path, title);
    bool sameNames = in.names.size() == columns.size();
    for (std::size_t c = 0; sameNames && c < columns.size(); ++c) sameNames = in.names[c] == columns[c].name;
    const int* wanted = loader.Wanted();
    TableCell cells[TableRecordLoader::kFields];
    while (sameNames && in.Next()) {
        if (in.rows > rows) continue;  // counted for the failure below
        for (int k = 0; k < TableRecordLoader::kFields; ++k)
            if (wanted[k]) in.CellOf(static_cast<std::size_t>(wanted[k] - 1), cells[k]);
        loader.Row(static_cast<std::size_t>(in.rows - 1), in.line, cells);
    }
    // A file changed between the passes is not read as half the one and half the other.
    if (!sameNames)
        RaiseCheck(title, path + ": the file has changed since it was first read: its row of column names is not the same.");
    if (in.rows != rows)
        RaiseCheck(title, path + ": the file has changed since it was first read: it now has " +
                              IntText(static_cast<long long>(in.rows)) + " records and " +
                              IntText(static_cast<long long>(in.names.size())) + " columns instead of " +
                              IntText(static_cast<long long>(rows)) + " and " +
                              IntText(static_cast<long long>(columns.size())) + ".");
    loader.Finish();
}

}  // namespace serix
