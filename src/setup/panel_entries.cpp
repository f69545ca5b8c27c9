// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/panel_entries.h"

#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/rounding.h"

namespace serix {

namespace {

// Digits with an optional sign: a whole number, though perhaps too long for 64 bits.
bool LooksWhole(std::string_view t) {
    t = TrimSpaces(t);
    // One sign is dropped at most, so "+-5" is refused by the digit loop and a lone "-" by the
    // empty test.
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// The tests go from empty to not a number to out of range. RaiseCheck and RaiseOverflow must not
// return, since n is dereferenced after them.
int ReadPanelEntry(const std::string& text, const std::string& entryName) {
    const std::string entry = "The entry \"" + entryName + "\"";
    if (TrimSpaces(text).empty()) RaiseCheck(kProgramName, entry + " is empty; it must be a whole number.");
    const auto n = ParseWholeNumber(text);
    if (!n) {
        // Twenty digits fail to parse as 64 bits yet are a whole number, so they are reported as
        // too large.
        if (LooksWhole(text)) RaiseOverflow("the entry \"" + entryName + "\" " + EchoText(text) + " does not fit 16 bits");
        RaiseCheck(kProgramName, entry + " must be a whole number, not \"" + EchoText(text) + "\".");
    }
    return ToInt16(static_cast<double>(*n), "the entry \"" + entryName + "\" " + IntText(*n));
}

}  // namespace serix
