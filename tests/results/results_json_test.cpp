// SPDX-License-Identifier: GPL-3.0-or-later
// The results as JSON: serix-batch --json read back against the .log and .Prn of the same run,
// and every float written as the shortest text that reads back to it.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/number_format.h"
#include "results/json_document.h"
#include "platform/number_text.h"
#include "support/run_command.h"
#include "support/text_fields.h"

namespace serix::testing {
namespace {

// Each test makes its own serix-batch run on the approval example and checks the parsed JSON
// against the text files of that run. The fixture holds the raw JSON text, the parsed document and
// the lines of both text files, which the tests read but do not change. The log and the series
// file print rounded numbers, so a JSON float is formatted with the same pattern and compared as
// text. The last test works on the raw text instead, because parsing loses how a number was
// spelled.
std::string Fmt(const JsonDocument& v, const char* pattern) { return FormatNumber(v.get<float>(), pattern); }

// The log's lines of seven fields that start with a whole number: the iteration lines (58
// characters) and the loadings rows.
std::vector<std::vector<std::string>> LogRows(const std::vector<std::string>& log, bool iterations) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : log) {
        const std::vector<std::string> w = Words(line);
        // The word count is tested first, so an empty line never reaches w[0][0]. The cast matters
        // because isdigit is undefined for negative char values.
        if (w.size() != 7 || !std::isdigit(static_cast<unsigned char>(w[0][0]))) continue;
        // Both tables have seven words a row, so the line length tells them apart. A change to the
        // column widths in the log has to be matched here.
        if ((line.size() == 58) == iterations) rows.push_back(w);
    }
    return rows;
}

class ResultsJson : public ::testing::Test {
protected:
    void SetUp() override {
        input = dir.Write("approval.txt", ReadFile(SERIX_EXAMPLES "/approval.txt"));
        const CommandResult run =
            RunBatchExe({"--aggregation", "monthly", "--dimensions", "2", "--json", "--quiet", input});
        // A fatal failure here ends SetUp before the output files are read, and GoogleTest then
        // skips the test body.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        text = ReadFile(dir.File("approval.json"));
        doc = JsonDocument::parse(text);
        log = TextLines(ReadFile(dir.File("approval.log")));
        prn = TextLines(ReadFile(dir.File("approval.Prn")));
    }

    TempDir dir;
    std::string input, text;
    JsonDocument doc;
    std::vector<std::string> log, prn;
};

TEST_F(ResultsJson, SettingsNameTheRun) {
    const JsonDocument& s = doc["settings"];
    EXPECT_EQ(doc["input"], input);
    EXPECT_EQ(doc["log"], dir.File("approval.log"));
    EXPECT_EQ(doc["finished"], true);
    EXPECT_EQ(s["aggregation"], "monthly");
    EXPECT_EQ(s["dimensions"], 2);
    EXPECT_EQ(s["smoothing"], true);
    // With two dimensions the .Prn has one line per period and dimension, hence twice as many
    // lines as periods.
    EXPECT_EQ(s["periods"].get<std::size_t>() * 2, prn.size());
    EXPECT_TRUE(s["query"].is_null());
    // " 2145  records after date scan"
    EXPECT_EQ(Words(log[1])[0], std::to_string(s["records_in_range"].get<int>()));
}

TEST_F(ResultsJson, IterationsAgreeWithTheLog) {
    const std::vector<std::vector<std::string>> lines = LogRows(log, true);
    const JsonDocument& its = doc["iterations"];
    ASSERT_EQ(its.size(), lines.size());
    // Guards against a comparison that passes because both lists are empty or nearly so.
    ASSERT_GT(its.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const JsonDocument& it = its[i];
        const std::vector<std::string>& w = lines[i];
        EXPECT_EQ(std::to_string(it["iteration"].get<int>()), w[0]);
        EXPECT_EQ(Fmt(it["convergence"], "#.0000"), w[1]);
        EXPECT_EQ(Fmt(it["criterion"], "#.000"), w[2]);
        EXPECT_EQ(std::to_string(it["items"].get<int>()), w[3]);
        EXPECT_EQ(Fmt(it["reliability"], "#.000"), w[4]);
        EXPECT_EQ(Fmt(it["alpha_f"], "#.000"), w[5]);
        EXPECT_EQ(Fmt(it["alpha_b"], "#.000"), w[6]);
    }
    // One array holds the iterations of both dimensions, those of the first in front.
    EXPECT_EQ(its.front()["dimension"], 1);
    EXPECT_EQ(its.back()["dimension"], 2);
}

TEST_F(ResultsJson, ItemsAndDimensionsAgreeWithTheLog) {
    const std::vector<std::vector<std::string>> rows = LogRows(log, false);
    const JsonDocument& items = doc["items"];
    ASSERT_EQ(items.size(), rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const JsonDocument& it = items[j];
        const std::vector<std::string>& w = rows[j];
        EXPECT_EQ(std::to_string(it["number"].get<int>()), w[0]);
        EXPECT_EQ(it["name"], w[1]);
        EXPECT_EQ(std::to_string(it["periods"].get<int>()), w[2]);
        // Stops the test before the two indexed reads below if a loading is missing.
        ASSERT_EQ(it["loadings"].size(), 2u);
        EXPECT_EQ(Fmt(it["loadings"][0], "##.000"), w[3]);
        EXPECT_EQ(Fmt(it["loadings"][1], "##.000"), w[4]);
        EXPECT_EQ(Fmt(it["mean"], "######.000"), w[5]);
        EXPECT_EQ(Fmt(it["sd"], "#####.000"), w[6]);
    }
    std::vector<std::string> eigenLines;
    for (const std::string& line : log)
        if (line.rfind("Eigen Estimate ", 0) == 0 || line.rfind("  Pct Variance Explained: ", 0) == 0)
            eigenLines.push_back(line);
    std::vector<std::string> fromJson;
    for (const JsonDocument& d : doc["dimensions"]) {
        // A dimension without an estimate adds nothing here, so the log must have no lines for it
        // either, or the two lists differ.
        if (!d.contains("eigen_estimate")) continue;
        fromJson.push_back("Eigen Estimate " + Fmt(d["eigen_estimate"], "###.##") + " of possible " +
                           Fmt(d["eigen_possible"], "###.##"));
        fromJson.push_back("  Pct Variance Explained: " + Fmt(d["pct_variance_explained"], "###.##"));
    }
    // Comparing whole vectors checks the number and order of the lines as well as their text.
    EXPECT_EQ(fromJson, eigenLines);
    // "Weighted Average Metric: Mean:  50.72 St. Dev:  10.00"
    bool found = false;
    for (const std::string& line : log) {
        const std::vector<std::string> w = Words(line);
        if (line.rfind("Weighted Average Metric", 0) != 0) continue;
        found = true;
        // Counted from 0, the mean is word 4 and the deviation word 7, since "St." and "Dev:" are
        // separate words.
        ASSERT_EQ(w.size(), 8u) << line;
        EXPECT_EQ(w[4], Fmt(doc["metric"]["mean"], "###.00"));
        EXPECT_EQ(w[7], Fmt(doc["metric"]["sd"], "###.00"));
    }
    EXPECT_TRUE(found);
}

TEST_F(ResultsJson, SeriesAgreesWithTheSeriesFile) {
    const JsonDocument& series = doc["series"];
    ASSERT_EQ(series.size(), prn.size());
    for (std::size_t i = 0; i < prn.size(); ++i) {
        const std::vector<std::string> f = Fields(prn[i], '\t');
        const JsonDocument& row = series[i];
        // The .Prn has year and month in separate fields without padding: 1990 and 3 give
        // "1990.03".
        EXPECT_EQ(row["label"], f[0] + "." + (f[1].size() == 1 ? "0" : "") + f[1]);
        EXPECT_EQ(Fmt(row["value"], "###0.000"), f[2]);
        EXPECT_EQ(std::to_string(row["items"].get<int>()), f[3]);
        EXPECT_EQ(std::to_string(row["pairs"].get<int>()), f[4]);
    }
    EXPECT_TRUE(doc["notes"].is_array());
}

// Every number with a point or an exponent is the shortest text of its float.
TEST_F(ResultsJson, FloatsAreTheShortestTextThatReadsBack) {
    // Matches a bare number after a colon and a space, up to a comma or line end. Quoted values
    // and array elements, which have no colon before them, are not matched.
    const std::regex number(R"(: (-?[0-9][0-9.eE+-]*)[,\n])");
    int floats = 0;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), number); m != std::sregex_iterator(); ++m) {
        const std::string token = (*m)[1];
        if (token.find_first_of(".eE") == std::string::npos) continue;
        // strtof rounds straight to float; going through double could round twice.
        const float v = std::strtof(token.c_str(), nullptr);
        EXPECT_EQ(token, ShortestFloatText(v));
        ++floats;
    }
    // If the JSON layout changed and the pattern stopped matching, the loop would check nothing;
    // this count would then fail.
    EXPECT_GT(floats, 1000);
}

}  // namespace
}  // namespace serix::testing
