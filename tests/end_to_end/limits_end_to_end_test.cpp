// SPDX-License-Identifier: GPL-3.0-or-later
// serix-batch at, just below and just above the old 16-bit limits (32767 records, lines,
// observations, rows, cases and periods; 21474 series; 100000 days). Runs that fitted the old
// limits must give the same bytes as before: their .log and .Prn are compared with digests of the
// files the earlier program wrote for the same inputs. Runs just above each limit must finish.
//
// The inputs are made here, from a fixed seed. To compare against another build directly (and to
// print the digests of its files), set SERIX_REFERENCE_BATCH to its serix-batch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/day_serial.h"
#include "support/report_layout.h"
#include "support/run_command.h"
#include "support/stata_writer.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"

namespace serix::testing {
namespace {

struct SurveyRecord {
    std::string name;
    std::int32_t day;  // day serial
    int valueTenths;   // the value times 10, written with one decimal
    std::int32_t cases;
    int topic;
};

// Items following one slow mood (a fifth inversely), each read on random days within a window of
// its own; the same arguments always give the same records. Whole-number arithmetic on mt19937
// only, so that no library's distribution enters the bytes.
struct SurveyShape {
    int records = 0;
    int items = 0;
    std::int32_t firstDay = 0;
    // At least 4 when there are items: below that Survey can get a window of 0 days and take a
    // remainder by zero.
    std::int32_t days = 0;
    std::int32_t maxCases = 1500;  // cases in 1..maxCases; every 97th record has maxCases
    std::uint32_t seed = 1;
};

std::vector<SurveyRecord> Survey(const SurveyShape& s) {
    // Every random choice below comes from this one generator, so the order and number of gen()
    // calls are part of the result. One more draw anywhere shifts all the values after it.
    std::mt19937 gen(s.seed);
    // One mood level a week. A record's day d is at most days - 1, so d / 7 stays inside the
    // vector.
    std::vector<int> mood(static_cast<std::size_t>(s.days / 7 + 2));
    int level = 0;
    // Each week keeps 99% of the level and adds a step from -10 to 10. The pull toward zero bounds
    // the walk: at 901, 901 * 99 / 100 is 891, and the largest step only brings it back to 901.
    for (int& m : mood) m = level = level * 99 / 100 + static_cast<int>(gen() % 21) - 10;
    std::vector<SurveyRecord> out;
    for (int item = 1; item <= s.items; ++item) {
        // The remainder goes to the first items, so the counts add up to exactly s.records. With
        // 32767 records and 120 items, items 1 to 7 get 274 records and the others 273.
        const int count = s.records / s.items + (item <= s.records % s.items ? 1 : 0);
        // The window is from days / 4 to days - 1 days long, so the remainder taken for first
        // below has a divisor of at least 2.
        const std::int32_t window = s.days / 4 + static_cast<std::int32_t>(gen() % static_cast<std::uint32_t>(s.days - s.days / 4));
        // The latest start is days - window, which puts the last possible reading on day days - 1,
        // still inside the survey's span.
        const std::int32_t first = static_cast<std::int32_t>(gen() % static_cast<std::uint32_t>(s.days - window + 1));
        const int sign = item % 5 == 0 ? -1 : 1;
        const int base = 300 + static_cast<int>(gen() % 400);
        char name[16];
        std::snprintf(name, sizeof name, "item%05d", item);
        for (int k = 0; k < count; ++k) {
            const std::int32_t d = first + static_cast<std::int32_t>(gen() % static_cast<std::uint32_t>(window));
            const int noise = static_cast<int>(gen() % 31) - 15;
            // The mood adds at most 225 tenths either way and the noise 15, so with a base of 300
            // to 699 the value stays within 60 to 939, that is 6.0 to 93.9. It must not go below
            // zero, because AsciiText prints whole part and decimal separately.
            const int value = base + sign * mood[static_cast<std::size_t>(d / 7)] / 4 + noise;
            // Counted over the whole survey, not per item, and starting with the very first
            // record, so the largest case count is sure to occur. These records draw no number for
            // their cases.
            const std::int32_t cases = out.size() % 97 == 0 ? s.maxCases
                                                            : 1 + static_cast<std::int32_t>(gen() % static_cast<std::uint32_t>(s.maxCases));
            out.push_back({name, s.firstDay + d, value, cases, static_cast<int>(gen() % 10)});
        }
    }
    return out;
}

std::string IsoDay(std::int32_t serial) { return IsoDateText(serial); }

std::string AsciiText(const std::vector<SurveyRecord>& records) {
    std::string text = "Item,Date,Value,N\n";
    for (const SurveyRecord& r : records) {
        char value[32];
        // Integer division and remainder keep floating-point rounding out of the text: 405 gives
        // 40.5. A negative value would put a minus sign in both parts.
        std::snprintf(value, sizeof value, "%d.%d", r.valueTenths / 10, r.valueTenths % 10);
        text += r.name + "," + IsoDay(r.day) + "," + value + "," + std::to_string(r.cases) + "\n";
    }
    return text;
}

// Stata counts days from 1 January 1960, so this is taken off a day serial to get the date column.
// Earlier days come out negative, as for the first years of kQuarterly.
constexpr std::int32_t kStataDayOffset = 21916;

std::string StataFile(const std::vector<SurveyRecord>& records) {
    StataData d;
    d.release = 114;
    d.variables = {{"varname", StataKind::Str, 12},
                   {"topic", StataKind::Int},
                   {"date", StataKind::Long},
                   {"value", StataKind::Float},
                   {"n", StataKind::Long}};
    // The values of a row must stand in the order of d.variables. The reading is divided in single
    // precision because its column is a Float.
    for (const SurveyRecord& r : records)
        d.rows.push_back({r.name, static_cast<double>(r.topic), static_cast<double>(r.day - kStataDayOffset),
                          static_cast<double>(static_cast<float>(r.valueTenths) / 10.0f), static_cast<double>(r.cases)});
    return StataBytes(d);
}

std::string WorksheetFile(const std::vector<SurveyRecord>& records) {
    WorksheetWriter w;
    const int rows = static_cast<int>(records.size());
    // Columns and rows count from 0 and row 0 holds the labels, so the last column is 3 and the
    // last row equals the number of records.
    w.Begin().Range(3, rows);
    w.Label(0, 0, "Variable").Label(1, 0, "Date").Label(2, 0, "Value").Label(3, 0, "N");
    for (int row = 1; row <= rows; ++row) {
        const SurveyRecord& r = records[static_cast<std::size_t>(row - 1)];
        w.Label(0, row, r.name).Number(1, row, r.day).Number(2, row, static_cast<float>(r.valueTenths) / 10.0f);
        // The cell takes a 16-bit integer, so the shape's maxCases must not exceed 32767, the
        // value kSheet uses.
        w.Integer(3, row, static_cast<std::int16_t>(r.cases));
    }
    return w.End().Bytes();
}

// 64-bit FNV-1a: enough to tell files apart, small enough to keep in this table.
std::uint64_t Digest(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The bytes are read as unsigned: a signed char of 0x80 or more would be sign-extended and
    // change the upper bits of h. The product wraps modulo 2 to the 64th, as the hash requires.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The log with the input's path (its first line) made independent of the directory.
std::string WithoutDirectory(std::string log, const std::string& dir) {
    // Removes every occurrence, searching again from the start after each one. The directory must
    // not be empty, since an empty string is found at once every time and the loop would not end.
    for (std::size_t at = log.find(dir); at != std::string::npos; at = log.find(dir)) log.erase(at, dir.size());
    return log;
}

struct Outputs {
    CommandResult result;
    std::string log, prn;
};

Outputs RunOn(const std::string& exe, const TempDir& dir, const std::string& file, const std::string& bytes,
            std::vector<std::string> flags) {
    // The input goes into the run's own folder because the outputs are read from beside it, under
    // the same root.
    const std::string input = dir.Write(file, bytes);
    flags.push_back("--quiet");
    flags.push_back(input);
    Outputs o;
    o.result = RunExe(exe, flags);
    // The root is the file name up to its first dot, so lines.txt leads to lines.log and
    // lines.Prn. A name in the table with a second dot would be cut too early.
    const std::string root = dir.File(file.substr(0, file.find('.')));
    o.log = WithoutDirectory(ReadFile(root + ".log"), dir.Dir());
    o.prn = ReadFile(root + ".Prn");
    return o;
}

struct LimitRun {
    const char* name;
    const char* file;  // its extension picks the reader
    // A function rather than the bytes themselves, so that a large input is built only when its
    // test runs and not when the table is registered.
    std::function<std::string()> input;
    std::vector<std::string> flags;
    LayoutExpectation layout;
    std::uint64_t logDigest = 0, prnDigest = 0;  // of the earlier program's files; 0 for runs above the limits
    const char* logHas = "";                     // a line the log must hold
};

// GoogleTest finds this by argument-dependent lookup and shows the run's name as the parameter,
// instead of a dump of the struct's bytes.
void PrintTo(const LimitRun& run, std::ostream* os) { *os << run.name; }

// The values follow the field order of SurveyShape: records, items, first day, days, largest case
// count, seed. The span of 18262 days ends within December 2009, so --end 2009-12 cuts off only
// the far records that WithFarRecords puts in.
const SurveyShape kMonthly{32767, 120, SerialFromDate(1960, 1, 1), 18262, 32767, 11};
// 32767 days from 1 January 1910 end on 17 September 1999, the --end date of the run that expects
// 32767 time points. The run with one period more moves only --end, by a day, and keeps this
// input.
const SurveyShape kDaily{9000, 30, SerialFromDate(1910, 1, 1), 32767, 1500, 12};
const SurveyShape kQuarterly{32767, 100, SerialFromDate(1950, 1, 1), 21915, 32767, 13};
const SurveyShape kSheet{32767, 80, SerialFromDate(1970, 1, 1), 14610, 32767, 14};

// Works on a copy, and items of 0 keeps the shape's own number. The result is not the old survey
// with records added or dropped: at 32766 records item 7 of kMonthly gets 273 readings instead of
// 274, and the draws of all later items shift.
SurveyShape With(SurveyShape s, int records, int items = 0) {
    s.records = records;
    if (items != 0) s.items = items;
    return s;
}

// Two readings for each of many items, a year apart.
std::vector<SurveyRecord> ManyItems(int items) {
    std::vector<SurveyRecord> out;
    // Two lines per item, so 16383 items make 32766 records, the most pairs that fit in 32767
    // lines, while 21475 items make 42950.
    for (int i = 1; i <= items; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%05d", i);
        // The remainders keep each month between 1 and 12 and spread the items over ten years.
        // Item 12 reads 41.2 on 1 January 1992 and, from the next line, 47.2 on 2 February 2002.
        out.push_back({name, SerialFromDate(1990 + i % 10, 1 + i % 12, 1), 400 + i % 50, 1000, 0});
        out.push_back({name, SerialFromDate(2000 + i % 10, 1 + i % 11, 2), 460 + i % 70, 1000, 0});
    }
    return out;
}

// Records read beyond the chosen range, far out (the year 2250) and twice on the same day, so
// that the order of the records around them counts.
std::vector<SurveyRecord> WithFarRecords(std::vector<SurveyRecord> records) {
    for (std::size_t i = 0; i < records.size(); i += 501) {
        // The remainder by 7 varies the day from one far record to the next, in an order that is
        // not sorted: offsets 0, 4, 1, 5 and so on.
        records[i].day = SerialFromDate(2250, 1, 1) + static_cast<std::int32_t>(i % 7);
        // Overwrites the record after the far one with a copy of its successor, which makes two
        // equal neighbours without changing the number of records. Near the end of the list, where
        // there is no successor, the far record itself is copied.
        if (i + 1 < records.size()) records[i + 1] = records[i + 2 < records.size() ? i + 2 : i];
    }
    return records;
}

class LimitRuns : public ::testing::TestWithParam<LimitRun> {};

TEST_P(LimitRuns, FinishWithTheSameBytesAsBefore) {
    const LimitRun& run = GetParam();
    TempDir dir;
    const std::string bytes = run.input();
    const Outputs now = RunOn(SERIX_BATCH_EXE, dir, run.file, bytes, run.flags);
    // Stops here on a failed run, since the checks below would only report the missing or partial
    // files it left.
    ASSERT_EQ(now.result.exitCode, 0) << now.result.err;
    const LayoutFacts facts = CheckReportLayout(now.log, now.prn, run.layout);
    for (const std::string& p : facts.problems) ADD_FAILURE() << run.name << ": " << p;
    EXPECT_NE(now.log.find(run.logHas), std::string::npos) << run.logHas;

    // Optional comparison with another build. It gets the same input bytes but a folder of its
    // own, so neither run can overwrite the other's outputs, and RunOn has already taken the
    // folder out of both logs.
    if (const char* reference = std::getenv("SERIX_REFERENCE_BATCH")) {
        TempDir refDir;
        const Outputs before = RunOn(reference, refDir, run.file, bytes, run.flags);
        // Prints the digests as C++ literals, ready for the table. The reference's exit status is
        // only shown, not checked.
        std::printf("%s: exit %d, log 0x%016llxull, prn 0x%016llxull\n", run.name, before.result.exitCode,
                    static_cast<unsigned long long>(Digest(before.log)), static_cast<unsigned long long>(Digest(before.prn)));
        // Above the old limits there is no earlier result to match, so those runs are printed but
        // not compared.
        if (run.logDigest != 0) {
            EXPECT_EQ(now.log, before.log);
            EXPECT_EQ(now.prn, before.prn);
        }
    }
    // Needs no reference program, so the stored digests are checked on every ordinary run. A
    // digest shows only that the bytes differ; the full texts compared above show where.
    if (run.logDigest != 0) {
        EXPECT_EQ(Digest(now.log), run.logDigest) << run.name << ": the report differs from the earlier program's";
        EXPECT_EQ(Digest(now.prn), run.prnDigest) << run.name << ": the series file differs from the earlier program's";
    }
}

// The last argument names each test after its run, so the names must be unique and hold only
// letters, digits and underscores. A run's input, flags and digests belong together: changing one
// of the first two calls for new digests.
INSTANTIATE_TEST_SUITE_P(
    AtAndAroundTheOldLimits, LimitRuns,
    ::testing::Values(
        // At and just below the old limits: the bytes of the earlier program.
        LimitRun{"ascii_32767_lines_monthly_far_records",
                 "lines.txt",
                 [] { return AsciiText(WithFarRecords(Survey(kMonthly))); },
                 {"--aggregation", "monthly", "--end", "2009-12", "--dimensions", "2"},
                 {"M", 2, 1},
                 0x2ab6aa34c85d1e02ull,
                 0x57246df27af87364ull,
                 "Number of Series:  120 "},
        LimitRun{"ascii_32766_lines_cases_32767",
                 "below.txt",
                 [] { return AsciiText(Survey(With(kMonthly, 32766))); },
                 {"--aggregation", "annual"},
                 {"A", 1, 1},
                 0xc6043744249ec042ull,
                 0x135fe21138951614ull,
                 " 32766  records after date scan"},
        LimitRun{"daily_32767_periods",
                 "days.txt",
                 [] { return AsciiText(Survey(kDaily)); },
                 {"--aggregation", "daily", "--begin", "1910-1-1", "--end", "1999-9-17"},
                 {"D", 1, 1},
                 0x305cc42a796dca39ull,
                 0x344323e72b63f925ull,
                 " 32767  Time Points"},
        LimitRun{"ascii_16383_series",
                 "many.txt",
                 [] { return AsciiText(ManyItems(16383)); },
                 {"--aggregation", "annual", "--no-smoothing"},
                 {"A", 1, 1},
                 0xb7406053305d0195ull,
                 0x8ccc405caa5e54b1ull,
                 "Number of Series:  16383 "},
        LimitRun{"stata_32767_observations_query",
                 "obs.dta",
                 [] { return StataFile(Survey(kQuarterly)); },
                 {"--aggregation", "quarterly", "--query", "topic<7"},
                 {"Q", 1, 1, true},
                 0x97069de0aa37f481ull,
                 0x26fd3e717ae9b349ull,
                 " records after query"},
        LimitRun{"worksheet_32767_rows",
                 "rows.wk1",
                 [] { return WorksheetFile(Survey(kSheet)); },
                 {"--aggregation", "monthly", "--dimensions", "2", "--no-smoothing"},
                 {"M", 2, 1},
                 0xfb411b3e086e33f5ull,
                 0xb533950f886a7b2dull,
                 " 32767  records after date scan"},
        // Just above each old limit: the run finishes.
        LimitRun{"ascii_32768_lines",
                 "over.txt",
                 [] { return AsciiText(Survey(With(kMonthly, 32768))); },
                 {"--aggregation", "monthly"},
                 {"M", 1, 1},
                 0,
                 0,
                 " 32768  records after date scan"},
        LimitRun{"ascii_cases_40816",
                 "cases.txt",
                 [] {
                     SurveyShape s = With(kMonthly, 3000, 20);
                     // More than a signed 16-bit number holds. Survey gives this count to records
                     // 0, 97, 194 and so on, 31 of the 3000.
                     s.maxCases = 40816;
                     return AsciiText(Survey(s));
                 },
                 {"--aggregation", "annual"},
                 {"A", 1, 1},
                 0,
                 0,
                 " 3000  records after date scan"},
        LimitRun{"daily_32768_periods",
                 "longer.txt",
                 [] { return AsciiText(Survey(kDaily)); },
                 {"--aggregation", "daily", "--begin", "1910-1-1", "--end", "1999-9-18"},
                 {"D", 1, 1},
                 0,
                 0,
                 " 32768  Time Points"},
        LimitRun{"daily_over_100000_days",
                 "century.txt",
                 [] {
                     SurveyShape s = kDaily;
                     s.firstDay = SerialFromDate(1800, 1, 1);
                     // From 1 January 1800, day 110000 is 3 March 2101, the --end date below, so
                     // the range covers the whole survey and gives 110000 daily periods.
                     s.days = 110000;
                     s.records = 4000;
                     return AsciiText(Survey(s));
                 },
                 {"--aggregation", "daily", "--begin", "1800-1-1", "--end", "2101-3-3"},
                 {"D", 1, 1},
                 0,
                 0,
                 " 110000  Time Points"},
        LimitRun{"ascii_21475_series",
                 "series.txt",
                 [] { return AsciiText(ManyItems(21475)); },
                 {"--aggregation", "annual", "--no-smoothing"},
                 {"A", 1, 1},
                 0,
                 0,
                 "Number of Series:  21475 "},
        LimitRun{"stata_32768_observations",
                 "more.dta",
                 [] { return StataFile(Survey(With(kQuarterly, 32768))); },
                 {"--aggregation", "quarterly", "--query", "topic<7"},
                 {"Q", 1, 1, true},
                 0,
                 0,
                 " records after query"},
        LimitRun{"csv_32768_records",
                 "more.csv",
                 [] {
                     std::string text = AsciiText(Survey(With(kMonthly, 32768)));
                     // Replaces only the header: the text kept starts at the first line break, so
                     // every data row stays as AsciiText wrote it.
                     return "varname,date,value,n" + text.substr(text.find('\n'));
                 },
                 {"--kind", "csv", "--aggregation", "monthly"},
                 {"M", 1, 1},
                 0,
                 0,
                 " 32768  records after date scan"},
        LimitRun{"worksheet_32768_rows",
                 "more.wk1",
                 [] { return WorksheetFile(Survey(With(kSheet, 32768))); },
                 {"--aggregation", "monthly"},
                 {"M", 1, 1},
                 0,
                 0,
                 " 32768  records after date scan"}),
    [](const ::testing::TestParamInfo<LimitRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace serix::testing
