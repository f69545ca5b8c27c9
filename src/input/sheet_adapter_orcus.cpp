// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks through liborcus 0.17: the only file that includes its headers (their names change
// with each minor version). The library's parsers hand every cell to the recorder below, which
// keeps the cells of the wanted sheet; number formats come from the library's own style store.
#include <orcus/measurement.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/string_pool.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>

#include "input/file_kinds.h"
#include "input/sheet_reader.h"
#include "platform/echo_text.h"
#include "input/table_cells.h"
#include "input/xlsx_parts.h"
#include "input/xlsx_plain_sheet.h"
#include "input/zip_writer.h"
#include "input/zip_directory.h"
#include "input/zip_entries.h"
#include "platform/day_serial.h"
#include "platform/failure.h"
#include "platform/huge_pages.h"
#include "platform/number_text.h"
#include "state/run_state.h"

namespace serix {

namespace {

namespace ss = orcus::spreadsheet;

// Days from the 1904 date system's day 0 (1 January 1904) to the program's.
constexpr std::int32_t k1904Offset = 1462;
constexpr std::size_t kNoFormat = std::numeric_limits<std::size_t>::max();
// Cells of one sheet kept at most (rows times named columns).
constexpr std::size_t kMaxSheetCells = std::size_t{1} << 22;
// The columns of the widest sheet (XFD), as the library is told.
constexpr std::int64_t kMaxSheetColumns = 16384;

// What the parse leaves of one cell. Its text and its being a date are settled only in
// TableOfSheet, when the string list and the styles are complete; until then a shared string is an
// empty text with its id beside it.
struct SheetCell {
    TableCell cell;
    std::size_t stringId = kNoFormat;  // a shared string not yet looked up
    std::size_t format = kNoFormat;    // the cell's format (xlsx: index of its cellXfs entry)
};

// A sheet's cells by position, ascending. Cells mostly come in order, so they are appended to a
// sorted vector; the first that would go before the last moves them all into a map for the rest.
class SheetCells {
public:
    using Key = std::pair<ss::row_t, ss::col_t>;
    using Entry = std::pair<Key, SheetCell>;

    std::size_t size() const { return mapped_ ? map_.size() : sorted_.size(); }
    void reserve(std::size_t n) {
        if (mapped_) return;
        sorted_.reserve(n);
        AdviseHugePages(sorted_.data(), sorted_.capacity() * sizeof(Entry));
    }

    bool Contains(Key key) const {
        if (mapped_) return map_.count(key) != 0;
        const auto at = LowerBound(key);
        return at != sorted_.end() && at->first == key;
    }

    SheetCell& Slot(Key key) {
        if (mapped_) {
            if (!map_.empty()) {
                const auto last = std::prev(map_.end());
                if (last->first == key) return last->second;
                if (last->first < key) return map_.emplace_hint(map_.end(), key, SheetCell{})->second;
            }
            return map_[key];
        }
        if (sorted_.empty() || sorted_.back().first < key) return sorted_.emplace_back(key, SheetCell{}).second;
        if (sorted_.back().first == key) return sorted_.back().second;
        const auto at = LowerBound(key);
        if (at->first == key) return at->second;
        map_.insert(std::make_move_iterator(sorted_.begin()), std::make_move_iterator(sorted_.end()));
        sorted_.clear();
        sorted_.shrink_to_fit();
        mapped_ = true;
        return map_[key];
    }

    // The cells of `row` holding something, by column.
    std::vector<std::pair<ss::col_t, SheetCell>> RowCells(ss::row_t row) const {
        std::vector<std::pair<ss::col_t, SheetCell>> found;
        auto take = [&](const auto& begin, const auto& end) {
            for (auto at = begin; at != end && at->first.first == row; ++at)
                if (at->second.cell.kind != TableCell::Kind::Empty) found.emplace_back(at->first.second, at->second);
        };
        if (mapped_)
            take(map_.lower_bound({row, 0}), map_.end());
        else
            take(LowerBound({row, 0}), sorted_.end());
        return found;
    }

    // The last column of row 0 that holds a cell, of any kind; -1 while none does.
    ss::col_t LastColumnOfFirstRow() const {
        ss::col_t last = -1;
        auto walk = [&](const auto& begin, const auto& end) {
            for (auto at = begin; at != end && at->first.first == 0; ++at) last = at->first.second;
        };
        if (mapped_)
            walk(map_.begin(), map_.end());
        else
            walk(sorted_.begin(), sorted_.end());
        return last;
    }

    // Every cell in ascending order, as one vector (the cells are left there).
    std::vector<Entry>& Sorted() {
        if (mapped_) {
            sorted_.reserve(map_.size());
            for (auto& entry : map_) sorted_.emplace_back(entry.first, std::move(entry.second));
            map_.clear();
            mapped_ = false;
        }
        return sorted_;
    }

private:
    std::vector<Entry>::const_iterator LowerBound(Key key) const {
        return std::lower_bound(sorted_.begin(), sorted_.end(), key, [](const Entry& e, const Key& k) { return e.first < k; });
    }
    std::vector<Entry>::iterator LowerBound(Key key) {
        return std::lower_bound(sorted_.begin(), sorted_.end(), key, [](const Entry& e, const Key& k) { return e.first < k; });
    }

    std::vector<Entry> sorted_;
    std::map<Key, SheetCell> map_;
    bool mapped_ = false;
};

class Strings : public ss::iface::import_shared_strings {
public:
    std::vector<std::string> texts;

    // The id is the position in texts and duplicates are kept: cells refer to shared strings by
    // position, so merging equal ones would shift each id after them.
    std::size_t append(std::string_view s) override {
        texts.emplace_back(s);
        return texts.size() - 1;
    }
    // Reuses only what came through add before, since append does not fill index_. After
    // append("x") gives 0, add("x") gives 1, and a second add("x") gives 1 again.
    std::size_t add(std::string_view s) override {
        const auto found = index_.find(std::string(s));
        if (found != index_.end()) return found->second;
        const std::size_t id = append(s);
        index_.emplace(texts.back(), id);
        return id;
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += s; }
    // The differently formatted pieces of one string are joined into a single entry. The buffer
    // must be emptied here or the next string would begin with this one; a string without pieces
    // still takes an id, which keeps the later positions right.
    std::size_t commit_segments() override {
        const std::size_t id = append(segments_);
        segments_.clear();
        return id;
    }

private:
    std::map<std::string, std::size_t> index_;
    std::string segments_;
};

class Settings : public ss::iface::import_global_settings {
public:
    bool date1904 = false;
    void set_origin_date(int year, int month, int day) override { date1904 = year == 1904 && month == 1 && day == 1; }
    void set_default_formula_grammar(ss::formula_grammar_t g) override { grammar_ = g; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
    void set_character_set(orcus::character_set_t) override {}

private:
    ss::formula_grammar_t grammar_ = ss::formula_grammar_t::unknown;
};

// Cell addresses as formulas name them ("A1", "$B$2", "Sheet1.C3"); only needed for the parse.
class Resolver : public ss::iface::import_reference_resolver {
public:
    // Drops a sheet prefix, then reads letters as the column and digits as the row; "$" falls
    // through all three tests. "Sheet1.$B$12" gives column 2 and row 12, returned zero-based as 1
    // and 11. A part that is absent comes out as -1.
    ss::src_address_t resolve_address(std::string_view a) override {
        const std::size_t dot = a.find_last_of(".!");
        if (dot != std::string_view::npos) a.remove_prefix(dot + 1);
        ss::src_address_t r{};
        long col = 0, row = 0;
        for (char c : a) {
            // Letters are digits in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, so index 27. The
            // cap keeps a very long run of letters from overflowing; the row below is capped for
            // the same reason.
            if (c >= 'A' && c <= 'Z') col = std::min(col * 26 + (c - 'A' + 1), 1L << 20);
            if (c >= 'a' && c <= 'z') col = std::min(col * 26 + (c - 'a' + 1), 1L << 20);
            if (c >= '0' && c <= '9') row = std::min(row * 10 + (c - '0'), 1L << 24);
        }
        r.sheet = 0;
        r.column = static_cast<ss::col_t>(col - 1);
        r.row = static_cast<ss::row_t>(row - 1);
        return r;
    }
    ss::src_range_t resolve_range(std::string_view a) override {
        const std::size_t colon = a.find(':');
        ss::src_range_t r{};
        r.first = resolve_address(a.substr(0, colon));
        r.last = colon == std::string_view::npos ? r.first : resolve_address(a.substr(colon + 1));
        return r;
    }
};

class Sheet;

// A formula cell contributes its stored result.
class Formula : public ss::iface::import_formula {
public:
    explicit Formula(Sheet& sheet) : sheet_(sheet) {}
    // One Formula object serves all formula cells of its sheet, so the result and text of the
    // previous cell must be cleared here, or a cell without a stored result would take over its
    // neighbour's.
    void set_position(ss::row_t row, ss::col_t col) override {
        row_ = row;
        col_ = col;
        result_.reset();
        formula_.clear();
    }
    void set_formula(ss::formula_grammar_t, std::string_view formula) override { formula_ = formula; }
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override { result_ = TableCell::Of(std::string(value)); }
    // An empty stored result (<v></v>, as openpyxl writes every formula) comes as NaN.
    void set_result_value(double value) override {
        if (std::isnan(value))
            result_.reset();
        else
            result_ = TableCell::Of(value);
    }
    void set_result_bool(bool value) override { result_ = TableCell::Of(value ? 1.0 : 0.0); }
    void set_result_empty() override { result_.reset(); }
    void commit() override;

private:
    // Points back at the Sheet that holds this object, so a Sheet must not be copied or moved.
    // Factory keeps its sheets behind unique_ptr, and growth of that vector leaves them in place.
    Sheet& sheet_;
    ss::row_t row_ = 0;
    ss::col_t col_ = 0;
    std::optional<TableCell> result_;
    std::string formula_;
};

class Sheet : public ss::iface::import_sheet {
public:
    explicit Sheet(bool keep) : keep_(keep), formula_(*this) {}

    SheetCells cells;
    struct FormatRange {
        ss::row_t row1, row2;
        ss::col_t col1, col2;
        std::size_t format;
    };
    // Kept as rectangles with both ends included, and matched against existing cells in
    // TableOfSheet. Spreading them out here would create an entry for each blank cell of a
    // formatted column.
    std::vector<FormatRange> ranges;

    // Rows past the last one a run can take, and cells past the named columns, are not kept: they
    // could only be refused or dropped later, and a repeated cell may stand for millions of them.
    bool tooManyRows = false;
    bool tooManyCells = false;
    bool touched = false;  // a cell was offered other than by Seed

    // Leaves the format alone, since it may have been set before the value. The string id is
    // always overwritten: an old id left behind would make TableOfSheet replace the new text.
    void Put(ss::row_t row, ss::col_t col, TableCell cell, std::size_t stringId = kNoFormat) {
        SheetCell* c = Place(row, col);
        if (c == nullptr) return;
        c->cell = std::move(cell);
        c->stringId = stringId;
    }

    // A cell known before the library reads the sheet: kept whatever the column names.
    void Seed(int row, int col, TableCell cell) {
        if (row > kMaxTableRecords) {
            tooManyRows = true;
        } else if (cells.size() >= kMaxSheetCells) {
            tooManyCells = true;
        } else {
            cells.Slot({row, col}).cell = std::move(cell);
        }
    }

    SheetCell* Place(ss::row_t row, ss::col_t col) {
        touched = true;
        if (!keep_ || row < 0 || col < 0) return nullptr;
        if (row > 0 && lastNamed_ < 0) lastNamed_ = LastNamedColumn();
        if (row > 0 && col > lastNamed_) return nullptr;
        if (row > kMaxTableRecords) {
            tooManyRows = true;
            return nullptr;
        }
        if (cells.size() >= kMaxSheetCells && !cells.Contains({row, col})) {
            tooManyCells = true;
            return nullptr;
        }
        return &cells.Slot({row, col});
    }

    // The cells of a row that the file repeats, copied to the rows it stands for.
    void Repeat(std::int64_t row, std::int64_t count) {
        std::vector<std::pair<ss::col_t, SheetCell>> source;
        if (row <= kMaxTableRecords) source = cells.RowCells(static_cast<ss::row_t>(row));
        for (std::int64_t i = 1; i < count && !source.empty() && !tooManyRows && !tooManyCells; ++i) {
            if (row + i > kMaxTableRecords) {
                tooManyRows = true;
                break;
            }
            for (const auto& [col, cell] : source)
                if (SheetCell* c = Place(static_cast<ss::row_t>(row + i), col)) *c = cell;
        }
    }

    ss::iface::import_formula* get_formula() override { return &formula_; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { Put(row, col, TableCell::Of(std::string(s))); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override { Put(row, col, TableCell::Of(std::string()), id); }
    void set_value(ss::row_t row, ss::col_t col, double value) override { Put(row, col, TableCell::Of(value)); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { Put(row, col, TableCell::Of(value ? 1.0 : 0.0)); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override {
        Put(row, col, TableCell::Day(SerialFromDate(year, month, day)));
    }
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf) override {
        if (SheetCell* c = Place(row, col)) c->format = xf;
    }
    void set_format(ss::row_t row1, ss::col_t col1, ss::row_t row2, ss::col_t col2, std::size_t xf) override {
        if (keep_) ranges.push_back({row1, row2, col1, col2, xf});
    }
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {1048576, static_cast<ss::col_t>(kMaxSheetColumns)}; }

private:
    // The last column of row 1 (the header) that holds a cell; -1 while none does.
    ss::col_t LastNamedColumn() const { return cells.LastColumnOfFirstRow(); }

    bool keep_;
    Formula formula_;
    ss::col_t lastNamed_ = -1;
};

// The texts of the cells the library passes over, as XlsxInlineStrings takes them from the part.
std::vector<InlineStringCell> PlainInlineStrings(const std::vector<PlainCell>& cells) {
    std::vector<InlineStringCell> texts;
    for (const PlainCell& c : cells) {
        if (!c.hasBody) continue;
        if (c.type == PlainCell::Type::InlineString)
            texts.push_back({c.row, c.column, XlsxRunTexts(c.inlineText)});
        else if (c.type == PlainCell::Type::String && c.hasValue)
            texts.push_back({c.row, c.column, XmlUnescaped(c.value)});
    }
    return texts;
}

// The calls the library makes for a plain cell: its value, then its format.
void TakeCellValue(Sheet& sheet, const PlainCell& c) {
    if (!c.value.empty()) {
        if (c.type == PlainCell::Type::Number)
            sheet.set_value(c.row, c.column, orcus::to_double(c.value));
        else if (c.type == PlainCell::Type::SharedString)
            sheet.set_string(c.row, c.column, static_cast<std::size_t>(orcus::to_long(c.value)));
        else if (c.type == PlainCell::Type::Bool)
            sheet.set_bool(c.row, c.column, orcus::to_long(c.value) != 0);
    }
    if (c.format != 0) sheet.set_format(c.row, c.column, c.format);
}

// The calls the library makes for each of these cells, in their order.
void TakePlainCells(Sheet& sheet, const std::vector<PlainCell>& cells) {
    for (const PlainCell& c : cells) TakeCellValue(sheet, c);
}

// Whether the cells stand in ascending order (row by row, column by column, each once). Their
// inline texts then need not go in before everything else: each is seeded just before its own
// cell's calls, which gives the same cells, placed in order.
bool InAscendingOrder(const std::vector<PlainCell>& cells) {
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (std::pair(cells[i - 1].row, cells[i - 1].column) >= std::pair(cells[i].row, cells[i].column)) return false;
    return true;
}

void TakeAscendingPlainCells(Sheet& sheet, const std::vector<PlainCell>& cells) {
    for (const PlainCell& c : cells) {
        if (c.hasBody && c.type == PlainCell::Type::InlineString)
            sheet.Seed(c.row, c.column, TableCell::Of(c.plainTextAt != 0 ? std::string(*c.PlainText()) : XlsxRunTexts(c.inlineText)));
        else if (c.hasBody && c.type == PlainCell::Type::String && c.hasValue)
            sheet.Seed(c.row, c.column, TableCell::Of(XmlUnescaped(c.value)));
        TakeCellValue(sheet, c);
    }
}

// Defined after Sheet because it calls Put. Without a stored result the cell becomes an uncomputed
// formula shown with one leading "=": "A1+1" and "=A1+1" both give "=A1+1".
void Formula::commit() {
    if (result_) {
        sheet_.Put(row_, col_, *result_);
    } else {
        // A cell of a shared formula is passed without its text.
        const std::string shown = formula_.empty() ? "=..." : formula_.front() == '=' ? formula_ : "=" + formula_;
        sheet_.Put(row_, col_, TableCell::UncomputedFormula(shown));
    }
}

// Takes every cell of the wanted sheet; the others are read past.
class Factory : public ss::iface::import_factory {
public:
    explicit Factory(std::string wanted) : wanted_(std::move(wanted)) {}

    ss::styles styles;
    Strings strings;
    Settings settings;
    std::vector<std::string> names;
    int kept = -1;  // the index of the wanted sheet among the sheets
    std::vector<InlineStringCell> inlineStrings;  // the wanted sheet's, which the library passes over
    std::size_t cellsExpected = 0;                // room made for the wanted sheet's cells

    ss::iface::import_global_settings* get_global_settings() override { return &settings; }
    ss::iface::import_shared_strings* get_shared_strings() override { return &strings; }
    ss::iface::import_styles* get_styles() override { return &styleImport_; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &resolver_;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
        const bool keep = kept < 0 && (wanted_.empty() || name == wanted_);
        if (keep) kept = static_cast<int>(names.size());
        names.emplace_back(name);
        sheets_.push_back(std::make_unique<Sheet>(keep));
        if (keep) sheets_.back()->cells.reserve(cellsExpected);
        if (keep)
            for (InlineStringCell& c : inlineStrings) sheets_.back()->Seed(c.row, c.column, TableCell::Of(std::move(c.text)));
        return sheets_.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return sheets_[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[static_cast<std::size_t>(index)].get()
                                                                               : nullptr;
    }
    void finalize() override {}

    Sheet* Kept() { return kept < 0 ? nullptr : sheets_[static_cast<std::size_t>(kept)].get(); }

private:
    std::string wanted_;
    orcus::string_pool pool_;
    // Takes references to styles and pool_. Members are constructed in the order of their
    // declaration, so both must stay declared above this one.
    ss::import_styles styleImport_{styles, pool_};
    Resolver resolver_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

// The archive's parts by name, unpacked here on the calling thread: straight into their strings
// where the entry is in the common form, by the library's archive reader otherwise.
std::map<std::string, std::string> UnpackedParts(std::string_view bytes) {
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    const ZipEntries entries(bytes);
    std::map<std::string, std::string> parts;
    std::vector<unsigned char> part;
    for (std::size_t i = 0; i < archive.get_file_entry_count(); ++i) {
        const std::string name(archive.get_file_entry_name(i));
        if (std::optional<std::string> unpacked = entries.Unpack(name)) {
            parts[name] = std::move(*unpacked);
            continue;
        }
        part.clear();
        if (!archive.read_file_entry(name, part)) continue;
        // The library ends each unpacked part with a byte 0 of its own.
        if (!part.empty() && part.back() == 0) part.pop_back();
        parts[name].assign(part.begin(), part.end());
    }
    return parts;
}

bool IsXmlPart(const std::string& name) {
    // The length test must come first: for a name shorter than the ending the subtraction would
    // wrap round and compare would throw.
    auto endsWith = [&](std::string_view e) { return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0; };
    return endsWith(".xml") || endsWith(".rels");
}

// The 1904 date system is a workbook property (<workbookPr date1904="1"/>).
bool UsesDate1904(const std::map<std::string, std::string>& parts) {
    const auto workbook = parts.find("xl/workbook.xml");
    if (workbook == parts.end()) return false;
    const std::string_view xml = workbook->second;
    const std::size_t at = xml.find("date1904");
    if (at == std::string_view::npos) return false;
    const std::size_t quote = xml.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return false;
    // Four characters are enough for either spelling: date1904="1"/> yields 1"/> of which only the
    // first is tested, while "true" fills all four. Other values leave the 1904 system off.
    const std::string_view value = xml.substr(quote + 1, 4);
    return value.substr(0, 1) == "1" || value == "true";
}

// An xlsx number is a date when its cell format shows one.
bool ShowsDate(const ss::styles& styles, std::size_t format) {
    if (format == kNoFormat) return false;
    const ss::cell_format_t* xf = styles.get_cell_format(format);
    if (xf == nullptr) return false;
    const std::size_t id = xf->number_format;
    if (IsBuiltInDateFormat(id)) return true;
    // number_format is an identifier and not a position in this list, so the list is searched for
    // it. The first entry with that identifier decides; when none has it, the number stays a
    // number.
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
        const ss::number_format_t* nf = styles.get_number_format(i);
        if (nf != nullptr && nf->identifier == id) return IsDateFormatCode(nf->format_string);
    }
    return false;
}

std::string SheetList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + EchoText(n) + "\"";
    return list.empty() ? "none" : list;
}

TableData TableOfSheet(Factory& f, Sheet& sheet, bool xlsx, std::int32_t offset, const std::string& path,
                       const std::string& title) {
    TableData table;
    table.placeWord = "row";
    table.numberDateOffset = offset;
    std::vector<SheetCells::Entry>& cells = sheet.cells.Sorted();
    for (const auto& range : sheet.ranges)
        for (auto& [at, c] : cells)
            if (c.format == kNoFormat && at.first >= range.row1 && at.first <= range.row2 && at.second >= range.col1 &&
                at.second <= range.col2)
                c.format = range.format;

    ss::col_t lastColumn = -1;
    for (auto& [at, c] : cells) {
        if (c.stringId != kNoFormat)
            c.cell.text = c.stringId < f.strings.texts.size() ? f.strings.texts[c.stringId] : std::string();
        if (xlsx && c.cell.kind == TableCell::Kind::Number && ShowsDate(f.styles, c.format))
            c.cell = TableCell::Day(c.cell.number + offset);
        if (at.first == 0 && c.cell.kind != TableCell::Kind::Empty) lastColumn = std::max(lastColumn, at.second);
    }
    if (lastColumn < 0) RaiseCheck(title, path + ": row 1 of the sheet holds no column names.");
    if (lastColumn >= kMaxTableColumns)
        RaiseCheck(title, path + ": row 1 names " + IntText(lastColumn + 1) + " columns; at most " +
                              IntText(kMaxTableColumns) + " can be read.");
    table.columns.resize(static_cast<std::size_t>(lastColumn) + 1);
    for (auto& [at, c] : cells) {
        if (at.first != 0 || at.second > lastColumn) continue;
        const TableColumn unnamed;
        table.columns[static_cast<std::size_t>(at.second)].name = CellName(c.cell, unnamed);
    }
    // Each record takes a cell for every named column, however few its file holds: the rows times
    // the named columns are checked before any is made (a cell per row under 16,384 names is 82
    // million cells from a small workbook).
    std::uint64_t recordRows = 0;
    ss::row_t counted = 0;
    const auto records = std::lower_bound(cells.begin(), cells.end(), SheetCells::Key{1, 0},
                                          [](const SheetCells::Entry& e, const SheetCells::Key& k) { return e.first < k; });
    for (auto at = records; at != cells.end(); ++at)
        if (at->first.first != counted && at->first.second <= lastColumn &&
            at->second.cell.kind != TableCell::Kind::Empty) {
            counted = at->first.first;
            ++recordRows;
        }
    if (recordRows * table.columns.size() > kMaxSheetCells)
        RaiseCheck(title, path + ": the sheet has more than " + std::to_string(kMaxSheetCells) +
                              " cells in its named columns; at most that many can be read.");
    // Rows below the header that hold a cell in a named column are the records, in sheet order.
    table.rows.reserve(recordRows);
    table.rowPlace.reserve(recordRows);
    auto next = records;
    while (next != cells.end()) {
        const ss::row_t row = next->first.first;
        std::vector<TableCell> fields(table.columns.size());
        bool any = false;
        for (; next != cells.end() && next->first.first == row; ++next) {
            if (next->first.second > lastColumn || next->second.cell.kind == TableCell::Kind::Empty) continue;
            fields[static_cast<std::size_t>(next->first.second)] = std::move(next->second.cell);
            any = true;
        }
        if (!any) continue;
        if (static_cast<std::int64_t>(table.rows.size()) == kMaxTableRecords)
            RaiseCheck(title, path + ", row " + IntText(row + 1) + ": more than " + IntText(kMaxTableRecords) +
                                  " records; a run handles at most " + IntText(kMaxTableRecords) + ".");
        table.rows.push_back(std::move(fields));
        table.rowPlace.push_back(static_cast<std::uint32_t>(row + 1));
    }
    return table;
}

}  // namespace

bool SheetReaderAvailable() { return true; }

TableData ReadSheetBytes(std::string_view bytes, const std::string& path, int kind, const std::string& sheet,
                         const std::string& title) {
    const bool xlsx = kind == kFileXlsx;
    const std::string& what = KindRowOf(kind).readAs;
    // The library allocates what the archive's directory declares: check it first.
    const std::optional<std::uint64_t> unpacked = ZipUnpackedSize(bytes);
    if (!unpacked) RaiseCheck(title, path + " cannot be read as " + what + ": it is no ZIP archive, or a damaged one.");
    if (*unpacked > kMaxWorkbookUnpackedBytes)
        RaiseCheck(title, path + ": its parts unpack to " + std::to_string(*unpacked) + " bytes; a workbook may unpack to at most " +
                              std::to_string(kMaxWorkbookUnpackedBytes >> 20) + " MiB.");
    auto factoryOwner = std::make_unique<Factory>(sheet);
    Factory* factory = factoryOwner.get();
    bool date1904 = false;
    try {
        std::map<std::string, std::string> parts = UnpackedParts(bytes);
        // A sheet of plain cells is read here in one pass, and the library given the workbook
        // without them: its document model costs several times the reading itself. Cells read so
        // need no second look for well-formedness.
        std::optional<PlainSheet> plain;
        const auto sheetPart = xlsx ? parts.find(XlsxSheetPart(parts, sheet)) : parts.end();
        if (sheetPart != parts.end()) plain = ScanPlainSheet(sheetPart->second);
        for (const auto& [name, xml] : parts) {
            if (!IsXmlPart(name)) continue;
            const bool known = plain && plain->wellFormed && name == sheetPart->first;
            if (!IsWellFormedXml(xml, known ? plain->dataBegin : 0, known ? plain->dataEnd : 0))
                RaiseCheck(title, path + " cannot be read as " + what + ": its part " + name + " is not well-formed XML.");
        }
        if (!xlsx && parts.count("content.xml") == 0)
            RaiseCheck(title, path + " cannot be read as " + what + ": the archive holds no content.xml.");
        if (xlsx) {
            date1904 = UsesDate1904(parts);
            std::string sheetXml;
            // Cells in ascending order are placed after the library's reading, each with its inline
            // text; any others need the texts placed first.
            const bool ascending = plain && InAscendingOrder(plain->cells);
            if (!ascending) factory->inlineStrings = plain ? PlainInlineStrings(plain->cells) : XlsxInlineStrings(parts, sheet);
            if (plain) factory->cellsExpected = plain->cells.size();
            if (plain) {
                sheetXml = std::move(sheetPart->second);
                sheetPart->second = sheetXml.substr(0, plain->dataBegin) + sheetXml.substr(plain->dataEnd);
            }
            // Parts the library would misread are mended and the workbook packed again for it; the
            // parts themselves are not needed after, so they are moved into the new archive.
            std::string repacked;
            if (MakeTargetsRelative(parts) || plain) {
                std::vector<std::pair<std::string, std::string>> entries;
                entries.reserve(parts.size());
                for (auto& [name, xml] : parts) entries.emplace_back(name, std::move(xml));
                parts.clear();
                repacked = ZipBytes(entries);
            }
            const std::string_view workbook = repacked.empty() ? bytes : std::string_view(repacked);
            {
                orcus::orcus_xlsx filter(factory);
                filter.read_stream(workbook);
            }
            if (Sheet* kept = factory->Kept(); kept != nullptr && ascending && kept->touched) {
                // The library offered cells of the sheet itself: read again with the texts first.
                factoryOwner = std::make_unique<Factory>(sheet);
                factory = factoryOwner.get();
                factory->inlineStrings = PlainInlineStrings(plain->cells);
                factory->cellsExpected = plain->cells.size();
                orcus::orcus_xlsx filter(factory);
                filter.read_stream(workbook);
                if (Sheet* again = factory->Kept()) TakePlainCells(*again, plain->cells);
            } else if (kept != nullptr && ascending) {
                TakeAscendingPlainCells(*kept, plain->cells);
            } else if (kept != nullptr && plain) {
                TakePlainCells(*kept, plain->cells);
            }
        } else {
            // A cell repeated past the widest sheet would be walked a column at a time by the library
            // (2^30 columns: seconds of work for nothing): refused before it reads the sheet.
            const OdsSheetRows rows = ScanOdsRows(parts.at("content.xml"), sheet);
            if (rows.widestColumns > kMaxSheetColumns)
                RaiseCheck(title, path + ", row " + IntText(rows.widestRow + 1) + ": its cells span " +
                                      IntText(rows.widestColumns) + " columns; a sheet has at most " +
                                      IntText(kMaxSheetColumns) + ".");
            orcus::orcus_ods filter(factory);
            filter.read_stream(bytes);
            if (Sheet* kept = factory->Kept())
                for (const RepeatedRow& r : rows.repeated) kept->Repeat(r.row, r.count);
        }
    } catch (const Failure&) {
        throw;
    } catch (const std::exception& e) {
        RaiseCheck(title, path + " cannot be read as " + what + ": " + EchoText(e.what()));
    }
    Sheet* kept = factory->Kept();
    if (kept == nullptr) {
        if (sheet.empty()) RaiseCheck(title, path + " holds no sheet.");
        RaiseCheck(title, path + " has no sheet named \"" + EchoText(sheet) + "\"; its sheets are " + SheetList(factory->names) + ".");
    }
    if (kept->tooManyRows)
        RaiseCheck(title, path + ": the sheet has rows past row " + IntText(kMaxTableRecords + 1) + "; a run handles at most " +
                              IntText(kMaxTableRecords) + " records.");
    if (kept->tooManyCells)
        RaiseCheck(title, path + ": the sheet has more than " + std::to_string(kMaxSheetCells) +
                              " cells in its named columns; at most that many can be read.");
    const std::int32_t offset = date1904 || factory->settings.date1904 ? k1904Offset : 0;
    return TableOfSheet(*factory, *kept, xlsx, offset, path, title);
}

}  // namespace serix
