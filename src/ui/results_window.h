#pragma once
// The results window: opens by itself when a run has finished, modeless and resizable, beside
// Form1. The chart of every dimension, the items table, the report text and the notes, with the
// chart saved as PNG, SVG or PDF or copied, the output folder opened, and "New Analysis".
// Controls carry object names (cmdSaveChart, tabs, items, ...) for the tests.
#include <QWidget>
#include <functional>

#include <memory>

#include "results/analysis_result.h"
#include "ui/chart_export.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace serix {

struct PreparedSeries;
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

    // The prepared series of the run that the band resamples; without them the "Compute Band..."
    // button is disabled.
    void SetBandSeries(std::shared_ptr<const PreparedSeries> prepared);

signals:
    void NewAnalysisRequested();
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeButtons();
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
    std::shared_ptr<const PreparedSeries> prepared_;
};

}  // namespace serix
