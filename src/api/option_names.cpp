// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/option_names.h"

#include <sstream>

#include "api/option_table.h"
#include "platform/failure.h"

namespace serix {

// Translates option texts to and from the library's enums and words the messages for what does not
// fit. The Parse functions raise on an unknown name, while SmootherNamed returns nullopt and
// leaves the refusal to its caller. One table serves the smoother names in both directions.
// SplitDateEntry only cuts a date entry apart and checks no field.
Aggregation ParseAggregation(const std::string& name) {
    const std::optional<Aggregation> a = AggregationNamed(name);
    if (!a) RaiseUsage(kProgramName, "Unknown aggregation \"" + name + "\": choose " + AggregationChoicesText() + ".");
    return *a;
}

namespace {

struct NamedSmoother {
    const char* name;
    SmootherChoice smoother;
};

constexpr NamedSmoother kSmoothers[] = {
    {"exponential", SmootherChoice::Exponential}, {"state-space", SmootherChoice::StateSpace}, {"none", SmootherChoice::None}};

}  // namespace

std::optional<SmootherChoice> SmootherNamed(const std::string& name) {
    for (const NamedSmoother& n : kSmoothers)
        if (name == n.name) return n.smoother;
    return std::nullopt;
}

SmootherChoice ParseSmoother(const std::string& name) {
    const std::optional<SmootherChoice> s = SmootherNamed(name);
    if (!s) RaiseCheck(kProgramName, "Unknown smoother \"" + name + "\": choose " + kSmootherNames + ".");
    return *s;
}

const char* SmootherName(SmootherChoice s) {
    for (const NamedSmoother& n : kSmoothers)
        if (s == n.smoother) return n.name;
    return "unknown";
}

SmootherChoice ChosenSmoother(const std::optional<SmootherChoice>& smoother, bool smoothing) {
    // A given smoother wins even with smoothing off, so a caller has to refuse that contradiction
    // through SmootherConflict first.
    if (smoother) return *smoother;
    return smoothing ? SmootherChoice::Exponential : SmootherChoice::None;
}

std::optional<std::string> SmootherConflict(const std::optional<SmootherChoice>& smoother, bool smoothing,
                                            const std::string& smoothingName, const std::string& smootherName) {
    // Smoothing on with the smoother "none" is no conflict: ChosenSmoother then gives None.
    if (smoothing || !smoother || *smoother == SmootherChoice::None) return std::nullopt;
    return smoothingName + " means " + smootherName + " none, which contradicts " + smootherName + " " +
           SmootherName(*smoother);
}

BandConstruction ParseBandConstruction(const std::string& name) {
    for (const BandConstruction c : {BandConstruction::Centred, BandConstruction::Resampled})
        if (name == BandConstructionName(c)) return c;
    RaiseCheck(kProgramName, "Unknown band construction \"" + name + "\": choose centred or resampled.");
}

std::vector<std::string> SplitDateEntry(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '-')) parts.push_back(part);
    // getline reports no empty field after a final "-": "1990-" would give only "1990", so the
    // empty second field is added here. An empty text gives no fields at all.
    if (!text.empty() && text.back() == '-') parts.push_back("");
    return parts;
}

std::size_t DateFieldsTaken(Aggregation a) { return static_cast<std::size_t>(SchemeOf(a).FieldsTaken()); }

std::string UnansweredMessage(const UnansweredPrompt& u) {
    const std::string& text = u.Asked.Text;
    const std::string first = text.substr(0, text.find('\r'));
    // A missing column is answered by field, so its text is built here. For the other kinds the
    // table must hold a row that the bindings offer, since the result is dereferenced.
    const std::string what = u.Asked.Kind == PromptKind::MissingColumn
                                 ? "columns with " + u.Asked.Field + " = the column's number in the list"
                                 : std::string(OptionAnswering(u.Asked.Kind, FrontEnd::Binding)->Name);
    return "the prompt \"" + first + "\" needs an answer: give " + what;
}

}  // namespace serix
