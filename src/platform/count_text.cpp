// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/count_text.h"

#include "platform/echo_text.h"
#include "platform/number_text.h"

namespace serix {

// Only exactly 1 takes the singular, so 0 gives "0 periods".
std::string CountText(long long n, const std::string& singular, const std::string& plural) {
    return IntText(n) + " " + (n == 1 ? singular : plural.empty() ? singular + "s" : plural);
}

std::string ListText(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    // The items are series names as the input spells them: escaped, and a long one cut.
    for (std::size_t i = 0; i < items.size() && i < most; ++i) text += (i > 0 ? ", " : "") + EchoText(items[i]);
    if (items.size() > most) text += " and " + IntText(static_cast<long long>(items.size() - most)) + " more";
    return text;
}

}  // namespace serix
