// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/example_rows.h"

#include <algorithm>

#include "platform/day_serial.h"
#include "platform/number_text.h"

namespace serix::testing {

// Turns the survey text, a header line followed by comma-separated records, into rows for the
// Stata writer. ExampleRows walks the lines after the header up to the first blank one and
// converts the four fields of a record. ExampleWithTopics takes those rows, adds a topic to each,
// and then goes through the same text once more to copy the lines of topic 1 as they stand.
std::vector<std::vector<StataCell>> ExampleRows(const std::string& text) {
    std::vector<std::vector<StataCell>> rows;
    std::size_t start = text.find('\n') + 1;  // after the header line
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        std::vector<std::string> f;
        for (std::size_t p = 0;;) {
            const std::size_t comma = line.find(',', p);
            f.push_back(line.substr(p, comma - p));
            if (comma == std::string::npos) break;
            p = comma + 1;
        }
        const int year = std::stoi(f[1].substr(0, 4)), month = std::stoi(f[1].substr(5, 2)),
                  day = std::stoi(f[1].substr(8, 2));
        rows.push_back({f[0], static_cast<double>(SerialFromDate(year, month, day) - 21916),
                        static_cast<double>(*ParseFloat(f[2])), static_cast<double>(*ParseWholeNumber(f[3]))});
    }
    return rows;
}

StataData ExampleWithTopics(const std::string& text, std::string& topicOneAscii) {
    // The number is read after the first four characters of the name: "Item12" gives 12, which is
    // even, so topic 2.
    const auto topicOf = [](const std::string& item) { return std::stoi(item.substr(4)) % 2 == 1 ? 1 : 2; };
    StataData d;
    d.variables = {{"varname", StataKind::Str, 16}, {"topic", StataKind::Byte}, {"date", StataKind::Long},
                   {"value", StataKind::Float},     {"n", StataKind::Int}};
    for (std::vector<StataCell>& row : ExampleRows(text)) {
        // The topic is taken before the next line moves the name out of row[0].
        const double topic = topicOf(std::get<std::string>(row[0]));
        d.rows.push_back({std::move(row[0]), topic, row[1], row[2], row[3]});
    }

    std::size_t start = text.find('\n') + 1;
    topicOneAscii = text.substr(0, start);
    while (start < text.size()) {
        // npos is cut to the text's length, so a last line without a line end is still copied.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && topicOf(line.substr(0, line.find(','))) == 1) topicOneAscii += line + "\n";
        start = end + 1;
    }
    return d;
}

}  // namespace serix::testing
