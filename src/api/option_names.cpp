#include "api/option_names.h"

#include <sstream>

#include "api/option_table.h"
#include "platform/failure.h"

namespace serix {

Aggregation ParseAggregation(const std::string& name) {
    const std::optional<Aggregation> a = AggregationNamed(name);
    if (!a) RaiseUsage(kProgramName, "Unknown aggregation \"" + name + "\": choose " + AggregationChoicesText() + ".");
    return *a;
}

std::vector<std::string> SplitDateEntry(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '-')) parts.push_back(part);
    if (!text.empty() && text.back() == '-') parts.push_back("");
    return parts;
}

std::size_t DateFieldsTaken(Aggregation a) { return static_cast<std::size_t>(SchemeOf(a).FieldsTaken()); }

std::string UnansweredMessage(const UnansweredPrompt& u) {
    const std::string& text = u.Asked.Text;
    const std::string first = text.substr(0, text.find('\r'));
    const std::string what = u.Asked.Kind == PromptKind::MissingColumn
                                 ? "columns with " + u.Asked.Field + " = the column's number in the list"
                                 : std::string(OptionAnswering(u.Asked.Kind, FrontEnd::Binding)->Name);
    return "the prompt \"" + first + "\" needs an answer: give " + what;
}

}  // namespace serix
