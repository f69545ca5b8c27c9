// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files read in blocks: the same records, notes, prompts and failures as the table read whole,
// whatever the block size, with rows, quoted fields and line ends split across blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "input/csv_reader.h"
#include "input/file_kinds.h"
#include "input/table_reader.h"
#include "platform/failure.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;
using testing::TempDir;

// %a writes the float in hexadecimal, which loses no bit: two values that differ only in their
// last bit, or 0 and -0, give different texts, where a rounded decimal form could make them look
// equal.
std::string Bits(float x) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(x));
    return text;
}

// Everything a read leaves for the run: the columns, the records to the bit, the notes, the prompts
// asked, or the failure.
template <class Read>
std::string Outcome(const std::string& path, std::deque<std::optional<std::string>> answers, Read read) {
    ScriptedDialogs ui;
    // The answers come in by value and are moved on, so each read uses up its own queue and the
    // caller's list stays whole for the next read.
    ui.answers = std::move(answers);
    RunState st;
    st.UI = &ui;
    st.Settings.InputPath = path;
    st.Settings.FileKind = kFileCsv;
    std::string out;
    // The columns and records are written inside the try block, after the read: a read that throws
    // adds none of them, and its failure or cancellation line opens the outcome.
    try {
        read(st);
        for (const std::string& name : st.Columns.ColumnNames) out += "[" + name + "]";
        out += "\n" + std::to_string(st.Obs.NumRecords) + " records, " + std::to_string(st.Settings.BeginDate) + " to " +
               std::to_string(st.Settings.EndDate) + "\n";
        // Records are numbered from 1, so the loop includes NumRecords itself.
        for (int r = 1; r <= st.Obs.NumRecords; ++r)
            out += st.Obs.ObsName(r) + "|" + Bits(st.Obs.ObsDate(r)) + "|" + Bits(st.Obs.ObsValue(r)) + "|" +
                   std::to_string(st.Obs.ObsCases(r)) + "\n";
    } catch (const Failure& f) {
        out += "failure " + std::to_string(static_cast<int>(f.Kind())) + ": " + f.Title() + ": " + f.Text() + "\n";
    } catch (const Cancelled&) {
        out += "cancelled\n";
    }
    // Notes and prompts are added after the try block, so a read that fails or is cancelled must
    // also match in what it noted and asked before it ended.
    for (const Note& n : st.Notes) out += "note: " + n.Text + "\n";
    for (const auto& a : ui.asked) out += "asked: " + a.prompt + "\n";
    return out;
}

// The reference side of the comparison: the same file read by ReadTableFile.
std::string Whole(const std::string& path, std::deque<std::optional<std::string>> answers = {}) {
    return Outcome(path, std::move(answers), [](RunState& st) { ReadTableFile(st); });
}

// Takes the same path as Whole, since a failure's text may name the file. The lambda holds block
// by reference, which is sound because Outcome calls it before this function returns.
std::string InBlocks(const std::string& path, std::size_t block, std::deque<std::optional<std::string>> answers = {}) {
    return Outcome(path, std::move(answers), [&](RunState& st) { ReadCsvFileInBlocks(st, block); });
}

// No expected text is written down: both readers' outcomes must be equal. A new case therefore
// needs only its bytes and the answers to the prompts it raises.
TEST(CsvFileReader, ReadsAsTheWholeTableWhateverTheBlock) {
    const std::string rows = "\"Approve, strongly\",2000-01-01,55.5,1200\n\"say \"\"no\"\"\",1/15/2000,,NA\n";
    // 70000 bytes go past what a 16-bit length can hold and past the 4097-byte block, yet the case
    // still fits in the largest block.
    const std::string longName(70000, 'q');
    const struct {
        const char* what;
        std::string text;
        std::deque<std::optional<std::string>> answers = {};
    } cases[] = {
        {"LF", "varname,date,value,n\n" + rows},
        {"CR LF, no last line end", "varname,date,value,n\r\nA,2000-01-01,55.5,1200\r\n\"B\",2000-01-02,56,900"},
        {"CR line ends", "varname,date,value,n\rA,2000-01-01,55.5,1200\r\rB,2000-01-02,56,900\r"},
        {"byte-order mark", "\xEF\xBB\xBFvarname,date,value,n\n" + rows},
        {"semicolons and decimal points", "varname;date;value;n\nA;2000-01-01;55.5;1200\nB;2000-01-02;56;900\n"},
        {"tabs", "varname\tdate\tvalue\tn\nA b\t2000-01-01\t55.5\t1200\n\"B\"\t2000-01-02\t\t900\n"},
        {"blank lines and blanks", "\n\r\nvarname , date,value,n\n\n  \"A\" ,2000-01-01 , 55.5,1200\n \n\nB,2000-01-02,1,2\n\n"},
        {"line breaks in quoted names", "\"var\nname\",date,value,n\nx,2000-01-01,1,2\n", {"1"}},
        {"line breaks in quoted cells", "varname,date,value,n\n\"two\r\nlines\",2000-01-01,1,2\n\"cr\ronly\",2000-01-02,3,4\r\n"
                                        "\"x\"\"y\nz\"tail,2000-01-03,5,6\nlast,2000-01-04,7,8\n"},
        {"a long cell beyond the blocks", "varname,note,date,value,n\nA,\"" + longName + "\",2000-01-01,1,2\n" + longName +
                                              ",note,2000-01-02,2,3\n"},
        {"short and long rows", "varname,date,value,n,extra\nA,2000-01-01,1\nB,2000-01-02,2,3,4,5,6\n"},
        {"a last row cut short", "varname,date,value,n\nA,2000-01-01\nB,2000-01-02,2,3\nC,2000-01-03,4"},
        {"a last short row with its line end", "varname,date,value,n\nA,2000-01-01,1,2\nC,2000-01-03\n"},
        {"a quote never closed", "varname,date,value,n\nA,2000-01-01,1,2\n\"B,2000-01-02,2,3\nC,2000-01-03,3,4\n"},
        {"a quote never closed in the header", "\"varname,date,value,n\nA,2000-01-01,1,2\n"},
        {"a date that is none", "varname,date,value,n\nA,2000-01-01,1,2\n\"B\nb\",2000-02-30,2,3\n"},
        {"a value that is none", "varname,date,value,n\nA,2000-01-01,five,2\n"},
        {"a value that is none after CR LF in quotes",
         "varname,date,value,n\r\nA,2000-01-01,1,2\r\n\"B\r\nb\",2000-01-02,2,3\r\nC,2000-01-03,x,4\r\n"},
        {"no record has a value", "varname,date,value,n\nA,2000-01-01,,2\nB,2000-01-02,NA,3\n"},
        {"empty", ""},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"only blank lines", "\n\r\n\n"},
        {"no rows below the header", "varname,date,value,n\n\n"},
        {"a binary file", std::string("varname,date\n\0\0\0x", 17)},
        {"missing columns, answered", "item,date,value,count\nA,2000-01-01,1,2\n", {"1", "4"}},
        {"a missing column, cancelled", "item,date,value,count\nA,2000-01-01,1,2\n"},
        {"a missing column and a quote never closed", "item,date,value,count\n\"A,2000-01-01,1,2\n"},
    };
    // One directory serves the whole test. Each round writes poll.csv again, so both readers must
    // be done with one text before the next is written.
    TempDir dir;
    // The first 4 KiB are read at once, to be checked as text: after as many empty lines (passed
    // over before the header), the rows themselves meet the blocks' ends.
    std::string lead;
    while (lead.size() <= 4096) lead += "\r\n\n";
    // The lead grows by 3 bytes at a time and stops at 1366 pieces, 4098 bytes, just past the
    // first 4096. It holds 2732 line ends, so it also moves the line numbers in failures. A
    // byte-order mark in the case then no longer stands at the file's start, and the readers must
    // still agree.
    for (const auto& c : cases)
        for (const std::string& before : {std::string(), lead}) {
            SCOPED_TRACE(std::string(c.what) + (before.empty() ? "" : ", after empty lines"));
            const std::string path = dir.Write("poll.csv", before + c.text);
            const std::string whole = Whole(path, c.answers);
            // A block of 1 byte parts every CR from its LF and every doubled quote; 2, 3 and 7
            // move the cuts about; 4097 is one more than the first read; 1 << 20 is larger than
            // any case here.
            for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                            std::size_t{4097}, std::size_t{1} << 20}) {
                SCOPED_TRACE(block);
                EXPECT_EQ(InBlocks(path, block, c.answers), whole);
            }
        }
}

// The default read: the file kind's own loader, on a larger file whose rows cross many blocks.
TEST(CsvFileReader, TheKindsLoaderReadsAsTheWholeTable) {
    // The rows come to roughly 1.28 million bytes. For k = 12345 the row is "item
    // 24";2005-07-15;345.4;1145. Months stay within 01 to 09 and days within 10 to 19, so every
    // date exists.
    std::string text = "varname;date;value;n\r\n";
    for (int k = 0; k < 40000; ++k)
        text += "\"item " + std::to_string(k % 37) + "\";" + std::to_string(1990 + k % 30) + "-0" +
                std::to_string(1 + k % 9) + "-1" + std::to_string(k % 10) + ";" + std::to_string(k % 1000) + "." +
                std::to_string(k % 7) + ";" + std::to_string(500 + k % 900) + "\r\n";
    TempDir dir;
    const std::string path = dir.Write("poll.csv", text);
    const std::string whole = Whole(path);
    // Two reads that failed alike would also be equal, so this first shows that the reference
    // really holds the 40000 records.
    EXPECT_NE(whole.find("40000 records"), std::string::npos) << whole.substr(0, 300);
    EXPECT_EQ(Outcome(path, {}, [](RunState& st) { KindRowOf(kFileCsv).load(st); }), whole);
}

// A pipe can be read only once: it is read whole, as before.
TEST(CsvFileReader, APipeIsReadOnce) {
    TempDir dir;
    const std::string text = "varname,date,value,n\nA,2000-01-01,55.5,1200\nB,2000-01-02,56,900\n";
    const std::string expected = Whole(dir.Write("poll.csv", text));
    const std::string fifo = dir.File("pipe.csv");
    // This must stop the test before the thread starts: leaving the test with a thread not yet
    // joined would end the whole program.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own. The temporary stream closes at the end of the statement, which gives the
    // reader its end of file.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    const std::string read = Outcome(fifo, {}, [](RunState& st) { ReadCsvFile(st); });
    writer.join();
    // The outcome names no path but in a failure, which there is none of.
    EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace serix
