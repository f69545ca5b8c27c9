// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes ZIP archives with stored (uncompressed) entries: the workbook adapter repacks a workbook
// whose parts it had to mend, and the tests write their workbooks with it.
#include <string>
#include <utility>
#include <vector>

namespace serix {

// The archive of the entries (name, contents), in order.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace serix
