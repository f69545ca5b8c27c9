// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results window: opens by itself when a run has finished, modeless and resizable, beside
// Form1. The chart of every dimension, the items table, the report text and the notes, with the
// chart saved as PNG, SVG or PDF or copied, the output folder opened, and "New Analysis".
// Controls carry object names (cmdSaveChart, tabs, items, ...) for the tests.
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "estimate/band.h"
#include "results/analysis_result.h"
#include "ui/chart_export.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace serix {

class ItemsTable;
class ModalDialogs;
class ResultsChartView;

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    ResultsWindow(AnalysisResult result, ModalDialogs& modals, QWidget* parent = nullptr);

    const AnalysisResult& Result() const { return result_; }
    ResultsChartView& Chart() const { return *chart_; }
    ItemsTable& Items() const { return *items_; }

    // Writes the chart as shown; false (with a message box) when it could not.
    bool SaveChartTo(const QString& path, ChartFormat format);

    // How the band of the run is computed; without one the "Compute Band..." button is disabled.
    // It runs on a thread of its own while the window goes on handling its events; Cancel (or
    // closing the window) sets BandOptions::Cancel. SetBandSeries computes it over the run's
    // prepared series, as the library call does (ComputeResultBand).
    using BandCall = std::function<BandResult(const BandOptions&)>;
    void SetBandCall(BandCall call);
    void SetBandSeries(std::shared_ptr<const PreparedSeries> prepared);
    bool BandRunning() const { return bandRunning_; }

    // Copies what the current tab shows: the chart as an image, the items, the report's
    // selection (or all of it), the notes.
    void CopyCurrent();
    // F1: the manual at the results window's section, or a message saying where it is.
    void ShowManual();

signals:
    void NewAnalysisRequested();
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeButtons();
    void MakeShortcuts();
    void SaveChart();
    void CopyChart();
    void CopyItems();
    void OpenOutputFolder();
    void ComputeBandOnRequest();
    void ShowNotes();
    void ShowProblem(const std::string& text);
    std::string OutputFolder() const;

    AnalysisResult result_;
    ModalDialogs& modals_;
    QTabWidget* tabs_ = nullptr;
    ResultsChartView* chart_ = nullptr;
    ItemsTable* items_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QListWidget* notes_ = nullptr;
    QPushButton* bandButton_ = nullptr;
    BandCall band_;
    bool bandRunning_ = false;
    std::atomic<bool> bandCancel_ = false;
};

}  // namespace serix
