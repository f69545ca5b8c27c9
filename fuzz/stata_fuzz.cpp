// SPDX-License-Identifier: GPL-3.0-or-later
// The Stata reader and the case selection's loader over arbitrary bytes: every input either
// reads or ends with the program's own failure (or the Cancel of an unanswered column prompt).
#include <cstddef>
#include <cstdint>
#include <span>

#include "input/stata_layout.h"
#include "input/stata_reader.h"
#include "platform/failure.h"
#include "query/load_stata_query_columns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    {
        serix::RunState st;  // its dialogs answer no prompt
        try {
            serix::ReadStataBytes(st, bytes, "fuzz.dta");
        } catch (const serix::Failure&) {
        } catch (const serix::Cancelled&) {
        }
    }
    // The loader on the same bytes, as after a first read of them, over every variable.
    try {
        serix::ByteCursor in(bytes, "fuzz.dta", "layout");
        const serix::StataLayout layout = serix::ParseStataLayout(in);
        // Rows of no bytes can be counted in billions by a header of a few bytes; the reader
        // refuses such a data set, so no selection ever loads its columns.
        if (layout.rowWidth == 0) return 0;
        serix::RunState st;
        st.Obs.NumRecords = layout.nobs;
        st.Columns.NumColumns = layout.nvar;
        const int slots = layout.nvar < 8 ? layout.nvar : 8;
        st.Query.QueryColumns.Redim(slots);
        for (int k = 1; k <= slots; ++k) st.Query.QueryColumns(k) = k;
        serix::LoadStataQueryBytes(st, bytes, "fuzz.dta", slots);
    } catch (const serix::Failure&) {
    }
    return 0;
}
