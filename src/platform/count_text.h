// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts and lists in the texts of notes and messages.
#include <cstddef>
#include <string>
#include <vector>

namespace serix {

// "1 period", "3 periods"; "2 series" with the plural given.
std::string CountText(long long n, const std::string& singular, const std::string& plural = "");

// Items joined by ", ": the first `most` of them, then "and N more"; each as EchoText shows it.
std::string ListText(const std::vector<std::string>& items, std::size_t most = 12);

}  // namespace serix
