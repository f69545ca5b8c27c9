// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A non-negative double rounded to a number of decimal places on its exact binary value, halves
// away from zero: the digits that the number patterns write.
#include <string>

namespace serix {

// `whole` without leading zeros (empty for a zero whole part), `fraction` exactly `decimals` long.
struct RoundedDigits {
    std::string whole;
    std::string fraction;
    bool IsZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

// By whole-number arithmetic on the double's mantissa where it applies (below 2^53, up to 18
// places), by printing all of its decimals otherwise.
RoundedDigits RoundMagnitude(double magnitude, int decimals);

// The two ways, each over every value; the test holds them to the same digits.
RoundedDigits RoundMagnitudeExactly(double magnitude, int decimals);
RoundedDigits RoundMagnitudeByPrinting(double magnitude, int decimals);

}  // namespace serix
