// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The example survey (examples/approval.txt) as rows for the test writers.
#include <string>
#include <vector>

#include "support/stata_writer.h"

namespace serix::testing {

// The example's records (Item,Date,Value,N with ISO dates) as Stata rows: name, Stata date,
// value, cases. Values go through the same text conversion as the ASCII reader's.
std::vector<std::vector<StataCell>> ExampleRows(const std::string& text);

// The example as a Stata data set (varname, topic, date, value, n) with a topic after each name:
// 1 for odd items, 2 for even ones; topicOneAscii := the example's lines of topic 1, header
// included.
StataData ExampleWithTopics(const std::string& text, std::string& topicOneAscii);

}  // namespace serix::testing
