// SPDX-License-Identifier: GPL-3.0-or-later
// The window's run of an analysis against the same analysis without a window (as serix-batch
// runs it): the bundled example (monthly, two dimensions) and the 30,000-record survey file.
// Run headless (QT_QPA_PLATFORM=offscreen) or on a display.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <filesystem>
#include <string>

#include "setup/options_panel.h"
#include "setup/startup.h"
#include "state/run_state.h"
#include "support/long_daily_result.h"
#include "support/survey_file.h"
#include "ui/chart_export.h"
#include "ui/qt_results_canvas.h"
#include "ui/form1.h"
#include "ui/scripted_modals.h"

namespace {

std::filesystem::path BenchDir() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "serix-window-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// A copy left by an interrupted run is overwritten; by default copy_file would fail on it.
std::string ExampleFile() {
    const std::filesystem::path copy = BenchDir() / "approval.txt";
    std::filesystem::copy_file(SERIX_EXAMPLES "/approval.txt", copy, std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

// Both files are made on the first call, whichever argument it has, and then reused. The
// benchmarks call this before their timing loop, so making the files is not timed.
const std::string& Input(int which) {
    static const std::string example = ExampleFile();
    static const std::string survey = serix::bench::WriteSurveyFile(BenchDir());
    return which == 0 ? example : survey;
}

void WithoutWindow(benchmark::State& state) {
    const std::string& input = Input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        serix::RunState st;
        serix::LoadInput(st, input, serix::kFileAscii);
        serix::SelectAggregation(st, serix::Aggregation::Monthly);
        st.Settings.NumDimensions = 2;
        serix::StartAnalysis(st);
        benchmark::DoNotOptimize(st.Est.Latent(3, 1));
    }
}

void InTheWindow(benchmark::State& state) {
    const std::string& input = Input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        serix::testing::ScriptedModals modals;
        // The file choice and the answer are in place before the form loads, as no one is there to
        // reply to a dialog.
        modals.file = serix::FileChoice{input, serix::kFileAscii};
        modals.answers.push_back(std::string("window"));
        serix::Form1 form(modals, [](int) {});
        form.Load();
        form.show();
        // Each choice is clicked before the button that confirms it. A click runs its directly
        // connected handlers before it returns, and the read of Latent after the loop relies on
        // that. The texts must match the widgets' object names, since findChild otherwise returns
        // null.
        for (const char* button : {"optMonthly", "cmdAggOK", "Option2", "cmdOptionsOK"})
            form.findChild<QAbstractButton*>(button)->click();
        benchmark::DoNotOptimize(form.State().Est.Latent(3, 1));
    }
}

// The results window's chart of the 18,182-period daily set, painted once at the window's size:
// what stands between showing the window and its first frame, with every period drawn.
void DailyChartFrame(benchmark::State& state) {
    static const serix::AnalysisResult r = serix::testing::LongDailyResult(18182);
    const double ratio = static_cast<double>(state.range(0));  // the device pixels per pixel
    for (auto _ : state) benchmark::DoNotOptimize(serix::ChartImage(r, QSize(960, 560), ratio));
}
BENCHMARK(DailyChartFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same frame with the series drawn per pixel column, as the window's first frame is.
void DailyChartQuickFrame(benchmark::State& state) {
    static const serix::AnalysisResult r = serix::testing::LongDailyResult(18182);
    const double ratio = static_cast<double>(state.range(0));
    const serix::ResultsChartLayout layout = serix::LayoutResultsChart(r, 960, 560);
    for (auto _ : state) {
        QImage image(QSize(960, 560) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        serix::QtResultsCanvas canvas(painter);
        serix::PaintResultsChart(r, layout, canvas, serix::SeriesDetail::PerPixel);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DailyChartQuickFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Argument 0: the bundled example; 1: the survey file.
BENCHMARK(WithoutWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN because a QApplication must exist before the first
// widget.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removed only after all runs, since Input keeps handing out the same paths.
    std::filesystem::remove_all(BenchDir());
    return 0;
}
