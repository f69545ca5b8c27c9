// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' survey file: 200 records per item (150 items: 30,000 records) over 50 years
// (600 months), items following one slow mood, a fifth of them inversely, read at random days.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace serix::bench {

// The folder must already exist, as ofstream does not create it.
inline std::string WriteSurveyFile(const std::filesystem::path& dir, int items = 150) {
    std::mt19937 gen(42);
    std::normal_distribution<double> noise(0.0, 1.5);
    std::uniform_int_distribution<int> startYear(1960, 1995);
    std::vector<double> mood(600);
    double level = 0;
    for (double& m : mood) m = level = 0.97 * level + noise(gen) * 0.4;

    const std::string path = (dir / "bench.txt").string();
    std::ofstream out(path);
    out << "Item,Date,Value,N\n";
    int records = 0;
    for (int item = 1; item <= items; ++item) {
        const int first = startYear(gen);
        const double sign = item % 5 == 0 ? -1.0 : 1.0;
        for (int k = 0; k < 200; ++k) {
            // The latest start, 1995, gives at most 420 + 179 = 599, the last index of mood.
            const int month = (first - 1960) * 12 + static_cast<int>(gen() % 180);
            const int m = std::min(month, 599);
            const double v = 50.0 + sign * 4.0 * mood[m] + noise(gen);
            char line[96];
            // Days stop at 28, so the date exists in every month.
            std::snprintf(line, sizeof line, "item%03d,%d-%02d-%02d,%.1f,%d\n", item, 1960 + m / 12, m % 12 + 1,
                          1 + static_cast<int>(gen() % 28), v, 600 + static_cast<int>(gen() % 900));
            out << line;
            ++records;
        }
    }
    return path;
}

}  // namespace serix::bench
