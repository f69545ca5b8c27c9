// SPDX-License-Identifier: GPL-3.0-or-later
// SPSS and SAS files through libreadstat: the only file that includes its header. The file's
// bytes are handed to the library from memory, so that the reader and its fuzz target take the
// same path.
#include <readstat.h>

#include <cstring>
#include <map>

#include "input/file_kinds.h"
#include "input/stat_file_reader.h"
#include "platform/echo_text.h"
#include "input/table_reader.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "state/run_state.h"

namespace serix {

namespace {

// The file position behind the callbacks below. The view owns nothing, so the caller's bytes must
// outlive the parse. SeekMemory and ReadMemory keep pos within 0..bytes.size(), and the
// subtraction in ReadMemory relies on it.
struct MemoryFile {
    std::string_view bytes;
    std::int64_t pos = 0;
};

int OpenMemory(const char*, void* io) {
    static_cast<MemoryFile*>(io)->pos = 0;
    return 0;
}
int CloseMemory(void*) { return 0; }

// Works out the target from 0, pos or the size and moves only if it lies within the file. In 100
// bytes, an offset of -10 from the end gives 90; exactly 100 is allowed, and 101 returns -1 with
// pos unchanged.
readstat_off_t SeekMemory(readstat_off_t offset, readstat_io_flags_t whence, void* io) {
    auto* f = static_cast<MemoryFile*>(io);
    const auto size = static_cast<std::int64_t>(f->bytes.size());
    std::int64_t base = 0;
    if (whence == READSTAT_SEEK_CUR) base = f->pos;
    if (whence == READSTAT_SEEK_END) base = size;
    const std::int64_t to = base + static_cast<std::int64_t>(offset);
    if (to < 0 || to > size) return -1;
    f->pos = to;
    return static_cast<readstat_off_t>(to);
}

// Gives a short count near the end and 0 at the end: with 100 bytes and pos 90, a request for 20
// copies 10.
ssize_t ReadMemory(void* buf, size_t nbyte, void* io) {
    auto* f = static_cast<MemoryFile*>(io);
    const auto left = static_cast<std::size_t>(static_cast<std::int64_t>(f->bytes.size()) - f->pos);
    const std::size_t n = nbyte < left ? nbyte : left;
    // An empty view may hold a null pointer, which memcpy must not get even for 0 bytes.
    if (n > 0) std::memcpy(buf, f->bytes.data() + f->pos, n);
    f->pos += static_cast<std::int64_t>(n);
    return static_cast<ssize_t>(n);
}

readstat_error_t UpdateMemory(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

// What the handlers gather during one parse; the library hands it to them as ctx. formats and
// labelSets grow together with table.columns, so one index serves all three. labels is keyed by
// set name, because several variables may share a set.
struct Reading {
    TableData table;
    bool spss = true;
    std::vector<std::string> formats;    // per column
    std::vector<std::string> labelSets;  // per column: the name of its value labels
    std::map<std::string, std::map<double, std::string>> labels;
    std::string problem;  // our own reason to stop, or the library's message
};

double NumberOf(readstat_value_t v) {
    switch (readstat_value_type(v)) {
        case READSTAT_TYPE_INT8: return readstat_int8_value(v);
        case READSTAT_TYPE_INT16: return readstat_int16_value(v);
        case READSTAT_TYPE_INT32: return readstat_int32_value(v);
        case READSTAT_TYPE_FLOAT: return readstat_float_value(v);
        default: return readstat_double_value(v);
    }
}

// Refuses an oversized file by its stated counts, before any case is stored. OnVariable and
// OnValue check each index again, so a header that states too little does not get past the limits.
int OnMetadata(readstat_metadata_t* metadata, void* ctx) {
    auto* r = static_cast<Reading*>(ctx);
    const int rows = readstat_get_row_count(metadata);
    const int vars = readstat_get_var_count(metadata);
    if (vars > kMaxTableColumns) {
        r->problem = "the file has " + IntText(vars) + " variables; at most " + IntText(kMaxTableColumns) + " can be read.";
        return READSTAT_HANDLER_ABORT;
    }
    if (rows > kMaxTableRecords) {
        r->problem = "the file has " + IntText(rows) + " cases; a run handles at most " + IntText(kMaxTableRecords) +
                     " records.";
        return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

int OnVariable(int index, readstat_variable_t* variable, const char* valLabels, void* ctx) {
    auto* r = static_cast<Reading*>(ctx);
    if (index < 0 || index >= kMaxTableColumns) {
        r->problem = "the file has more than " + IntText(kMaxTableColumns) + " variables.";
        return READSTAT_HANDLER_ABORT;
    }
    const auto i = static_cast<std::size_t>(index);
    // Indexes start at 0 and may leave gaps: index 4 arriving first makes five columns, the first
    // four still unnamed.
    if (r->table.columns.size() <= i) {
        r->table.columns.resize(i + 1);
        r->formats.resize(i + 1);
        r->labelSets.resize(i + 1);
    }
    const char* name = readstat_variable_get_name(variable);
    const char* format = readstat_variable_get_format(variable);
    r->table.columns[i].name = name ? name : "";
    r->formats[i] = format ? format : "";
    r->labelSets[i] = valLabels ? valLabels : "";
    return READSTAT_HANDLER_OK;
}

int OnValueLabel(const char* valLabels, readstat_value_t value, const char* label, void* ctx) {
    auto* r = static_cast<Reading*>(ctx);
    if (valLabels == nullptr || label == nullptr) return READSTAT_HANDLER_OK;
    // The keys are doubles, so labels of strings are passed over, and so are those of tagged
    // missing values, which are no ordinary numbers.
    if (readstat_value_type_class(value) != READSTAT_TYPE_CLASS_NUMERIC || readstat_value_is_tagged_missing(value))
        return READSTAT_HANDLER_OK;
    r->labels[valLabels][NumberOf(value)] = label;
    return READSTAT_HANDLER_OK;
}

int OnValue(int obsIndex, readstat_variable_t* variable, readstat_value_t value, void* ctx) {
    auto* r = static_cast<Reading*>(ctx);
    const int index = readstat_variable_get_index(variable);
    if (obsIndex < 0 || obsIndex >= kMaxTableRecords) {
        r->problem = "the file has more than " + IntText(kMaxTableRecords) + " cases; a run handles at most " +
                     IntText(kMaxTableRecords) + " records.";
        return READSTAT_HANDLER_ABORT;
    }
    // formats has the same length as columns, so this check also covers the format lookup below.
    if (index < 0 || static_cast<std::size_t>(index) >= r->table.columns.size()) {
        r->problem = "a value belongs to variable " + IntText(index + 1) + ", which the file does not describe.";
        return READSTAT_HANDLER_ABORT;
    }
    TableData& t = r->table;
    const auto row = static_cast<std::size_t>(obsIndex);
    // Adds cases up to the wanted one. rowPlace takes the size after the append, so the case at
    // index 0 is recorded as 1.
    while (t.rows.size() <= row) {
        t.rows.emplace_back(t.columns.size());
        t.rowPlace.push_back(static_cast<std::uint32_t>(t.rows.size()));
    }
    std::vector<TableCell>& cells = t.rows[row];
    if (cells.size() < t.columns.size()) cells.resize(t.columns.size());
    TableCell& cell = cells[static_cast<std::size_t>(index)];
    // Passing the variable lets the library apply its user-missing values besides the
    // system-missing ones. The cell then keeps its default, empty state.
    if (readstat_value_is_missing(value, variable)) return READSTAT_HANDLER_OK;
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
        const char* s = readstat_string_value(value);
        cell = TableCell::Of(std::string(s ? s : ""));
        return READSTAT_HANDLER_OK;
    }
    const double x = NumberOf(value);
    // The family matters because both have a DATE format: SPSS counts seconds in it, SAS days. A
    // SAS value of 366 under DATE9. becomes 1 January 1961; under BEST12. it stays the number 366.
    const std::optional<double> day = StatFileDay(x, r->formats[static_cast<std::size_t>(index)], r->spss);
    cell = day ? TableCell::Day(*day) : TableCell::Of(x);
    return READSTAT_HANDLER_OK;
}

void OnError(const char* message, void* ctx) {
    auto* r = static_cast<Reading*>(ctx);
    // The first reason wins, so a library message cannot replace one set by a handler.
    if (message != nullptr && r->problem.empty()) {
        r->problem = message;
        while (!r->problem.empty() && (r->problem.back() == '\n' || r->problem.back() == '\r')) r->problem.pop_back();
    }
}

}  // namespace

bool StatFileReaderAvailable() { return true; }

TableData ReadStatFileBytes(std::string_view bytes, const std::string& path, int kind, const std::string& title) {
    Reading r;
    r.spss = kind != kFileSas7bdat;
    r.table.placeWord = "case";
    MemoryFile file{bytes, 0};

    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_open_handler(parser, OpenMemory);
    readstat_set_close_handler(parser, CloseMemory);
    readstat_set_seek_handler(parser, SeekMemory);
    readstat_set_read_handler(parser, ReadMemory);
    readstat_set_update_handler(parser, UpdateMemory);
    // Two contexts are in play: the file callbacks get &file, the data handlers get &r from the
    // parse call.
    readstat_set_io_ctx(parser, &file);
    readstat_set_metadata_handler(parser, OnMetadata);
    readstat_set_variable_handler(parser, OnVariable);
    readstat_set_value_label_handler(parser, OnValueLabel);
    readstat_set_value_handler(parser, OnValue);
    readstat_set_error_handler(parser, OnError);
    readstat_error_t error = READSTAT_OK;
    // The path only reaches OpenMemory, which ignores it. kFileZsav takes the default branch, as
    // readstat_parse_sav reads both forms.
    switch (kind) {
        case kFileSas7bdat: error = readstat_parse_sas7bdat(parser, path.c_str(), &r); break;
        case kFilePor: error = readstat_parse_por(parser, path.c_str(), &r); break;
        default: error = readstat_parse_sav(parser, path.c_str(), &r); break;
    }
    // Freed before the error check, since RaiseCheck does not return.
    readstat_parser_free(parser);

    if (error != READSTAT_OK) {
        const std::string& kindName = KindRowOf(kind).readAs;
        std::string why = r.problem.empty() ? std::string(readstat_error_message(error)) : r.problem;
        if (!why.empty() && why.back() != '.') why += '.';
        // The library's words may quote the file's own bytes.
        RaiseCheck(title, path + " cannot be read as " + kindName + ": " + EchoText(why));
    }
    // Joined only after the parse, so it does not matter whether a label set or its variables came
    // first.
    for (std::size_t c = 0; c < r.table.columns.size(); ++c) {
        const auto set = r.labels.find(r.labelSets[c]);
        if (!r.labelSets[c].empty() && set != r.labels.end()) r.table.columns[c].valueLabels = set->second;
    }
    // Evens out rows made while fewer columns were known, so that every row has one cell per
    // column.
    for (std::vector<TableCell>& row : r.table.rows) row.resize(r.table.columns.size());
    return r.table;
}

}  // namespace serix
