/*
 * Puts counts and shortened lists into words, with the numbers written by IntText.
 */
#include "platform/count_text.h"

#include "platform/number_text.h"

namespace serix {

// Only exactly 1 takes the singular, so 0 gives "0 periods".
std::string CountText(long long n, const std::string& singular, const std::string& plural) {
    return IntText(n) + " " + (n == 1 ? singular : plural.empty() ? singular + "s" : plural);
}

std::string ListText(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) text += (i > 0 ? ", " : "") + items[i];
    // With 14 items and a limit of 12, the text ends in " and 2 more".
    if (items.size() > most) text += " and " + IntText(static_cast<long long>(items.size() - most)) + " more";
    return text;
}

}  // namespace serix
