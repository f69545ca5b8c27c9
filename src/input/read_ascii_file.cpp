/*
 * Runs an ASCII read in order: load the records, list the series, prepare them.
 */
#include "input/ascii_reader.h"
#include "prep/prepare_series.h"
#include "prep/series_list.h"

namespace serix {

void ReadAsciiFile(RunState& st) {
    LoadAsciiRecords(st);
    const std::int32_t count = st.Ascii.AsciiRecordCount;
    BuildSeriesList(st, count);
    PrepareSeries(st, count);
}

}  // namespace serix
