// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/note.h"

namespace serix {

// Maps each note kind to a fixed text through a single switch, without a table or any state. The
// texts are string literals, so the pointer stays valid for the whole run and the caller frees
// nothing.
const char* NoteKindKey(NoteKind kind) {
    // With no default label, a compiler that warns about unhandled enumerators can point out a
    // kind added without its key.
    switch (kind) {
        case NoteKind::RecordsOutsideRange: return "records-outside-range";
        case NoteKind::RecordsWithoutPeriod: return "records-without-period";
        case NoteKind::ZeroReadings: return "zero-readings";
        case NoteKind::SeriesDropped: return "series-dropped";
        case NoteKind::ThinPeriods: return "thin-periods";
        case NoteKind::ThinEnds: return "thin-ends";
        case NoteKind::TwoPeriodItems: return "two-period-items";
        case NoteKind::StartingScale: return "starting-scale";
        case NoteKind::NotConverged: return "not-converged";
        case NoteKind::AsciiEmptyLine: return "ascii-empty-line";
        case NoteKind::ColumnType: return "column-type";
        case NoteKind::BandFailures: return "band-failures";
        case NoteKind::UnknownQueryColumn: return "unknown-query-column";
        case NoteKind::MetricSpread: return "metric-spread";
        case NoteKind::DimensionWithoutSpread: return "dimension-without-spread";
        case NoteKind::CsvCutShort: return "csv-cut-short";
        case NoteKind::StateSpaceFit: return "state-space-fit";
        case NoteKind::StateSpaceUnchanged: return "state-space-unchanged";
        case NoteKind::StateSpaceExponential: return "state-space-exponential";
    }
    // Reached only by a value that matches no case; it keeps the result from ever being null.
    return "note";
}

}  // namespace serix
