// SPDX-License-Identifier: GPL-3.0-or-later
// The kind table: every kind is named, found by its file name and its first bytes, and spoken of
// in messages from its row; a new row is all that these need.
#include <gtest/gtest.h>

#include <set>

#include "input/file_kinds.h"
#include "input/file_signature.h"
#include "input/load_input_file.h"
#include "platform/echo_text.h"
#include "platform/letter_case.h"
#include "support/demo_kind.h"
#include "support/failure_of.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace serix {
namespace {

using namespace std::string_literals;
using testing::FailureOf;

TEST(FileKinds, EveryRowIsNamedFoundAndReadOnce) {
    std::set<std::string> names, labels, endings;
    std::set<int> codes;
    for (const FileKindRow& row : FileKindRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(codes.insert(row.code).second);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_TRUE(labels.insert(row.dialogLabel).second);
        EXPECT_EQ(ParseFileKind(row.name), row.code);
        EXPECT_EQ(&KindRowOf(row.code), &row);
        for (const std::string& ending : row.extensions) {
            EXPECT_TRUE(endings.insert(ending).second) << ending;
            EXPECT_EQ(FileKindFromName("dir/poll" + ending), row.code);
            EXPECT_EQ(FileKindFromName("POLL" + UpperCase(ending)), row.code);
        }
        EXPECT_NE(row.load, nullptr);
        EXPECT_FALSE(row.readAs.empty());
        // A table kind names the title of its failures.
        EXPECT_EQ(row.readTable == nullptr, row.readerTitle.empty());
    }
    // Names without a kind's ending, .csv among them, are read as ASCII.
    for (const char* name : {"poll.txt", "poll.csv", "poll", "dta", "poll.dta.txt"})
        EXPECT_EQ(FileKindFromName(name), kFileAscii) << name;
    EXPECT_EQ(KindRow(kFileRecords), nullptr);
}

TEST(FileKinds, UnknownNamesAreAUsageFailureNamingTheChoices) {
    const Failure f = FailureOf([] { ParseFileKind("xls"); });
    EXPECT_EQ(f.Kind(), FailureKind::Usage);
    EXPECT_EQ(f.Text(), "Unknown file kind \"xls\": choose stata, worksheet, ascii, csv, xlsx, ods, sav, zsav, por "
                        "or sas7bdat.");
    EXPECT_EQ(KindHelpList(), "Stata .dta, worksheet .wk1, ASCII text, CSV with a header row, Excel .xlsx, "
                              "OpenDocument .ods, SPSS .sav/.zsav/.por or SAS .sas7bdat");
}

// What the first bytes show: a kind's row, a file no kind reads, or nothing known.
TEST(FileKinds, TheSnifferReturnsAKindNotAText) {
    const struct {
        std::string head;
        int kind;              // 0: no row
        const char* foreign;   // the start of a foreign file's words; nullptr: none
    } cases[] = {
        {"<stata_dta><header>"s, kFileStata, nullptr},
        {"\x72\x02\x01\x00"s, kFileStata, nullptr},
        {"\x00\x00\x02\x00\x06\x04\x06\x04"s, kFileWorksheet, nullptr},
        {"PK\x03\x04\0\0[Content_Types].xml xl/workbook.xml"s, kFileXlsx, nullptr},
        {"PK\x03\x04\0\0mimetypeapplication/vnd.oasis.opendocument.spreadsheet"s, kFileOds, nullptr},
        {"$FL2@(#) SPSS DATA FILE\0"s, kFileSav, nullptr},
        {"$FL3@(#) SPSS DATA FILE\0"s, kFileZsav, nullptr},
        {"item,date,value,n\r\nA,1/1/1990,50,100\r\n"s, kFileAscii, nullptr},
        {"PK\x03\x04\0\0other.bin"s, 0, "a ZIP archive"},
        {"%PDF-1.7\n"s, 0, "a PDF document"},
        {"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0"s, 0, "an Excel 97-2003 workbook"},
        {"\x1f\x8b\x08\0"s, 0, "a gzip-compressed file"},
        {""s, 0, nullptr},
        {"\xff\xfei\0t\0e\0m\0"s, 0, nullptr},  // UTF-16 text: no kind reads it
        {"abc\0def"s, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EchoText(c.head));
        const SniffedKind s = SniffKind(c.head);
        EXPECT_EQ(s.row != nullptr ? s.row->code : 0, c.kind);
        ASSERT_EQ(s.foreign != nullptr, c.foreign != nullptr);
        if (c.foreign) {
            EXPECT_EQ(s.foreign->looksLike.rfind(c.foreign, 0), 0u) << s.foreign->looksLike;
        }
    }
}

// One row added to the table: the names, the endings, serix-batch's help list, the sniffer and
// the messages about a file of that kind all follow from it.
TEST(FileKinds, ANewRowIsAllTheNamesTheSnifferAndTheMessagesNeed) {
    const FileKindTable kinds = testing::TableWithDemoKind();
    EXPECT_EQ(FileKindFromName("polls/poll.DEMO", kinds), testing::kDemoKind);
    EXPECT_EQ(ParseFileKind("demo", kinds), testing::kDemoKind);
    EXPECT_EQ(KindNames("|", "|", kinds), "stata|worksheet|ascii|csv|xlsx|ods|sav|zsav|por|sas7bdat|demo");
    EXPECT_EQ(KindHelpList(kinds), "Stata .dta, worksheet .wk1, ASCII text, CSV with a header row, Excel .xlsx, "
                                   "OpenDocument .ods, SPSS .sav/.zsav/.por, SAS .sas7bdat or Demo .demo");
    const std::string head = "DEMO1\nvarname,date,value\n";
    const SniffedKind sniffed = SniffKind(head, kinds);
    ASSERT_NE(sniffed.row, nullptr);
    EXPECT_EQ(sniffed.row->code, testing::kDemoKind);
    // Without the row the same bytes are plain text.
    EXPECT_EQ(SniffKind(head).row->code, kFileAscii);
    EXPECT_EQ(LooksLikeText(sniffed, KindWording::Flag), "a demo table (.demo), which --kind demo reads");
    EXPECT_EQ(LooksLikeText(sniffed, KindWording::FileType),
              "a demo table (.demo), which the file type \"Demo Table *.demo\" reads");
    const FileKindRow& stata = KindRowOf(kFileStata);
    EXPECT_EQ(OtherKindLine(head, stata, KindWording::Flag, kinds), "It looks like a demo table (.demo): choose --kind demo.");
    EXPECT_EQ(OtherKindLine(head, KindRowOf(testing::kDemoKind, kinds), KindWording::Flag, kinds), "");
}

struct LoadCase {
    const char* name;
    std::string bytes;
    int kind;              // the kind chosen
    const char* flagLine;  // the line added for serix-batch; "" for none
    const char* typeLine;  // the same for the window
};

// A reader's failure on a file whose first bytes show another kind keeps its message and gains
// one line naming that kind and the type to choose; for a file of its own kind it stays as it is.
TEST(FileKinds, AFileOfAnotherKindGainsALineNamingWhatItLooksLike) {
    const std::vector<LoadCase> cases = {
        {"text as Stata", "A,1/1/1990,50,100\n", kFileStata, "It looks like a text file: choose --kind ascii.",
         "It looks like a text file: choose the file type \"Ascii File *.txt *.csv\"."},
        {"text as worksheet", "A,1/1/1990,50,100\n", kFileWorksheet,
         "It looks like a text file: choose --kind ascii.",
         "It looks like a text file: choose the file type \"Ascii File *.txt *.csv\"."},
        {"text as xlsx", "A,1/1/1990,50,100\n", kFileXlsx, "It looks like a text file: choose --kind ascii.",
         "It looks like a text file: choose the file type \"Ascii File *.txt *.csv\"."},
        {"Stata as worksheet", "<stata_dta><header><release>118</release>"s, kFileWorksheet,
         "It looks like a Stata data set (.dta): choose --kind stata.",
         "It looks like a Stata data set (.dta): choose the file type \"Stata Dta File *.dta\"."},
        {"PDF as Stata", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"s, kFileStata, "It looks like a PDF document.",
         "It looks like a PDF document."},
        {"damaged Stata", "<stata_dta><header><release>999</release>"s, kFileStata, "", ""},
        // Text read as CSV is text: its reader's message says what is wrong.
        {"text as CSV", "", kFileCsv, "", ""},
    };
    for (const LoadCase& c : cases) {
        for (const KindWording wording : {KindWording::Flag, KindWording::FileType}) {
            SCOPED_TRACE(std::string(c.name) + (wording == KindWording::Flag ? " (flag)" : " (file type)"));
            testing::TempDir dir;
            testing::ScriptedDialogs ui;
            RunState st;
            st.UI = &ui;
            st.Settings.InputPath = dir.Write("poll.data", c.bytes);
            st.Settings.FileKind = c.kind;
            st.Settings.KindChoice = wording;
            // The reader's own message, as it raises it.
            RunState alone;
            alone.UI = &ui;
            alone.Settings = st.Settings;
            const Failure own = FailureOf([&] { KindRowOf(c.kind).load(alone); });
            const Failure f = FailureOf([&] { LoadInputFile(st); });
            EXPECT_EQ(f.Kind(), FailureKind::Input);
            EXPECT_EQ(f.Title(), own.Title());
            const std::string line = wording == KindWording::Flag ? c.flagLine : c.typeLine;
            EXPECT_EQ(f.Text(), line.empty() ? own.Text() : own.Text() + "\n" + line);
        }
    }
}

}  // namespace
}  // namespace serix
