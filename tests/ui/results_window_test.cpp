// SPDX-License-Identifier: GPL-3.0-or-later
// The results window after a run of the window: it opens by itself beside Form1, shows the
// chart, the items table and the report of the run, saves the chart in every format, and "New
// Analysis" makes a second run as a fresh program would.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "api/analysis.h"
#include "results/results_chart.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/text_fields.h"
#include "ui/items_table.h"
#include "ui/results_chart_view.h"
#include "ui/results_window.h"
#include "ui/session.h"
#include "ui/window_support.h"

namespace serix::testing {
namespace {

// The number of points of the longest <path> or <polyline> in an SVG document, which must be
// well-formed XML.
int LongestSvgPath(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    int longest = 0;
    bool root = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (!root) {
            EXPECT_EQ(xml.name(), QStringLiteral("svg"));
            root = true;
        }
        QString points;
        if (xml.name() == QStringLiteral("path")) points = xml.attributes().value("d").toString();
        if (xml.name() == QStringLiteral("polyline")) points = xml.attributes().value("points").toString();
        // Each point after the first is an "L" (or a pair in a points list).
        const int n = xml.name() == QStringLiteral("path") ? static_cast<int>(points.count('L')) + 1
                                                           : static_cast<int>(points.split(' ', Qt::SkipEmptyParts).size());
        longest = std::max(longest, n);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return longest;
}

class ResultsWindowTest : public ::testing::Test {
protected:
    // Loads the file, chooses the aggregation and runs it through Form1's buttons.
    void RunInTheWindow(const std::string& path, const std::string& root, const char* aggregation, bool twoDimensions) {
        modals.file = FileChoice{path, 3};
        modals.answers.push_back(root);
        if (!session) {
            session = std::make_unique<Session>(modals, [this](int code) { quits.push_back(code); });
            ASSERT_TRUE(session->Start());
        }
        Form1* form = session->Form();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        Press(form, aggregation);
        Press(form, "cmdAggOK");
        if (twoDimensions) Press(form, "Option2");
        Press(form, "cmdOptionsOK");
    }

    template <class T>
    static T* Find(QWidget* top, const char* name) {
        T* w = top->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Press(QWidget* top, const char* name) {
        QAbstractButton* b = Find<QAbstractButton>(top, name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    ScriptedModals modals;
    std::vector<int> quits;
    std::unique_ptr<Session> session;
};

TEST_F(ResultsWindowTest, OpensByItselfBesideTheFinishedForm) {
    TempDir dir;
    RunInTheWindow(dir.Write("poll.txt", PollFile()), "poll", "optQuarterly", true);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_FALSE(results->isModal());
    EXPECT_NE(results->minimumSize(), results->maximumSize());  // resizable
    EXPECT_TRUE(quits.empty());
    EXPECT_EQ(Caption(Find<QAbstractButton>(session->Form(), "cmdCancel")->text()), "OK");
    EXPECT_EQ(results->Result().Series.size(), 2u);

    // Resizing lays the chart out afresh.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    results->resize(1300, 900);
    QApplication::processEvents();
    const ResultsChartView& chart = results->Chart();
    EXPECT_EQ(chart.Layout().width, chart.width());
    EXPECT_EQ(chart.Layout().height, chart.height());
    ASSERT_EQ(chart.Layout().panels.size(), 2u);

    // Hover: the period under the mouse.
    const AnalysisResult& r = results->Result();
    const ChartPanel& p = chart.Layout().panels[0];
    const QString hover = chart.HoverTextAt(QPointF(PeriodX(p, 5, static_cast<int>(r.Periods.size())), p.plot.y + 10));
    EXPECT_TRUE(hover.startsWith("1991.1 (1991-01-01 to 1991-03-31)\nDimension 1: ")) << hover.toStdString();

    // Closing it returns to Form1, whose OK still names the files and ends the program.
    results->close();
    EXPECT_FALSE(results->isVisible());
    EXPECT_TRUE(session->Form()->isVisible());
    Press(session->Form(), "cmdCancel");
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_EQ(modals.messages[0].text.rfind("Output files are:", 0), 0u);
    EXPECT_EQ(quits, std::vector<int>({0}));
}

// The items table holds the log's loadings table: names, periods, loadings, mean and deviation
// to the printed precision; sorted by a column, its copy follows the order shown.
TEST_F(ResultsWindowTest, ItemsTableAgreesWithTheLog) {
    TempDir dir;
    RunInTheWindow(dir.Write("poll.txt", PollFile()), "poll", "optQuarterly", true);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    ItemsTable& table = results->Items();

    std::vector<std::vector<std::string>> logRows;
    for (const std::string& line : TextLines(ReadFile(dir.File("poll.log")))) {
        const std::vector<std::string> w = Words(line);
        if (w.size() == 7 && line.size() != 58 && std::isdigit(static_cast<unsigned char>(w[0][0])))
            logRows.push_back(w);
    }
    ASSERT_EQ(table.rowCount(), static_cast<int>(logRows.size()));
    ASSERT_EQ(table.columnCount(), 8);  // number, item, periods, two loadings, mean, SD, notes
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::vector<std::string>& w = logRows[static_cast<std::size_t>(row)];
        for (int c = 0; c <= 2; ++c)
            EXPECT_EQ(table.item(row, c)->text().toStdString(), w[static_cast<std::size_t>(c)]);
        for (int c = 3; c <= 6; ++c)
            EXPECT_NEAR(table.item(row, c)->text().toDouble(), std::stod(w[static_cast<std::size_t>(c)]), 5e-4)
                << row << "," << c;
    }
    // The log's text is in the report view.
    QString shown = Find<QPlainTextEdit>(results, "log")->toPlainText();
    EXPECT_EQ(shown.toStdString() + (shown.endsWith('\n') ? "" : "\n"),
              [&] {
                  std::string text;
                  for (const std::string& l : TextLines(ReadFile(dir.File("poll.log")))) text += l + "\n";
                  return text;
              }());

    table.sortItems(3, Qt::DescendingOrder);
    Press(results, "cmdCopyItems");
    const std::vector<std::string> copied = TextLines(QApplication::clipboard()->text().toStdString());
    ASSERT_EQ(copied.size(), logRows.size() + 1);
    EXPECT_EQ(copied[0], "#\tItem\tPeriods\tLoading 1\tLoading 2\tMean\tSD\tNotes");
    for (std::size_t i = 2; i < copied.size(); ++i)
        EXPECT_GE(std::stod(Fields(copied[i - 1], '\t')[3]), std::stod(Fields(copied[i], '\t')[3]));
    EXPECT_EQ(Fields(copied[1], '\t').size(), 8u);
}

// The notes of a run are listed, and the items table names the notes of each item.
TEST_F(ResultsWindowTest, NotesByItem) {
    AnalysisResult r;
    r.NumDimensions = 1;
    r.Items = {{"alpha", 4, {0.5f}, 50, 10}, {"beta", 2, {-0.25f}, 40, 5}};
    r.Notes = {{NoteKind::TwoPeriodItems, "beta was read in two periods only.", {"beta"}},
               {NoteKind::ThinPeriods, "A note on nothing in particular.", {}}};
    ItemsTable table(r, nullptr);
    EXPECT_EQ(table.item(0, 1)->text(), "alpha");
    EXPECT_EQ(table.item(0, 6)->text(), "");
    EXPECT_EQ(table.item(1, 3)->text(), "-0.250");
    EXPECT_EQ(table.item(1, 6)->text(), "beta was read in two periods only.");
    EXPECT_EQ(table.TabSeparatedText(),
              "#\tItem\tPeriods\tLoading 1\tMean\tSD\tNotes\n"
              "1\talpha\t4\t0.500\t50.000\t10.000\t\n"
              "2\tbeta\t2\t-0.250\t40.000\t5.000\tbeta was read in two periods only.\n");
    // Selected rows alone, in the order shown.
    table.sortItems(3, Qt::AscendingOrder);
    table.selectRow(0);
    EXPECT_EQ(table.TabSeparatedText(),
              "#\tItem\tPeriods\tLoading 1\tMean\tSD\tNotes\n"
              "2\tbeta\t2\t-0.250\t40.000\t5.000\tbeta was read in two periods only.\n");
}

// A small window (two panels in 420 pixels) keeps each series spread over its value axis: the axis
// spans at most twice the values' range, and its labels stay apart.
TEST_F(ResultsWindowTest, ASmallWindowKeepsTheSeriesSpreadOverItsValueAxis) {
    TempDir dir;
    RunInTheWindow(dir.Write("poll.txt", PollFile()), "poll", "optMonthly", true);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    for (int height : {420, 460, 520, 600, 700}) {
        results->resize(results->minimumSizeHint().width(), height);
        QApplication::processEvents();
        const ResultsChartLayout& layout = results->Chart().Layout();
        ASSERT_EQ(layout.panels.size(), 2u);
        for (std::size_t d = 0; d < 2; ++d) {
            const ChartPanel& p = layout.panels[d];
            std::vector<float> v;
            for (float x : results->Result().Series[d].Value)
                if (std::isfinite(x)) v.push_back(x);
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            EXPECT_LE(p.valueMin, *lo);
            EXPECT_GE(p.valueMax, *hi);
            EXPECT_LE(p.valueMax - p.valueMin, 2.0 * (*hi - *lo)) << "height " << height << ", dimension " << d + 1;
            for (std::size_t i = 1; i < p.valueTicks.size(); ++i)
                EXPECT_GE(p.valueTicks[i - 1].pos - p.valueTicks[i].pos, 16.0) << "height " << height;
        }
    }
}

// The chart saved through the save dialog as PNG, SVG and PDF, each a file of its format.
TEST_F(ResultsWindowTest, SavesTheChartInEveryFormat) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    RunInTheWindow(input, "poll", "optMonthly", false);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    const int np = static_cast<int>(results->Result().Periods.size());
    modals.saves = {FileChoice{dir.File("chart.png"), 1}, FileChoice{dir.File("chart"), 2},
                    FileChoice{dir.File("chart.pdf"), 1}, FileChoice{input, 1}};
    for (int i = 0; i < 4; ++i) Press(results, "cmdSaveChart");
    ASSERT_EQ(modals.suggestedSaves.size(), 4u);
    EXPECT_EQ(modals.suggestedSaves[0], dir.File("poll.png"));

    QImage png(QString::fromStdString(dir.File("chart.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), results->Chart().size() * results->Chart().devicePixelRatioF());
    // The curve's colour is in the image.
    int curve = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) curve += qRed(png.pixel(x, y)) < 0x40 && qBlue(png.pixel(x, y)) > 0x80;
    EXPECT_GT(curve, np);

    QFile svg(QString::fromStdString(dir.File("chart.svg")));  // the chosen type's extension added
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_GE(LongestSvgPath(svg.readAll()), np);

    EXPECT_EQ(ReadFile(dir.File("chart.pdf")).rfind("%PDF", 0), 0u);

    // The input's own name, whose extension no chart format has: refused with a message
    // instead of a second extension added without a word, the input as it was.
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_NE(modals.messages[0].text.find("not as \"poll.txt\""), std::string::npos) << modals.messages[0].text;
    EXPECT_EQ(ReadFile(input), PollFile());
    EXPECT_FALSE(std::filesystem::exists(input + ".png"));
    // Written over the input itself: refused with a message, the input as it was.
    EXPECT_FALSE(results->SaveChartTo(QString::fromStdString(input), ChartFormat::Png));
    ASSERT_EQ(modals.messages.size(), 2u);
    EXPECT_NE(modals.messages[1].text.find("it is the input file"), std::string::npos) << modals.messages[1].text;
    EXPECT_EQ(ReadFile(input), PollFile());

    Press(results, "cmdCopyChart");
    EXPECT_EQ(QApplication::clipboard()->image().size(), png.size());
    Press(results, "cmdOpenFolder");
    EXPECT_EQ(modals.openedFolders, std::vector<std::string>({dir.Path().string()}));
}

// "New Analysis": the file dialog again and a second run in a fresh window and state, which
// writes what serix-batch writes for the same choices; a cancelled dialog keeps the first run.
TEST_F(ResultsWindowTest, NewAnalysisMakesASecondCorrectRun) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    RunInTheWindow(input, "first", "optQuarterly", true);
    ASSERT_NE(session->Results(), nullptr);
    Form1* first = session->Form();

    modals.file.reset();
    Press(session->Results(), "cmdNewAnalysis");
    QApplication::processEvents();
    EXPECT_EQ(modals.fileDialogs.size(), 2u);
    EXPECT_EQ(session->Form(), first);
    ASSERT_NE(session->Results(), nullptr);
    EXPECT_TRUE(quits.empty());

    modals.file = FileChoice{input, 3};
    modals.answers.push_back("second");
    Press(session->Results(), "cmdNewAnalysis");
    QApplication::processEvents();
    EXPECT_EQ(modals.fileDialogs.size(), 3u);
    ASSERT_NE(session->Form(), first);
    EXPECT_EQ(session->Results(), nullptr);
    Form1* second = session->Form();
    EXPECT_EQ(Caption(Find<QAbstractButton>(second, "cmdCancel")->text()), "Cancel");
    EXPECT_FALSE(Find<QWidget>(second, "cmdCancel")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(second, "cmdAggOK")->isVisible());

    Press(second, "optAnnual");
    Press(second, "cmdAggOK");
    Press(second, "cmdOptionsOK");
    ASSERT_NE(session->Results(), nullptr);
    EXPECT_EQ(session->Results()->Result().Series.size(), 1u);
    EXPECT_STREQ(session->Results()->Result().Scheme.code, "A");

    const std::string windowLog = ReadFile(dir.File("second.log"));
    const std::string windowPrn = ReadFile(dir.File("second.Prn"));
    const CommandResult batch = RunBatchExe({"--root", "batch", "--quiet", input});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_EQ(windowPrn, ReadFile(dir.File("batch.Prn")));
    EXPECT_EQ(windowLog, ReadFile(dir.File("batch.log")));
    EXPECT_EQ(session->Results()->Result().LogText, windowLog);

    Press(second, "cmdCancel");
    ASSERT_FALSE(modals.messages.empty());
    EXPECT_NE(modals.messages.back().text.find(dir.File("second.log")), std::string::npos);
    EXPECT_EQ(quits, std::vector<int>({0}));
}

// A second press on "New Analysis" while the first one's input loads (the load lets the old
// windows' clicks through) starts nothing, and the window that loaded still ends the program.
TEST_F(ResultsWindowTest, NewAnalysisPressedAgainWhileTheFirstLoads) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    RunInTheWindow(input, "first", "optQuarterly", false);
    ResultsWindow* first = session->Results();
    ASSERT_NE(first, nullptr);

    modals.answers.push_back("second");
    modals.whileOpening = [&] {
        Press(first, "cmdNewAnalysis");
        QApplication::processEvents();
    };
    Press(first, "cmdNewAnalysis");
    QApplication::processEvents();
    EXPECT_EQ(modals.fileDialogs.size(), 2u);
    ASSERT_EQ(session->Results(), nullptr);

    Form1* second = session->Form();
    Press(second, "optAnnual");
    Press(second, "cmdAggOK");
    Press(second, "cmdOptionsOK");
    ASSERT_NE(session->Results(), nullptr);
    EXPECT_TRUE(second->close());
    EXPECT_EQ(quits, std::vector<int>({0}));
    EXPECT_FALSE(session->Results()->isVisible());
}

// The bundled example as the README shows it: monthly, two dimensions, a band of 100 replicates,
// and a chart that fills its tab. SERIX_RESULTS_SCREENSHOT names a PNG file to save the window to.
TEST_F(ResultsWindowTest, TheBundledExample) {
    TempDir dir;
    RunInTheWindow(dir.Write("approval.txt", ReadFile(SERIX_EXAMPLES "/approval.txt")), "approval", "optMonthly",
                   true);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    results->resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    modals.answers.push_back("100");
    Press(results, "cmdBand");
    ASSERT_TRUE(results->Result().Band.has_value());
    QApplication::processEvents();
    const ResultsChartLayout& layout = results->Chart().Layout();
    ASSERT_EQ(layout.panels.size(), 2u);
    EXPECT_EQ(layout.timeUnit.unit, TimeUnit::Year);
    EXPECT_EQ(layout.panels[0].timeTicks.front().label, "1972");
    const QImage shot = results->grab().toImage();
    EXPECT_EQ(shot.size(), results->size() * results->devicePixelRatioF());
    EXPECT_TRUE(Find<QLabel>(results, "summary")->text().startsWith("serix result: monthly, 468 periods (1971.01 to "));
    if (qEnvironmentVariableIsSet("SERIX_RESULTS_SCREENSHOT")) {
        EXPECT_TRUE(shot.save(qEnvironmentVariable("SERIX_RESULTS_SCREENSHOT")));
    }
}

// The band on request: the number of replicates asked, a progress bar, the band of the library
// call for the same run and seed in the chart; cancelled, nothing changes.
TEST_F(ResultsWindowTest, BandOnRequest) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    RunInTheWindow(input, "poll", "optQuarterly", false);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(Find<QWidget>(results, "cmdBand")->isEnabled());

    // Cancelled from its progress bar: the results as they were.
    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* progress = results->findChild<QProgressDialog*>("bandProgress");
        if (cancelled || progress == nullptr || !progress->isVisible()) return;
        cancelled = true;
        progress->cancel();
    });
    poll.start(0);
    modals.answers.push_back("2000");
    Press(results, "cmdBand");
    poll.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(results->Result().Band.has_value());
    EXPECT_TRUE(results->Result().Series[0].Lower.empty());

    modals.answers.push_back("1");
    Press(results, "cmdBand");
    ASSERT_EQ(modals.messages.size(), 1u);
    EXPECT_NE(modals.messages[0].text.find("from 2 to 100000: \"1\""), std::string::npos) << modals.messages[0].text;

    modals.answers.push_back("20");
    Press(results, "cmdBand");
    EXPECT_EQ(modals.asked.back().defaultAnswer, "200");
    const AnalysisResult& r = results->Result();
    ASSERT_TRUE(r.Band.has_value());
    EXPECT_EQ(r.Band->Replicates, 20);
    AnalysisOptions o;
    o.InputPath = input;
    o.WriteFiles = false;
    o.AggregationChoice = Aggregation::Quarterly;
    o.BandReplicates = 20;
    const AnalysisResult library = Analyze(o);
    EXPECT_EQ(r.Series[0].Lower, library.Series[0].Lower);
    EXPECT_EQ(r.Series[0].Upper, library.Series[0].Upper);
    ASSERT_EQ(r.Series[0].Lower.size(), r.Periods.size());
    for (std::size_t t = 0; t < r.Periods.size(); ++t) EXPECT_LE(r.Series[0].Lower[t], r.Series[0].Upper[t]);
    // The chart's value axis takes the band in.
    const ChartPanel& p = results->Chart().Layout().panels.at(0);
    EXPECT_LE(p.valueMin, *std::min_element(r.Series[0].Lower.begin(), r.Series[0].Lower.end()));
    EXPECT_GE(p.valueMax, *std::max_element(r.Series[0].Upper.begin(), r.Series[0].Upper.end()));
}

// A band asked for again replaces the first: its note on failed replicates is the new band's alone.
TEST_F(ResultsWindowTest, ABandAskedForAgainReplacesTheNoteOfTheFirst) {
    TempDir dir;
    // Two items: a second dimension of a replicate that drew one of them twice has no spread.
    std::string text = "Item,Date,Value,N\n";
    const int trend[] = {40, 44, 47, 45, 50, 53, 51, 49, 46, 48};
    for (int t = 0; t < 10; ++t) {
        const std::string year = std::to_string(1990 + t);
        text += "Up," + year + "-06-01," + std::to_string(trend[t]) + ",500\n";
        text += "Down," + year + "-06-01," + std::to_string(95 - trend[t] + t % 3) + ",500\n";
    }
    RunInTheWindow(dir.Write("two.txt", text), "two", "optAnnual", true);
    ResultsWindow* results = session->Results();
    ASSERT_NE(results, nullptr);
    auto failureNotes = [&] {
        int n = 0;
        for (const Note& note : results->Result().Notes) n += note.Kind == NoteKind::BandFailures ? 1 : 0;
        return n;
    };
    const std::size_t before = results->Result().Notes.size();
    for (int time = 1; time <= 2; ++time) {
        modals.answers.push_back("20");
        Press(results, "cmdBand");
        ASSERT_TRUE(results->Result().Band.has_value());
        ASSERT_GT(results->Result().Band->Failed, 1);
        EXPECT_EQ(failureNotes(), 1) << "band " << time;
        EXPECT_EQ(results->Result().Notes.size(), before + 1) << "band " << time;
    }
}

// serix-batch's --plot: the same chart, well-formed SVG with the series' path.
TEST(BatchPlot, IsWellFormedSvgWithTheSeries) {
    TempDir dir;
    const std::string input = dir.Write("poll.txt", PollFile());
    const CommandResult run =
        RunBatchExe({"--aggregation", "monthly", "--dimensions", "2", "--plot", dir.File("poll.svg"), "--quiet", input});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = ReadFile(dir.File("poll.svg"));
    const std::vector<std::string> prn = TextLines(ReadFile(dir.File("poll.Prn")));
    EXPECT_EQ(LongestSvgPath(QByteArray::fromStdString(svg)), static_cast<int>(prn.size() / 2));
    EXPECT_NE(svg.find(">Dimension 2</text>"), std::string::npos);
}

}  // namespace
}  // namespace serix::testing
