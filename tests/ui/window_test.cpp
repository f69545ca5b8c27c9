// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven through its widgets with scripted dialogs: start-up, the options panel, the
// run, the completion, Cancel, and the failures of each step.
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <set>

#include "input/file_kinds.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/window_support.h"

namespace serix::testing {
namespace {

// Judges the window by what it leaves behind: the exit codes collected in quits, the boxes
// recorded in modals, the state read through form->State() and the output files in a temporary
// directory. The usual path is Load, then cmdAggOK to open the options panel, then cmdOptionsOK
// for the run, whose click returns only when the run has ended. To act in mid-run, a test
// therefore starts a zero-interval QTimer first, and its slot runs whenever the run lets events
// turn. A finished run does not quit by itself: cmdCancel, by then captioned "OK", must be
// pressed. Tests that loop over cases empty modals and quits before each pass.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(WindowTest, QuarterlyRunMatchesTheBatchRunByteForByte) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    ASSERT_TRUE(Load(input));

    ASSERT_EQ(modals.fileDialogs.size(), 1u);
    std::vector<std::string> types;
    for (const FileType& t : modals.fileDialogs[0]) types.push_back(t.description);
    // The first three keep their places (the original dialog's positions); the table
    // kinds follow in the order of their numbers, and "All supported files" comes last.
    EXPECT_EQ(types, std::vector<std::string>({"Stata Dta File *.dta", "Worksheet *.wk1", "Ascii File *.txt *.csv",
                                               "CSV File with Column Names *.csv", "Excel Workbook *.xlsx",
                                               "OpenDocument Spreadsheet *.ods", "SPSS Data File *.sav",
                                               "SPSS Compressed Data File *.zsav", "SPSS Portable File *.por",
                                               "SAS Data Set *.sas7bdat", "All supported files"}));
    ASSERT_EQ(modals.fileDialogs[0].size(), FileKindRows().size() + 1);
    ASSERT_EQ(modals.asked.size(), 1u);
    EXPECT_EQ(modals.asked[0].prompt, "Enter Output File Name Root");
    EXPECT_EQ(modals.asked[0].title, "Serix");
    EXPECT_EQ(modals.asked[0].defaultAnswer, "poll");
    const std::string cases = " " + std::to_string(Lines(PollFile()) - 1) + " Cases";
    EXPECT_EQ(Text("lblCount").toStdString(), cases);
    EXPECT_EQ(form->windowTitle(), "Serix");
    EXPECT_FALSE(Shown("cmdQuery"));
    EXPECT_FALSE(Shown("txtBeginYear"));
    EXPECT_FALSE(Shown("cmdOptionsOK"));
    EXPECT_TRUE(Shown("cmdAggOK"));
    EXPECT_TRUE(Get<QAbstractButton>("optAnnual")->isChecked());
    EXPECT_FALSE(Get<QWidget>("cmdCancel")->isEnabled());

    Click("optQuarterly");
    Click("cmdAggOK");
    EXPECT_EQ(Text("lblStatus"), "Select Extraction Options");
    EXPECT_TRUE(Get<QWidget>("cmdCancel")->isEnabled());
    EXPECT_FALSE(Shown("cmdAggOK"));
    EXPECT_FALSE(Shown("optQuarterly"));
    EXPECT_EQ(Text("lblBeginPeriod"), "Quarter");
    EXPECT_EQ(Text("lblEndPeriod"), "Quarter");
    for (const char* shown : {"txtBeginYear", "txtBeginPeriod", "txtEndYear", "txtEndPeriod", "Label2", "Label3",
                              "Label6", "Option1", "Option2", "chkEccentric", "chkSmoothing", "cmdOptionsOK"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"txtBeginDay", "txtEndDay", "lblBeginDay", "lblEndDay"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(Get<QLineEdit>("txtBeginYear")->text(), "1990");
    EXPECT_EQ(Get<QLineEdit>("txtBeginPeriod")->text(), "1");
    EXPECT_EQ(Get<QLineEdit>("txtEndYear")->text(), "1997");
    EXPECT_EQ(Get<QLineEdit>("txtEndPeriod")->text(), "4");

    const RunSettings& s = form->State().Settings;
    Type("txtBeginYear", "1991");
    EXPECT_EQ(s.BeginYearEntry, 1991);
    Type("txtEndPeriod", "3");
    EXPECT_EQ(s.EndPeriod, 3);
    Click("Option2");
    EXPECT_EQ(s.NumDimensions, 2);
    Click("chkSmoothing");
    EXPECT_EQ(s.SmoothingFlag, "N");
    Click("chkSmoothing");
    EXPECT_EQ(s.SmoothingFlag, "Y");
    Click("chkEccentric");
    EXPECT_TRUE(s.EccentricCalendar);
    Click("chkEccentric");
    EXPECT_FALSE(s.EccentricCalendar);

    // Enter in a text box presses the default button, "OK".
    FreshProcessGenerator();
    QTest::keyClick(Get<QLineEdit>("txtEndPeriod"), Qt::Key_Return);
    EXPECT_TRUE(quits.empty());
    EXPECT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "OK");
    EXPECT_TRUE(Text("lblStatus").endsWith(" Execution Completed"));
    EXPECT_TRUE(Text("lblStatus").startsWith("Iteration:"));
    EXPECT_EQ(form->windowTitle(), "Estimate Dimension 2");
    EXPECT_FALSE(Shown("txtBeginYear"));
    EXPECT_FALSE(Shown("cmdOptionsOK"));
    EXPECT_EQ(Text("lblCount"), "1");  // the last point drawn: the backward pass ends at period 1

    Click("cmdCancel");
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].title, "Serix");
    EXPECT_EQ(modals.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(modals.messages[0].text,
              "Output files are:\r\n\r\n" + dir.File("poll.log") + " and\r\n" + dir.File("poll.Prn"));
    EXPECT_EQ(quits, std::vector<int>({0}));

    const std::string windowLog = ReadFile(dir.File("poll.log"));
    const std::string windowPrn = ReadFile(dir.File("poll.Prn"));
    ASSERT_NE(windowLog.find("Weighted Average Metric"), std::string::npos);
    std::filesystem::remove(dir.File("poll.log"));
    std::filesystem::remove(dir.File("poll.Prn"));
    const CommandResult batch = RunBatchExe({"--aggregation", "quarterly", "--begin", "1991", "--end", "1997-3",
                                             "--dimensions", "2", "--root", "poll", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(windowLog, ReadFile(dir.File("poll.log")));
    EXPECT_EQ(windowPrn, ReadFile(dir.File("poll.Prn")));
}

// The check box below the smoothing one: checked, the run is the state-space run of serix-batch
// --smoother state-space, byte for byte; the specified controls keep their places above it.
TEST_F(WindowTest, TheStateSpaceCheckBoxRunsTheStateSpaceSmoother) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    ASSERT_TRUE(Load(input));
    Click("optQuarterly");
    Click("cmdAggOK");
    ASSERT_TRUE(Shown("chkStateSpace"));
    auto* box = Get<QAbstractButton>("chkStateSpace");
    EXPECT_EQ(Caption(box->text()), "State-space smoothing");
    EXPECT_FALSE(box->isChecked());
    const QRect smoothing = Get<QWidget>("chkSmoothing")->geometry();
    EXPECT_EQ(box->geometry().left(), smoothing.left());
    EXPECT_GE(box->geometry().top(), smoothing.top() + smoothing.height() / 2);
    EXPECT_FALSE(box->geometry().intersects(Get<QWidget>("cmdOptionsOK")->geometry()));
    Click("chkStateSpace");
    EXPECT_TRUE(form->State().Settings.StateSpaceSmoothing);
    FreshProcessGenerator();
    Click("cmdOptionsOK");
    ASSERT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "OK");
    EXPECT_FALSE(Shown("chkStateSpace"));
    Click("cmdCancel");
    const std::string windowLog = ReadFile(dir.File("poll.log"));
    const std::string windowPrn = ReadFile(dir.File("poll.Prn"));
    EXPECT_NE(windowLog.find("\r\nExponential Smoothing: Off\r\nState-Space Smoothing: On\r\n"), std::string::npos);
    std::filesystem::remove(dir.File("poll.log"));
    std::filesystem::remove(dir.File("poll.Prn"));
    const CommandResult batch =
        RunBatchExe({"--aggregation", "quarterly", "--smoother", "state-space", "--root", "poll", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(windowLog, ReadFile(dir.File("poll.log")));
    EXPECT_EQ(windowPrn, ReadFile(dir.File("poll.Prn")));
}

// Weekly: the period boxes take the ISO weeks of the data's first and last readings under the
// caption "Week", the eccentric calendar is off and cannot be ticked, and the run writes the bytes
// of serix-batch's weekly run.
TEST_F(WindowTest, WeeklyRunShowsWeekBoxesAndMatchesTheBatchRun) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    ASSERT_TRUE(Load(input));
    EXPECT_TRUE(Shown("optWeekly"));
    Click("optWeekly");
    Click("cmdAggOK");
    EXPECT_FALSE(Shown("optWeekly"));
    EXPECT_EQ(Text("lblBeginPeriod"), "Week");
    EXPECT_EQ(Text("lblEndPeriod"), "Week");
    for (const char* shown : {"txtBeginYear", "txtBeginPeriod", "txtEndYear", "txtEndPeriod", "Label2", "Label3"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"txtBeginDay", "txtEndDay", "lblBeginDay", "lblEndDay"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // The first reading, 1990-02-15, is in 1990-W07; the last, 1997-11-15, in 1997-W46.
    EXPECT_EQ(Get<QLineEdit>("txtBeginYear")->text(), "1990");
    EXPECT_EQ(Get<QLineEdit>("txtBeginPeriod")->text(), "7");
    EXPECT_EQ(Get<QLineEdit>("txtEndYear")->text(), "1997");
    EXPECT_EQ(Get<QLineEdit>("txtEndPeriod")->text(), "46");
    EXPECT_FALSE(Get<QWidget>("chkEccentric")->isEnabled());
    EXPECT_FALSE(form->State().Settings.EccentricCalendar);

    Type("txtBeginYear", "1994");
    Type("txtBeginPeriod", "20");
    FreshProcessGenerator();
    Click("cmdOptionsOK");
    Click("cmdCancel");
    EXPECT_EQ(quits, std::vector<int>({0}));

    const std::string windowLog = ReadFile(dir.File("poll.log"));
    const std::string windowPrn = ReadFile(dir.File("poll.Prn"));
    ASSERT_NE(windowLog.find("Period: 1994 . 20  to 1997 . 46 "), std::string::npos) << windowLog.substr(0, 300);
    std::filesystem::remove(dir.File("poll.log"));
    std::filesystem::remove(dir.File("poll.Prn"));
    const CommandResult batch =
        RunBatchExe({"--aggregation", "weekly", "--begin", "1994-W20", "--root", "poll", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(windowLog, ReadFile(dir.File("poll.log")));
    EXPECT_EQ(windowPrn, ReadFile(dir.File("poll.Prn")));
}

// The finished window, rendered: the frame in black and the later iterations' curves in their
// palette colours inside it.
TEST_F(WindowTest, FinishedWindowShowsTheFrameAndTheCurves) {
    TempDir dir;
    ASSERT_TRUE(Load(dir.Write("poll.txt", PollFile())));
    Click("optMonthly");
    Click("cmdAggOK");
    FreshProcessGenerator();
    Click("cmdOptionsOK");
    ASSERT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "OK");
    // The closing button is the default button now, and no longer the cancel button.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(quits.empty());

    const QImage image = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The frame runs from 144 to 7775 twips across and 144 to 5615 down.
    const int left = 144 / 15, right = 7775 / 15, top = 144 / 15, bottom = 5615 / 15;
    int frameBlack = 0;
    for (int x = left + 5; x < right - 5; ++x)
        for (int y : {top, top + 1, bottom, bottom + 1}) frameBlack += image.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GE(frameBlack, (right - left - 10) * 9 / 10);

    std::set<QRgb> curveColours;
    for (int n = 1; n <= 6; ++n) curveColours.insert(ChartPaletteColour(n) | 0xFF000000u);
    int curvePixels = 0;
    std::set<QRgb> seen;
    for (int x = left + 2; x < right - 1; ++x)
        for (int y = top + 2; y < bottom - 1; ++y)
            if (curveColours.count(image.pixel(x, y))) {
                ++curvePixels;
                seen.insert(image.pixel(x, y));
            }
    EXPECT_GE(curvePixels, 200);
    EXPECT_GE(seen.size(), 2u);
    // The count beside the chart.
    EXPECT_EQ(Get<QWidget>("lblCount")->x(), (2 * 144 + 7920) / 15);
    if (qEnvironmentVariableIsSet("SERIX_SCREENSHOT")) image.save(qEnvironmentVariable("SERIX_SCREENSHOT"));

    QTest::keyClick(form.get(), Qt::Key_Return);
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].text.rfind("Output files are:", 0), 0u);
    EXPECT_EQ(quits, std::vector<int>({0}));
}

// Cancel while the chart is being drawn ends the program at the next point: no message, and the
// log as far as it was written, which is the start of the finished run's log.
TEST_F(WindowTest, CancelDuringTheChartEndsTheRunWithTheLogSoFar) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    ASSERT_TRUE(Load(input));
    Click("optQuarterly");
    Click("cmdAggOK");
    int pointsSeenAtCancel = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const RunState& st = form->State();
        if (pointsSeenAtCancel < 0 && st.Est.Iteration >= 3 && st.Chart.ChartFrameDrawn) {
            pointsSeenAtCancel = st.Est.Iteration;
            Click("cmdCancel");
        }
    });
    poll.start(0);
    FreshProcessGenerator();
    Click("cmdOptionsOK");
    poll.stop();

    ASSERT_GE(pointsSeenAtCancel, 3);
    EXPECT_EQ(quits, std::vector<int>({0}));
    EXPECT_TRUE(modals.messages.empty());
    EXPECT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "Cancel");
    const std::string partial = ReadFile(dir.File("poll.log"));
    EXPECT_NE(partial.find("Iteration History: Dimension  1"), std::string::npos);
    EXPECT_EQ(partial.find("Weighted Average Metric"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("poll.Prn")));

    std::filesystem::remove(dir.File("poll.log"));
    const CommandResult batch = RunBatchExe({"--aggregation", "quarterly", "--root", "poll", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    const std::string full = ReadFile(dir.File("poll.log"));
    EXPECT_LT(partial.size(), full.size());
    EXPECT_EQ(full.compare(0, partial.size(), partial), 0);
}

// A click on the button while it reads "Cancel" is a cancel, even when the run finishes before
// the click is handled: input that came during the last pass is handled before the caption
// changes, and a press on "Cancel" released after it has changed still counts as a cancel.
TEST_F(WindowTest, CancelPressedAsTheRunFinishesIsACancel) {
    for (const bool releasedAfterTheFinish : {false, true}) {
        SCOPED_TRACE(releasedAfterTheFinish ? "released after the finish" : "clicked as it finishes");
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        ASSERT_TRUE(Load(dir.Write("poll.txt", PollFile())));
        Click("cmdAggOK");
        QAbstractButton* cancel = Get<QAbstractButton>("cmdCancel");
        const QPoint at(6, cancel->height() / 2);
        bool pressed = false;
        QTimer poll;
        // The report's last lines are written: the events turn before the caption changes.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (pressed || form->State().Report.Log.Text().find("Weighted Average Metric") == std::string::npos) return;
            pressed = true;
            EXPECT_EQ(Caption(cancel->text()), "Cancel");
            if (!releasedAfterTheFinish) {
                QTest::mouseClick(cancel, Qt::LeftButton, {}, at);
                return;
            }
            QTest::mousePress(cancel, Qt::LeftButton, {}, at);
            QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at),
                                                                QPointF(cancel->mapToGlobal(at)), Qt::LeftButton,
                                                                Qt::NoButton, {}));
        });
        poll.start(0);
        FreshProcessGenerator();
        Click("cmdOptionsOK");
        poll.stop();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(quits, std::vector<int>({0}));
        EXPECT_TRUE(modals.messages.empty());
        // The run had finished: its files are whole.
        EXPECT_NE(ReadFile(dir.File("poll.log")).find("Weighted Average Metric"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(dir.File("poll.Prn")));
    }
}

// Enter presses the button that has the focus; only without one does it press the default "OK".
TEST_F(WindowTest, EnterOnTheFocusedCancelEndsWithoutARun) {
    TempDir dir;
    ASSERT_TRUE(Load(dir.Write("poll.txt", PollFile())));
    Click("cmdAggOK");
    QWidget* cancel = Get<QWidget>("cmdCancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(quits, std::vector<int>({0}));
    EXPECT_TRUE(modals.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("poll.log")));
}

// Captions that the program sets later are not cut: the count of a long file, "Quarter".
TEST_F(WindowTest, CaptionsSetLaterFitTheirLabels) {
    TempDir dir;
    // The month is 1 + i % 9, so it stays one digit and fits behind the "0": i = 8 gives 09 and i
    // = 9 gives 01 again. There is no header line, so all 32000 lines count as cases.
    std::string text;
    for (int i = 0; i < 32000; ++i)
        text += "item" + std::to_string(i % 7) + ",1990-0" + std::to_string(1 + i % 9) + "-15,50,500\n";
    ASSERT_TRUE(Load(dir.Write("long.txt", text)));
    Click("optQuarterly");
    Click("cmdAggOK");
    for (const char* name : {"lblCount", "lblBeginPeriod", "lblEndPeriod", "lblStatus"}) {
        const QLabel* label = Get<QLabel>(name);
        // sizeHint is the room that the label's present text needs, so a smaller width would cut
        // the caption.
        EXPECT_GE(label->width(), label->sizeHint().width()) << name << " \"" << label->text().toStdString() << "\"";
    }
    EXPECT_EQ(Text("lblCount"), " 32000 Cases");
}

// cmdAggOK has to come first, because cmdCancel is disabled until the options panel is open.
TEST_F(WindowTest, CancelBeforeTheRunEndsWithoutWriting) {
    TempDir dir;
    ASSERT_TRUE(Load(dir.Write("poll.txt", PollFile())));
    Click("cmdAggOK");
    Click("cmdCancel");
    EXPECT_EQ(quits, std::vector<int>({0}));
    EXPECT_TRUE(modals.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("poll.log")));
    EXPECT_FALSE(form->isVisible());
}

// Closing the window through its title bar is Cancel, before and during the run.
TEST_F(WindowTest, ClosingTheWindowIsCancel) {
    for (const bool duringRun : {false, true}) {
        SCOPED_TRACE(duringRun ? "during the run" : "before the run");
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        ASSERT_TRUE(Load(dir.Write("poll.txt", PollFile())));
        Click("cmdAggOK");
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Nothing stops this from closing again at a later tick while the run winds down; the
            // check below still allows only one quit.
            if (form->State().Chart.ChartFrameDrawn) form->close();
        });
        if (duringRun) {
            // The generator is not reseeded, since this test looks only at which files exist and
            // not at their contents.
            poll.start(0);
            Click("cmdOptionsOK");
        } else {
            form->close();
        }
        EXPECT_EQ(quits, std::vector<int>({0}));
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(modals.messages.empty());
        // The log appears only once a run has begun, while the Prn file is absent in both cases
        // because neither run reaches its end.
        EXPECT_EQ(std::filesystem::exists(dir.File("poll.log")), duringRun);
        EXPECT_FALSE(std::filesystem::exists(dir.File("poll.Prn")));
    }
}

// Builds the form by hand because the fixture's Load always supplies a file. With none chosen,
// start-up must stop before it asks for the output root.
TEST_F(WindowTest, CancelledFileDialogEndsQuietly) {
    modals.file.reset();
    form = std::make_unique<Form1>(modals, [this](int code) { quits.push_back(code); });
    EXPECT_FALSE(form->Load());
    EXPECT_EQ(quits, std::vector<int>({0}));
    EXPECT_TRUE(modals.messages.empty());
    EXPECT_TRUE(modals.asked.empty());
}

// A failure of any step is shown in a message box, and then the program ends.
TEST_F(WindowTest, FailuresAreShownAndEndTheProgram) {
    struct Case {
        const char* name;
        std::string file;
        const char* aggregation;  // nullptr: the failure comes at start-up
        // The answer to the "Number of Years" box; empty means Cancel. It is queued for each case
        // with an aggregation, but only the optMultiYear ones take it.
        std::optional<std::string> years;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* title;
        const char* textPart;
    };
    const Case cases[] = {
        {"no delimiter", "just one field\n", nullptr, {}, {}, "Read error in Module PreRead",
         "Delimiter error reading line: 0"},
        {"years not a number", PollFile(), "optMultiYear", "five", {}, "Serix", "\"Number of Years\""},
        {"years cancelled", PollFile(), "optMultiYear", std::nullopt, {}, "Serix", "cancelled"},
        {"end before beginning", PollFile(), "optAnnual", {}, {{"txtBeginYear", "1996"}, {"txtEndYear", "1992"}},
         "Serix", "Ending Year 1992"},
        {"period not a number", PollFile(), "optMonthly", {}, {{"txtBeginPeriod", "x"}}, "Serix", "Beginning Month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        // The result is not asserted here, as a start-up failure has to make Load return false.
        const bool loaded = Load(dir.Write("poll.txt", c.file));
        if (c.aggregation != nullptr) {
            ASSERT_TRUE(loaded);
            // Queued after Load, which has used up the answer for the output root, so this one is
            // next in line.
            modals.answers.push_back(c.years);
            Click(c.aggregation);
            Click("cmdAggOK");
            for (const auto& [box, text] : c.typed) Type(box, text);
            // The program may already have ended at cmdAggOK, as with a bad number of years, and
            // then there is no panel left to confirm.
            if (quits.empty()) Click("cmdOptionsOK");
        } else {
            EXPECT_FALSE(loaded);
        }
        ASSERT_EQ(modals.messages.size(), 1u);
        EXPECT_EQ(modals.messages[0].title, c.title);
        EXPECT_EQ(modals.messages[0].icon, MessageIcon::Critical);
        EXPECT_NE(modals.messages[0].text.find(c.textPart), std::string::npos) << modals.messages[0].text;
        // A failure ends with 1, where Cancel gives 0, and only once even though several controls
        // were used.
        EXPECT_EQ(quits, std::vector<int>({1}));
        if (c.aggregation != nullptr && std::string(c.aggregation) == "optMultiYear") {
            const AskedText& asked = modals.asked.back();
            EXPECT_EQ(asked.prompt, "Number of Years");
            EXPECT_EQ(asked.title, "Serix");
        }
    }
}

}  // namespace
}  // namespace serix::testing

namespace serix::testing {
namespace {

// "Zero Is a Reading": off at first, in a place of its own (no control of the panel moves or is
// covered), and a run with it ticked writes serix-batch --keep-zeros's bytes.
TEST_F(WindowTest, ZeroIsAReadingRunsAsKeepZeros) {
    TempDir dir;
    const std::string input = dir.Write("net.txt",
                                        "Item,Date,Value,N\n"
                                        "A,2016-01-15,3,500\nA,2016-02-15,0,500\nA,2016-03-15,-2,500\n"
                                        "A,2016-04-15,4,500\nB,2016-01-15,5,800\nB,2016-02-15,2,800\n"
                                        "B,2016-03-15,0,800\nB,2016-04-15,-3,800\nC,2016-01-15,1,600\n"
                                        "C,2016-02-15,-1,600\nC,2016-03-10,2,600\nC,2016-03-20,-2,600\n"
                                        "C,2016-04-15,-4,600\n");
    ASSERT_TRUE(Load(input));
    EXPECT_FALSE(Shown("chkKeepZeros"));
    Click("optMonthly");
    Click("cmdAggOK");
    ASSERT_TRUE(Shown("chkKeepZeros"));
    auto* box = Get<QAbstractButton>("chkKeepZeros");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->geometry().topLeft(), QPoint(120 / 15, 2640 / 15));  // under the Ending Year box
    for (QWidget* other : form->findChildren<QWidget*>()) {
        if (other == box || !other->isVisible() || other->objectName().isEmpty() || other->objectName() == "chart" ||
            other->parentWidget() != form.get())
            continue;
        EXPECT_FALSE(other->geometry().intersects(box->geometry())) << other->objectName().toStdString();
    }
    Click("chkKeepZeros");
    EXPECT_TRUE(form->State().Settings.KeepZeros);
    FreshProcessGenerator();
    Click("cmdOptionsOK");
    ASSERT_EQ(Caption(Get<QAbstractButton>("cmdCancel")->text()), "OK");
    const std::string windowPrn = ReadFile(dir.File("poll.Prn"));
    const CommandResult batch =
        RunBatchExe({"--aggregation", "monthly", "--keep-zeros", "--root", "batch", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(windowPrn, ReadFile(dir.File("batch.Prn")));
    EXPECT_NE(windowPrn.find("\t3\t9\r\n"), std::string::npos) << windowPrn;  // three items in every month
}

}  // namespace
}  // namespace serix::testing
