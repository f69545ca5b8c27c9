// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Selection conditions in postfix (reverse Polish) form: AND and OR become "&" and "|", each
// comparison such as topic<10 stays one token for the case selection to take apart.
#include <cstddef>
#include <string>

#include "state/table.h"

namespace serix {

inline const char* const kReversePolishTitle = "Expression Evaluation in ReversePolish";
// The longest condition, as typed and after cleaning.
inline constexpr std::size_t kMaxConditionLength = 120;

// Cleans text in place (lower case; " and " -> "&", " or " -> "|"; no blanks; "0" before a leading
// sign and after a "(" followed by a sign) and returns the postfix tokens RpnTokens(1..count).
// Ranks: operand 0, "(" 1, ")" 2, "+" "-" 3, "*" "/" 4, "^" 5, "&" 6, "|" 7; a higher rank binds
// more tightly, so OR binds more tightly than AND. An unmatched "(" is passed on as a token of
// its own. Raises the failure of RaiseUnevaluable when the text ends with an operator, a ")"
// closes no "(", or the text yields at least as many tokens as it had characters as received;
// and a failure naming the limit when the text is longer than kMaxConditionLength.
Vec1<std::string> ConvertToReversePolish(std::string& text);

// "The expression {cleanedText} cannot be evaluated.  Results will not be reliable." under the
// title kReversePolishTitle; the run ends.
[[noreturn]] void RaiseUnevaluable(const std::string& cleanedText);

}  // namespace serix
