// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/stat_file_writer.h"

#include <readstat.h>

#include <cctype>
#include <stdexcept>

#include "platform/day_serial.h"

namespace serix::testing {

namespace {

// Builds an SPSS or SAS file in memory by driving libreadstat's writer. The variables are declared
// first, with their formats, value labels and user-missing values; then the row count is stated
// and the rows follow cell by cell. The library hands its output to Append, whose ctx is the
// string given to the begin call, so the file gathers there and never touches the disk. Check
// turns a failing status into an exception that names the step.
ssize_t Append(const void* data, size_t len, void* ctx) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), len);
    return static_cast<ssize_t>(len);
}

void Check(readstat_error_t e, const char* what) {
    if (e != READSTAT_OK) throw std::runtime_error(std::string(what) + ": " + readstat_error_message(e));
}

}  // namespace

std::string StatFileBytes(const StataData& data, StatFileKind kind, const StatFileOptions& o) {
    const bool sas = kind == StatFileKind::Sas7bdat;
    std::string bytes;
    readstat_writer_t* w = readstat_writer_init();
    readstat_set_data_writer(w, Append);
    readstat_writer_set_file_timestamp(w, 946684800);  // fixed, so that the same data give the same bytes
    if (kind == StatFileKind::Zsav) readstat_writer_set_compression(w, READSTAT_COMPRESS_BINARY);

    // Handles in the order of data.variables: cell i of a row goes to vars[i], so a row must not
    // hold more cells than there are variables.
    std::vector<readstat_variable_t*> vars;
    for (const StataVariable& v : data.variables) {
        // Portable files hold names in capitals only.
        std::string name = v.name;
        if (kind == StatFileKind::Por)
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A text variable without a width, such as a StrL left at 0, gets 32 bytes; numbers of
        // every kind are stored as doubles.
        const bool text = v.kind == StataKind::Str || v.kind == StataKind::StrL;
        readstat_variable_t* var =
            readstat_add_variable(w, name.c_str(), text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                  text ? static_cast<size_t>(v.width > 0 ? v.width : 32) : 0);
        if (v.name == o.dateColumn)
            readstat_variable_set_format(var, !o.dateFormat.empty() ? o.dateFormat.c_str() : sas ? "DATE9" : "EDATE10");
        // The options are looked up by the name as given in the data, not by the capitals written
        // to a portable file.
        const auto labels = o.valueLabels.find(v.name);
        if (labels != o.valueLabels.end()) {
            readstat_label_set_t* set = readstat_add_label_set(w, READSTAT_TYPE_DOUBLE, (v.name + "_lbl").c_str());
            for (const auto& [value, label] : labels->second) readstat_label_double_value(set, value, label.c_str());
            readstat_variable_set_label_set(var, set);
        }
        const auto missing = o.userMissing.find(v.name);
        if (missing != o.userMissing.end())
            for (double m : missing->second) Check(readstat_variable_add_missing_double_value(var, m), "user-missing");
        vars.push_back(var);
    }

    const long rows = static_cast<long>(data.rows.size());
    switch (kind) {
        case StatFileKind::Sav:
        case StatFileKind::Zsav: Check(readstat_begin_writing_sav(w, &bytes, rows), "begin"); break;
        case StatFileKind::Por: Check(readstat_begin_writing_por(w, &bytes, rows), "begin"); break;
        case StatFileKind::Sas7bdat: Check(readstat_begin_writing_sas7bdat(w, &bytes, rows), "begin"); break;
    }
    // SPSS counts seconds from 14 October 1582, Stata and SAS count days from 1 January 1960. SAS
    // dates therefore pass unchanged, while for SPSS the day is moved to the serial scale, taken
    // from the epoch and multiplied by 86400.
    const double spssEpoch = SerialFromDate(1582, 10, 14);
    for (const auto& row : data.rows) {
        Check(readstat_begin_row(w), "row");
        for (std::size_t i = 0; i < row.size(); ++i) {
            readstat_variable_t* var = vars[i];
            if (const auto* x = std::get_if<double>(&row[i])) {
                double v = *x;
                if (data.variables[i].name == o.dateColumn) v = sas ? v : (v + 21916 - spssEpoch) * 86400.0;
                Check(readstat_insert_double_value(w, var, v), "value");
            } else if (const auto* s = std::get_if<std::string>(&row[i])) {
                Check(readstat_insert_string_value(w, var, s->c_str()), "text");
            } else {
                // The letter of a StataMissing is not carried over: '.' and 'a' both become the
                // plain missing value.
                Check(readstat_insert_missing_value(w, var), "missing");
            }
        }
        Check(readstat_end_row(w), "row end");
    }
    // The bytes are complete only after this call, so it must come before the return.
    Check(readstat_end_writing(w), "end");
    readstat_writer_free(w);
    return bytes;
}

}  // namespace serix::testing
