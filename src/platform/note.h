// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A note: a finding of the run that does not stop it (a series dropped, a period read by few
// items, a band whose replicates failed). The core records notes in the run state where it finds
// them; each front end decides how to show them.
#include <string>
#include <vector>

namespace serix {

// What a note is about. Code branches on the kind; the JSON file and the bindings give its key.
enum class NoteKind {
    RecordsOutsideRange,
    RecordsWithoutPeriod,
    ZeroReadings,
    SeriesDropped,
    ThinPeriods,
    ThinEnds,
    TwoPeriodItems,
    StartingScale,
    NotConverged,
    AsciiEmptyLine,
    ColumnType,
    BandFailures,
    UnknownQueryColumn,
    MetricSpread,
    DimensionWithoutSpread,
    CsvCutShort,
    StateSpaceFit,
    StateSpaceUnchanged,
    StateSpaceExponential,
};

// The kind's stable key ("series-dropped", "two-period-items", ...), as users' scripts read it.
const char* NoteKindKey(NoteKind kind);

struct Note {
    NoteKind Kind = NoteKind::SeriesDropped;
    std::string Text;                // one sentence with its figures, as shown to the user
    std::vector<std::string> Items;  // the series it names, if any (the items table marks them)
};

}  // namespace serix
