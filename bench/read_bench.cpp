// SPDX-License-Identifier: GPL-3.0-or-later
// Reading 30,000 records: a CSV file with named columns and an .xlsx workbook (names and dates
// as inline strings, its parts stored) against the same records in the ASCII form (its first and
// second pass), up to the filled observation table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "input/ascii_reader.h"
#include "input/zip_writer.h"
#include "setup/startup.h"
#include "state/run_state.h"
#include "support/survey_file.h"

namespace {

// Times the loading of one survey from three file forms that hold the same records. A Files object
// writes the ASCII file first and derives the CSV text and the workbook from it, so differences
// between the timings come from the form and its reader, not from the data. TheFiles() shares one
// such set among the benchmarks, and each iteration loads into a new RunState, whose construction
// and destruction are timed too. The ASCII form needs a second call to fill the observation table,
// while the other two are filled by LoadInput alone.
struct Files {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-read-bench";
    std::string ascii, csv, xlsx;

    Files() {
        std::filesystem::create_directories(dir);
        ascii = serix::bench::WriteSurveyFile(dir);
        // The same lines under the names the CSV reader recognises.
        std::ifstream in(ascii);
        std::stringstream text;
        text << in.rdbuf();
        const std::string lines = text.str();
        csv = (dir / "bench.csv").string();
        // The substring starts at the newline itself, which ends the new header; the temporary
        // stream closes the file at the end of the statement.
        std::ofstream(csv) << "varname,date,value,n" << lines.substr(lines.find('\n'));
        xlsx = (dir / "bench.xlsx").string();
        // Here the newline is skipped as well, since Workbook adds its own header row. Binary mode
        // keeps the archive's bytes from newline translation.
        std::ofstream(xlsx, std::ios::binary) << Workbook(lines.substr(lines.find('\n') + 1));
    }

    // The records' lines as one sheet, with the header the CSV file has.
    static std::string Workbook(const std::string& lines) {
        const std::string ns = "http://schemas.openxmlformats.org/";
        std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"" + ns +
                            "spreadsheetml/2006/main\"><sheetData>";
        // Appends one row to sheet. Fields go into the XML unescaped, so they must hold no markup
        // characters, and a line needs at least four fields: with fewer, substr would start past
        // the end and throw.
        auto row = [&](int r, const std::string& line) {
            const std::string n = std::to_string(r);
            sheet += "<row r=\"" + n + "\">";
            std::size_t from = 0;
            for (int c = 0; c < 4; ++c) {
                // The last field has no comma after it, so npos is cut to the line's length.
                const std::size_t comma = std::min(line.find(',', from), line.size());
                const std::string field = line.substr(from, comma - from);
                // Column c = 2 of row 5 gives "C5".
                const std::string ref = std::string(1, static_cast<char>('A' + c)) + n;
                // The header is text throughout; below it, the value and count columns are numeric
                // cells, while names and dates stay inline strings.
                if (r > 1 && c >= 2)
                    sheet += "<c r=\"" + ref + "\"><v>" + field + "</v></c>";
                else
                    sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + field + "</t></is></c>";
                from = comma + 1;
            }
            sheet += "</row>";
        };
        row(1, "varname,date,value,n");
        int r = 2;
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = std::min(lines.find('\n', at), lines.size());
            // An empty line takes no row number, so the rows stay consecutive from 2.
            if (end > at) row(r++, lines.substr(at, end - at));
            // After a last line without a newline this passes lines.size() and ends the loop.
            at = end + 1;
        }
        sheet += "</sheetData></worksheet>";
        const std::string rel = ns + "officeDocument/2006/relationships";
        // A reader finds the sheet by following the parts: the root relationships name the
        // workbook, whose rId1 resolves through its own relationships to sheet1.xml.
        return serix::ZipBytes({
            {"[Content_Types].xml",
             "<Types xmlns=\"" + ns + "package/2006/content-types\"><Default Extension=\"rels\" ContentType=\"application/"
             "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
             "spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
            {"_rels/.rels", "<Relationships xmlns=\"" + ns + "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {"xl/workbook.xml", "<workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" + rel +
                                    "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + ns + "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                               rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {"xl/worksheets/sheet1.xml", sheet},
        });
    }
    ~Files() { std::filesystem::remove_all(dir); }
};

const Files& TheFiles() {
    // Built on the first call and destroyed at program exit, which removes the directory.
    static const Files files;
    return files;
}

void ReadAscii(benchmark::State& state) {
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, TheFiles().ascii, serix::kFileAscii);
        // LoadAsciiRecords is called directly here, without StartAnalysis, so the record count is
        // first taken from the lines LoadInput counted.
        st.Ascii.AsciiRecordCount = st.Ascii.DataLineCount;
        serix::LoadAsciiRecords(st);
        benchmark::DoNotOptimize(st.Obs.ObsValue(st.Ascii.AsciiRecordCount));
    }
}
BENCHMARK(ReadAscii)->Unit(benchmark::kMillisecond);

void ReadCsv(benchmark::State& state) {
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, TheFiles().csv, serix::kFileCsv);
        // The table counts from 1, so this reads the last record.
        benchmark::DoNotOptimize(st.Obs.ObsValue(st.Obs.NumRecords));
    }
}
BENCHMARK(ReadCsv)->Unit(benchmark::kMillisecond);

void ReadXlsx(benchmark::State& state) {
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, TheFiles().xlsx, serix::kFileXlsx);
        benchmark::DoNotOptimize(st.Obs.ObsValue(st.Obs.NumRecords));
    }
}
BENCHMARK(ReadXlsx)->Unit(benchmark::kMillisecond);

}  // namespace
