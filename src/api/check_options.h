#pragma once
// The checks of the library call's options that the window's controls and serix-batch's flag
// parser make impossible to get wrong, made before anything is read.
#include "api/analysis.h"

namespace serix {

// Raises Failure (title "Serix") naming the first option that no front end could give: no input,
// dimensions other than 1 or 2, a number of years without the aggregation by years, more date
// fields than the aggregation shows, a query on an ASCII file, a column answer for another field
// than VARIABLE, DATE, VALUE or N, a negative number of band replicates or threads. `fileKind` is
// the kind the input will be read as.
void CheckAnalysisOptions(const AnalysisOptions& o, int fileKind);

}  // namespace serix
