// SPDX-License-Identifier: GPL-3.0-or-later
// The seed corpus of the worksheet fuzz target: valid worksheets written by the test writer.
// Run with SERIX_UPDATE_FUZZ_SEEDS=1 to write them again after a change here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "input/worksheet_reader.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/worksheet_writer.h"

namespace serix {
namespace {

using testing::ScriptedDialogs;
using testing::WorksheetWriter;

struct Seed {
    const char* name;
    WorksheetWriter sheet;
    const char* answer;  // to the missing-column prompt, if any
    int records;
};

std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    {  // the four known headers, every cell kind, a blank row, an unknown record
        WorksheetWriter w;
        w.Begin(1030).Range(3, 5).Label(0, 0, "Variable").Label(1, 0, "Date").Label(2, 0, "Value").Label(3, 0, "N");
        w.Record(0x07, std::string(8, '\x01'));
        const char* names[] = {"Approve", "Approve", "", "Right track", "Right track"};
        for (int row = 1; row <= 5; ++row) {
            if (row == 3) continue;
            w.Label(0, row, names[row - 1]).Number(1, row, 36500 + 40 * row);
            if (row == 2)
                w.Formula(2, row, 48.5);
            else
                w.Number(2, row, 40 + row * 1.5);
            w.Integer(3, row, static_cast<std::int16_t>(row == 4 ? 0 : 900 + row));
        }
        seeds.push_back({"four_columns.wk1", w.End(), nullptr, 5});
    }
    {  // no cases header (a prompt), a column without a header, no end-of-file record
        WorksheetWriter w;
        w.Begin(1028).Range(4, 3).Label(0, 0, "varname").Label(1, 0, "date").Label(3, 0, "pctleft").Label(4, 0, "cnt");
        for (int row = 1; row <= 3; ++row)
            w.Label(0, row, "Item").Integer(1, row, static_cast<std::int16_t>(32000 + row)).Number(2, row, row)
                .Number(3, row, 50 - row).Number(4, row, 250.5);
        seeds.push_back({"missing_header.wk1", w, "5", 3});
    }
    {  // cells column by column, headers after the data
        WorksheetWriter w;
        w.Begin(1029).Range(3, 2);
        w.Number(3, 1, 500).Number(3, 2, 0.4).Label(3, 0, "ncases");
        w.Number(2, 1, 51).Number(2, 2, 52).Label(2, 0, "index");
        w.Number(1, 1, 36526).Number(1, 2, 36890).Label(1, 0, "DATE");
        w.Label(0, 1, "A", '^').Label(0, 2, "B", '"').Label(0, 0, "variable");
        seeds.push_back({"column_order.wk1", w.End(), nullptr, 2});
    }
    return seeds;
}

TEST(WorksheetFuzzSeeds, CommittedSeedsAreTheseValidWorksheets) {
    const std::string folder = std::string(SERIX_EXAMPLES) + "/../fuzz/corpus/worksheet/";
    const bool update = std::getenv("SERIX_UPDATE_FUZZ_SEEDS") != nullptr;
    for (const Seed& s : Seeds()) {
        if (update) std::ofstream(folder + s.name, std::ios::binary) << s.sheet.Bytes();
        EXPECT_EQ(testing::ReadFile(folder + s.name), s.sheet.Bytes()) << s.name << " differs from its writer";
        ScriptedDialogs ui;
        if (s.answer) ui.answers = {s.answer};
        RunState st;
        st.UI = &ui;
        ReadWorksheetData(st, s.sheet.Bytes(), s.name);
        EXPECT_EQ(st.Obs.NumRecords, s.records) << s.name;
        EXPECT_EQ(ui.asked.size(), s.answer ? 1u : 0u) << s.name;
    }
}

}  // namespace
}  // namespace serix
