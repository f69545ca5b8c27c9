// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file kind Serix does not have, added as one row to a copy of the kind table: tests show that
// the names, the sniffer, the messages, the dialog and serix-batch take a kind from its row alone.
#include <string_view>

#include "input/file_kinds.h"
#include "input/table_reader.h"

namespace serix::testing {

inline constexpr int kDemoKind = 50;

// A demo file: "DEMO1" and a line end, then one record per line as the CSV kind reads it.
inline bool IsDemoHead(std::string_view head) { return head.substr(0, 6) == "DEMO1\n"; }

inline FileKindTable TableWithDemoKind() {
    FileKindTable rows = FileKindRows();
    rows.push_back({.code = kDemoKind, .name = "demo", .extensions = {".demo"}, .dialogLabel = "Demo Table *.demo",
                    .dialogFilter = "*.demo", .readAs = "a demo table", .looksLike = "a demo table (.demo)",
                    .helpName = "Demo", .helpEnding = ".demo", .signature = IsDemoHead, .load = ReadTableFile,
                    .readerTitle = "Read error in Module ReadDemoFile"});
    return rows;
}

}  // namespace serix::testing
