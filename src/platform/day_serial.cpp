// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/day_serial.h"

#include <chrono>

namespace serix {

namespace {

namespace chr = std::chrono;

// Converts between civil dates and day serials by way of std::chrono day counts, both directions
// measured from this day zero.
constexpr chr::sys_days kDayZero = chr::sys_days{chr::year{1899} / chr::December / 30};

// Plain division truncates toward zero, so month 0 would get -1 / 12 = 0 instead of the -1 needed
// to step back a year.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

std::int32_t SerialFromDate(int year, int month, int day) {
    const int m0 = month - 1;
    const int carry = FloorDiv(m0, 12);
    const int y = year + carry;
    // Month 0 of 1900 gives m0 = -1 and carry = -1, hence December 1899.
    const int m = m0 - carry * 12 + 1;
    const chr::sys_days first{chr::year{y} / chr::month{static_cast<unsigned>(m)} / chr::day{1}};
    // Adding the day as an offset lets 0 or 40 cross month ends.
    return static_cast<std::int32_t>((first - kDayZero).count()) + (day - 1);
}

CivilDate DateOfSerial(std::int32_t serial) {
    const chr::year_month_day ymd{kDayZero + chr::days{serial}};
    return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace serix

#include <cstdio>

namespace serix {

std::string IsoDateText(std::int32_t serial) {
    const CivilDate d = DateOfSerial(serial);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

}  // namespace serix
