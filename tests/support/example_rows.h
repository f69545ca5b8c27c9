#pragma once
// The example survey (examples/approval.txt) as rows for the test writers.
#include <string>
#include <vector>

#include "support/stata_writer.h"

namespace serix::testing {

// The example's records (Item,Date,Value,N with ISO dates) as Stata rows: name, Stata date,
// value, cases. Values go through the same text conversion as the ASCII reader's.
std::vector<std::vector<StataCell>> ExampleRows(const std::string& text);

}  // namespace serix::testing
