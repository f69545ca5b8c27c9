#pragma once
// Writes ZIP archives with stored (uncompressed) entries, enough for the workbook fixtures.
#include <string>
#include <utility>
#include <vector>

namespace serix::testing {

// The archive of the entries (name, contents), in order.
std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace serix::testing
