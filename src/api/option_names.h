// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option texts that serix-batch and the Python and R bindings share: aggregation names, date
// entries as "Y-P-D", and the argument that answers each prompt.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "api/analysis.h"

namespace serix {

// The aggregation of a scheme's name (platform/period_scheme.h); any other text raises Failure
// naming it and the choices.
Aggregation ParseAggregation(const std::string& name);

// "exponential", "state-space", "none"; nullopt for any other text.
std::optional<SmootherChoice> SmootherNamed(const std::string& name);
inline const char* const kSmootherNames = "exponential, state-space or none";
// The smoother of that name; any other text raises Failure naming it and the choices.
SmootherChoice ParseSmoother(const std::string& name);
const char* SmootherName(SmootherChoice s);
// The smoother a run uses: the one given, else exponential or none by the smoothing switch.
SmootherChoice ChosenSmoother(const std::optional<SmootherChoice>& smoother, bool smoothing);
// When smoothing is switched off and a smoother other than none is given: the message that refuses
// the contradiction ("smoothing" and "smoother" are the names of the two options in `names`).
std::optional<std::string> SmootherConflict(const std::optional<SmootherChoice>& smoother, bool smoothing,
                                            const std::string& smoothingName, const std::string& smootherName);

// "centred" or "resampled" as the band's construction; any other text raises Failure.
BandConstruction ParseBandConstruction(const std::string& name);

// "1990-3-15" as the fields year, period, day; "1990" as one field. A trailing "-" leaves an
// empty last field, which keeps the panel's value.
std::vector<std::string> SplitDateEntry(const std::string& text);
// How many fields an end of the range takes under the aggregation: the year, period and day that
// the options panel shows, or a date for the weeks that take one.
std::size_t DateFieldsTaken(Aggregation a);

// The message for a prompt that the bindings' arguments did not answer, naming the argument
// (root, years, columns, query) that answers it.
std::string UnansweredMessage(const UnansweredPrompt& u);

}  // namespace serix
