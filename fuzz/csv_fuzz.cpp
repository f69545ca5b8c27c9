// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader and the table loader over arbitrary bytes: every input either reads or ends with
// the program's own failure (or the Cancel of an unanswered column prompt); read from a file in
// small blocks, it gives the same records, notes and failure as read whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "input/csv_reader.h"
#include "input/table_reader.h"
#include "platform/failure.h"

namespace {

const std::string& FilePath() {
    static const std::string path = [] {
        char name[] = "/tmp/serix-csv-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

// The records to the bit, the notes, or the failure.
template <class Read>
std::string Outcome(Read read) {
    serix::RunState st;  // its dialogs answer no prompt
    st.Settings.InputPath = FilePath();
    st.Settings.FileKind = serix::kFileCsv;
    std::string out;
    try {
        read(st);
        for (const std::string& name : st.Columns.ColumnNames) out += name + "\x1f";
        for (int r = 1; r <= st.Obs.NumRecords; ++r) {
            const float fields[] = {st.Obs.ObsDate(r), st.Obs.ObsValue(r)};
            out += st.Obs.ObsName(r) + "\x1f" + std::string(reinterpret_cast<const char*>(fields), sizeof fields) +
                   std::to_string(st.Obs.ObsCases(r)) + "\n";
        }
    } catch (const serix::Failure& f) {
        out += "failure " + f.Title() + ": " + f.Text();
    } catch (const serix::Cancelled&) {
        out += "cancelled";
    }
    for (const serix::Note& n : st.Notes) out += "\nnote " + n.Text;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    serix::RunState st;  // its dialogs answer no prompt
    try {
        const serix::TableData table = serix::ParseCsv(std::string(bytes), "fuzz.csv", "csv");
        serix::LoadTableRecords(st, table, "fuzz.csv", "csv");
    } catch (const serix::Failure&) {
    } catch (const serix::Cancelled&) {
    }

    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
    const std::string whole = Outcome([](serix::RunState& s) { serix::ReadTableFile(s); });
    const std::size_t block = size > 0 ? 1 + data[size - 1] % 7 : 1;
    const std::string inBlocks = Outcome([&](serix::RunState& s) { serix::ReadCsvFileInBlocks(s, block); });
    if (inBlocks != whole) {
        std::fprintf(stderr, "read whole:\n%s\nin blocks of %zu:\n%s\n", whole.c_str(), block, inBlocks.c_str());
        std::abort();
    }
    return 0;
}
