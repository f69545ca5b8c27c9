// SPDX-License-Identifier: GPL-3.0-or-later
// CSV text with a header row into a table: quoting, line ends, byte-order mark, delimiters.
#include "input/csv_reader.h"

#include <gtest/gtest.h>

#include "support/failure_of.h"

namespace serix {
namespace {

using testing::FailureOf;

// Handed to ParseCsv by Parse and expected back as the title of its failures.
const char* const kTitle = "Read error in Module ReadCsvFile";

// The name given here opens the expected messages in FailuresSayWhatAndWhere; change both
// together.
TableData Parse(const std::string& text) { return ParseCsv(text, "poll.csv", kTitle); }

std::vector<std::string> Names(const TableData& t) {
    std::vector<std::string> names;
    for (const TableColumn& c : t.columns) names.push_back(c.name);
    return names;
}

// Gives a row's texts under the named columns. A cell the row lacks shows as "", just like an
// empty field, so tests that must tell them apart look at the cell's kind.
std::vector<std::string> Row(const TableData& t, std::size_t r) {
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < t.columns.size(); ++c) cells.push_back(t.Cell(r, c).text);
    return cells;
}

// One pair of records is written in several forms, and each must give the same names and texts.
TEST(CsvReader, ReadsTheSameRecordsWhateverTheForm) {
    const std::vector<std::string> names = {"varname", "date", "value", "n"};
    const std::vector<std::string> first = {"Approve, strongly", "2000-01-01", "55.5", "1200"};
    // The quoted field "say ""no""" loses its outer quotes and each doubled quote becomes one. NA
    // stays plain text here, and the value between two delimiters is an empty text.
    const std::vector<std::string> second = {"say \"no\"", "1/15/2000", "", "NA"};
    const struct {
        const char* form;
        std::string text;
    } cases[] = {
        {"LF", "varname,date,value,n\n\"Approve, strongly\",2000-01-01,55.5,1200\n\"say \"\"no\"\"\",1/15/2000,,NA\n"},
        {"CR LF, no last line end", "varname,date,value,n\r\n\"Approve, strongly\",2000-01-01,55.5,1200\r\n"
                                    "\"say \"\"no\"\"\",1/15/2000,,NA"},
        {"byte-order mark", "\xEF\xBB\xBFvarname,date,value,n\n\"Approve, strongly\",2000-01-01,55.5,1200\n"
                            "\"say \"\"no\"\"\",1/15/2000,,NA\n"},
        {"semicolons", "varname;date;value;n\n\"Approve, strongly\";2000-01-01;55.5;1200\n\"say \"\"no\"\"\";1/15/2000;;NA\n"},
        {"tabs", "varname\tdate\tvalue\tn\nApprove, strongly\t2000-01-01\t55.5\t1200\n\"say \"\"no\"\"\"\t1/15/2000\t\tNA\n"},
        {"blank lines and spaces", "\nvarname , date,value,n\n\n \"Approve, strongly\",2000-01-01 , 55.5,1200\n\n"
                                   "\"say \"\"no\"\"\",1/15/2000,,NA\n\n"},
        {"CR line ends", "varname,date,value,n\r\"Approve, strongly\",2000-01-01,55.5,1200\r\"say \"\"no\"\"\",1/15/2000,,NA\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const TableData t = Parse(c.text);
        EXPECT_EQ(Names(t), names);
        // A fatal check, because the lines below index rows 0 and 1.
        ASSERT_EQ(t.RowCount(), 2u);
        EXPECT_EQ(Row(t, 0), first);
        EXPECT_EQ(Row(t, 1), second);
        // The word that goes with the numbers in rowPlace: a row's place is a line of the file.
        EXPECT_EQ(t.placeWord, "line");
    }
}

TEST(CsvReader, ALineBreakInQuotesStaysInTheFieldAndCountsAsALine) {
    const TableData t = Parse("varname,date\n\"two\nlines\",2000-01-01\r\n\"x\",2000-01-02\nlast,2000-01-03\n");
    ASSERT_EQ(t.RowCount(), 3u);
    EXPECT_EQ(t.Cell(0, 0).text, "two\nlines");
    EXPECT_EQ(t.rowPlace, (std::vector<std::uint32_t>{2, 4, 5}));
}

// Each form of a field gives its text, whether the text is a stretch of the file or gathered
// apart; the table keeps its own copy of the text, so it outlives the bytes it was read from.
TEST(CsvReader, FieldFormsGiveTheirTextAfterTheBytesAreGone) {
    struct Case {
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"  abc  ", "abc"},
        {"\"abc\"", "abc"},
        {"  \"a,b\"  ", "a,b"},
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"\"\"", "\""},
        {"\"ab\"cd", "abcd"},
        {"\"a\"\"b\" cd ", "a\"bcd"},
        {"\"two\nlines\"", "two\nlines"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The lambda's string is destroyed when it returns, before any cell is looked at. Cells
        // that pointed into those bytes would be reading freed memory from here on.
        const TableData t = [&] {
            // The field is followed by another field and another row, so a form that swallowed its
            // delimiter or line end would show in the checks of the row count and the last row.
            std::string bytes = std::string("name,other\n") + c.field + ",x\nlast,y\n";
            return ParseCsv(bytes, "poll.csv", kTitle);
        }();
        ASSERT_EQ(t.RowCount(), 2u) << c.field;
        // A field that is present but empty, bare or as "", is still of kind Text; kind Empty is
        // for a cell whose row ended before it.
        EXPECT_EQ(t.Cell(0, 0).kind, TableCell::Kind::Text) << c.field;
        // Text after a closing quote joins the field without the blanks around it: "a""b" cd gives
        // a"bcd.
        EXPECT_EQ(t.Cell(0, 0).text, c.text) << c.field;
        EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"last", "y"})) << c.field;
    }
}

// Cells are held by their offset in the row and length, 16 bits each: fields that lie further in,
// or are longer, read the same, beside short fields and fields gathered apart.
TEST(CsvReader, LongRowsAndFieldsReadWhole) {
    // Both lengths are past 65535, the largest 16-bit number: pad pushes the fields after it
    // beyond a 16-bit offset, and lots is too long for a 16-bit length wherever it stands.
    const std::string pad(70000, 'p'), lots(66000, 'x');
    const TableData t = Parse("a,b,c,d\n" + pad + "," + lots + ",\"q\"\"r\",s\nshort,\"" + lots + "\",t,u\n\"\"\"\",v," + pad + "\n");
    ASSERT_EQ(t.RowCount(), 3u);
    EXPECT_EQ(Row(t, 0), (std::vector<std::string>{pad, lots, "q\"r", "s"}));
    EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"short", lots, "t", "u"}));
    // The third row has only three fields, the last one long, so its fourth cell is missing and
    // reads as "".
    EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"\"", "v", pad, ""}));
    EXPECT_EQ(t.Cell(2, 3).kind, TableCell::Kind::Empty);
}

TEST(CsvReader, ShortAndLongRowsKeepTheNamedColumns) {
    // The header fixes three columns: the row "1" leaves two cells empty, and the 4 and 5 of the
    // longer row are dropped.
    const TableData t = Parse("a,b,c\n1\n1,2,3,4,5\n");
    ASSERT_EQ(t.RowCount(), 2u);
    EXPECT_EQ(t.Cell(0, 0).text, "1");
    EXPECT_EQ(t.Cell(0, 2).kind, TableCell::Kind::Empty);
    EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(CsvReader, TheDelimiterIsTheCommonestOutsideQuotes) {
    EXPECT_EQ(ChooseCsvDelimiter("a;b;c,d"), ';');
    // The two commas inside the quotes do not count; otherwise they would tie with the two
    // semicolons, and a tie goes to the comma.
    EXPECT_EQ(ChooseCsvDelimiter("\"a,b,c\";d;e"), ';');
    EXPECT_EQ(ChooseCsvDelimiter("a\tb;c,d"), ',');  // a tie goes to the comma
    // Only the first line is counted: its two tabs win although the second line has four commas.
    // Text with no delimiter at all, as below, gets the comma.
    EXPECT_EQ(ChooseCsvDelimiter("a\tb\tc\nx,y,z,w,v"), '\t');
    EXPECT_EQ(ChooseCsvDelimiter("single"), ',');
}

TEST(CsvReader, FailuresSayWhatAndWhere) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"a,b\n1,2\n\"open,3\n4,5\n", "poll.csv, line 3: a quoted field begins there and its closing quote never comes."},
        {"", "poll.csv is empty: it has no row of column names."},
        {"\n\r\n", "poll.csv is empty: it has no row of column names."},
        {std::string("a,b\n1,\0\n", 8), "poll.csv is not a text file: it looks like a binary file"},
        {std::string("PK\x03\x04\0\0[Content_Types].xml", 25), "poll.csv is not a text file: it looks like an Excel workbook"},
        {std::string("\xFF\xFEv\0a\0r\0", 8), "poll.csv is UTF-16 text, which this program does not read: save it as UTF-8"},
        {std::string("\xFE\xFF\0v\0a\0r", 8), "poll.csv is UTF-16 text, which this program does not read: save it as UTF-8"},
    };
    for (const auto& c : cases) {
        const Failure f = FailureOf([&] { Parse(c.text); }, c.message);
        EXPECT_EQ(f.Title(), kTitle);
        // rfind from position 0 tests for a beginning only, so a message may go on after the words
        // given here.
        EXPECT_EQ(f.Text().rfind(c.message, 0), 0u) << f.Text();
    }
}

TEST(CsvReader, RecordsPastSixteenBitsAreRead) {
    // 32767 is the largest signed 16-bit number. The second loop adds to the same text, so the
    // later parse meets 40000 rows in all, well past it.
    std::string text = "a,b\n";
    for (int i = 0; i < 32767; ++i) text += "x,1\n";
    EXPECT_EQ(Parse(text).RowCount(), 32767u);
    for (int i = 32767; i < 40000; ++i) text += "x,1\n";
    EXPECT_EQ(Parse(text).RowCount(), 40000u);
}

}  // namespace
}  // namespace serix
