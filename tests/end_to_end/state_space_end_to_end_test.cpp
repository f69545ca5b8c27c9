// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch --smoother state-space as a user would run it: the report says which smoother ran
// and what it fitted; the default run is untouched by the option's existence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/text_fields.h"

namespace serix::testing {
namespace {

// Two items read in two periods: too few periods for the state-space smoother, which leaves both
// passes as they are. The files are then those of the run without smoothing, but for the settings
// line that names the smoother and the line after the dimension information.
TEST(StateSpaceEndToEnd, TwoPeriodsGiveTheUnsmoothedSeriesAndSaySo) {
    TempDir dir;
    const std::string input = dir.Write("hand.txt",
                                        "Item,Date,Value,N\n"
                                        "A,1990-06-01,40,100\n"
                                        "A,1991-06-01,60,100\n"
                                        "B,1990-06-01,30,100\n"
                                        "B,1991-06-01,50,100\n");
    ASSERT_EQ(RunBatchExe({"--no-smoothing", "--quiet", "--root", "plain", input}).exitCode, 0);
    const CommandResult r = RunBatchExe({"--smoother", "state-space", "--quiet", "--root", "ss", input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.File("ss.Prn")), ReadFile(dir.File("plain.Prn")));

    std::vector<std::string> expected = TextLines(ReadFile(dir.File("plain.log")));
    const auto smoothingLine = std::find(expected.begin(), expected.end(), "Exponential Smoothing: Off");
    ASSERT_NE(smoothingLine, expected.end());
    expected.insert(smoothingLine + 1, "State-Space Smoothing: On");
    const auto pct = std::find_if(expected.begin(), expected.end(),
                                  [](const std::string& l) { return l.rfind("  Pct Variance Explained:", 0) == 0; });
    ASSERT_NE(pct, expected.end());
    expected.insert(pct + 1, "State-Space Fit: Forward left as it is, Backward left as it is");
    EXPECT_EQ(TextLines(ReadFile(dir.File("ss.log"))), expected);
    // Each pass's note is on standard error once, though the run has two iterations.
    EXPECT_NE(r.err.find("The forward pass of dimension 1 has fewer than 3 periods read"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("The backward pass of dimension 1 has fewer than 3 periods read"), std::string::npos);
}

TEST(StateSpaceEndToEnd, TheExampleReportsItsModelsInTheLogAndTheJson) {
    TempDir dir;
    const std::string input = dir.File("approval.txt");
    std::filesystem::copy_file(std::string(SERIX_EXAMPLES) + "/approval.txt", input);
    for (const int dims : {1, 2}) {
        SCOPED_TRACE(dims);
        const CommandResult r = RunBatchExe({"--smoother", "state-space", "--aggregation", "quarterly", "--dimensions",
                                             std::to_string(dims), "--json", "--quiet", input});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> log = TextLines(ReadFile(dir.File("approval.log")));
        const auto off = std::find(log.begin(), log.end(), "Exponential Smoothing: Off");
        ASSERT_NE(off, log.end());
        ASSERT_NE(off + 1, log.end());
        EXPECT_EQ(*(off + 1), "State-Space Smoothing: On");
        EXPECT_EQ(*(off - 1), "Number of Series:  36 ");

        // Iteration lines keep their 58 columns; AlphaF and AlphaB hold a phi of the grid or 1,
        // but for the first forward pass, which has the exponential smoothing's rate.
        const std::regex iteration(R"(^ {0,3}(\d+) +\.?\d*\.\d{4} +\d*\.\d{3} +\d+ +-?\d*\.\d{3} +(\S+) +(\S+)$)");
        const std::regex fit(
            R"(^State-Space Fit: Forward (local level|AR\(1\) phi 0\.\d{3}) ratio \d+\.\d{4}, Backward (local level|AR\(1\) phi 0\.\d{3}) ratio \d+\.\d{4}$)");
        int iterations = 0, fits = 0;
        for (const std::string& l : log) {
            std::smatch m;
            if (std::regex_match(l, m, iteration)) {
                ++iterations;
                EXPECT_EQ(l.size(), 58u) << l;
                if (m[1].str() == "1") {
                    const double alphaF = std::stod(m[2].str());
                    EXPECT_TRUE(alphaF >= 0.5 && alphaF <= 1.0) << l;
                }
                for (const std::string& phi : {m[1].str() == "1" ? m[3].str() : m[2].str(), m[3].str()})
                    EXPECT_TRUE(phi == "1.000" || phi == ".000" || phi == ".200" || phi == ".400" || phi == ".600" ||
                                phi == ".800" || phi == ".900" || phi == ".950" || phi == ".980" || phi == ".995")
                        << l;
            }
            if (l.rfind("State-Space Fit:", 0) == 0) {
                ++fits;
                EXPECT_TRUE(std::regex_match(l, fit)) << l;
            }
        }
        EXPECT_GT(iterations, 1);
        EXPECT_EQ(fits, dims);

        const std::string json = ReadFile(dir.File("approval.json"));
        EXPECT_TRUE(std::regex_search(json, std::regex(R"("smoother":\s*"state-space")")));
        const std::regex entry(
            R"re("smoother_fit":\s*\{\s*"(forward|backward)":\s*\{\s*"model":\s*"(local level|AR\(1\))",\s*"phi":\s*[0-9.]+,\s*"ratio":\s*[0-9.e+-]+\s*\},\s*"(forward|backward)":\s*\{\s*"model":\s*"(local level|AR\(1\))")re");
        const auto count = std::distance(std::sregex_iterator(json.begin(), json.end(), entry), std::sregex_iterator());
        EXPECT_EQ(count, dims) << json.substr(json.find("\"dimensions\""), 1500);
    }
    // The default names its smoother and fits nothing.
    ASSERT_EQ(RunBatchExe({"--json", "--quiet", input}).exitCode, 0);
    const std::string json = ReadFile(dir.File("approval.json"));
    EXPECT_TRUE(std::regex_search(json, std::regex(R"("smoother":\s*"exponential")")));
    EXPECT_EQ(json.find("smoother_fit"), std::string::npos);
}

}  // namespace
}  // namespace serix::testing
