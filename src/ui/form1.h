// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one window, Form1: its controls at their design positions, the start-up (Load), the
// options panel and the run, and the end of the program. Controls carry their names as object
// names (cmdAggOK, txtBeginYear, ...).
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "estimate/progress_chart.h"
#include "setup/options_panel.h"
#include "state/run_state.h"
#include "ui/modal_dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace serix {

class ChartWidget;
class QtDialogs;

// What the user chose in a run, as far as it went: "Start Again" after a failure offers it all
// again on a fresh run state.
struct RunChoices {
    std::optional<FileChoice> file;
    // Answers to the input boxes, by prompt kind and field (the output root, the number of years,
    // a missing column, the selection condition).
    std::map<std::pair<PromptKind, std::string>, std::string> answers;
    std::optional<Aggregation> aggregation;
    std::optional<PanelTexts> panel;  // the date fields as typed, once the panel was shown
    int dimensions = 1;
    bool smoothing = true;
    bool eccentric = false;
    bool keepZeros = false;
    bool stateSpace = false;
};

class Form1 : public QWidget, private ChartCanvas {
    Q_OBJECT
public:
    // How "the program ends": the program leaves its event loop; a test records the call.
    using QuitHook = std::function<void(int exitCode)>;

    // `again`: the choices of a failed run, filled in as defaults ("Start Again").
    Form1(ModalDialogs& modals, QuitHook quit, RunChoices again = {});
    ~Form1() override;

    // Offers "Start Again" in every failure box; the hook gets the choices of this run, which
    // has then ended without ending the program. Called from inside the failed step.
    void SetStartAgainHook(std::function<void(RunChoices)> hook) { startAgain_ = std::move(hook); }
    // Ctrl+R and "Show Results" in the chart's context menu, once a run has finished.
    void SetShowResultsHook(std::function<void()> hook) { showResults_ = std::move(hook); }
    const RunChoices& Choices() const { return choices_; }
    // The input boxes' defaults and answers: those of the run started again win.
    std::string DefaultAnswer(const Prompt& p) const;
    void RememberAnswer(const Prompt& p, const std::optional<std::string>& answer);

    // The Load event: the file-open dialog, the output root and the input file. False when the
    // program ended during it (the dialog was cancelled or the input failed).
    bool Load();

    int ExitCode() const { return exitCode_; }
    // Called when a run has written its whole report and the button reads "OK".
    // The hook gets the run and the prepared series its band resamples.
    using RunFinishedHook = std::function<void(RunState&, std::shared_ptr<const PreparedSeries>)>;
    void SetRunFinishedHook(RunFinishedHook hook) { runFinished_ = std::move(hook); }
    RunState& State() { return *st_; }

    // What the Dialogs of the window need.
    void SetStatusText(const std::string& text);
    std::string StatusText() const;
    void SetCountText(const std::string& text);
    bool CancelRequested() const { return cancelRequested_; }
    ChartCanvas& Canvas() { return *this; }
    // Shows what was drawn and written since the last call.
    void FlushDisplay();
    // The run has written its report: cmdCancel becomes the closing "OK" button.
    void RunFinished();
    // Lets the input that came while the button read "Cancel" be handled as such, before it
    // changes to "OK".
    void HandleInputBeforeFinish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void DescribeControls();
    void ConnectEvents();
    void SetDefaultButton(QPushButton* button);
    // The failure's box; true when the user chose to start again.
    bool ShowFailure(const std::string& title, const std::string& text);
    void FillInChoices();
    void HidePanel();
    void ShowPanelTexts();
    static void ShowLabelText(QLabel* label, const QString& text);
    // Runs one step of the program: a failure is shown in a message box and ends the program, as
    // Cancel does; false when the program ended.
    bool RunStep(const std::function<void()>& step);
    void EndProgram(int exitCode);

    // Event handlers.
    void cmdAggOK_Click();
    void cmdOptionsOK_Click();
    void cmdCancel_Click();
    void cmdQuery_Click();

    // ChartCanvas: the chart widget draws, the labels and the button are the window's.
    void Clear() override;
    void SetRetained(bool on) override;
    void Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style) override;
    void Rectangle(int x1, int y1, int x2, int y2, int colour) override;
    void Circle(int x, int y, int radius) override;
    void MoveCountLabel(int left) override;
    void MoveStatusLabel(int left, int top, int width) override;
    void EnableCancel() override;

    ModalDialogs& modals_;
    QuitHook quit_;
    std::unique_ptr<RunState> st_;
    std::unique_ptr<QtDialogs> dialogs_;
    // The run's own random numbers, from the default seed: a second analysis in the same process
    // draws what a fresh program would.
    std::mt19937 generator_;
    RunFinishedHook runFinished_;
    std::function<void(RunChoices)> startAgain_;
    std::function<void()> showResults_;
    RunChoices again_;    // the failed run's choices, offered as defaults
    RunChoices choices_;  // this run's

    std::string pendingCount_;  // lblCount's next text, shown at display rate
    bool countPending_ = false;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool finished_ = false;
    QString pressedCaption_;  // cmdCancel's caption when it was last pressed
    bool ended_ = false;
    int exitCode_ = 0;
    QPushButton* defaultButton_ = nullptr;  // pressed by Enter
    QPushButton* cancelButton_ = nullptr;   // pressed by Esc

    ChartWidget* chart_ = nullptr;
    QPushButton *cmdQuery = nullptr, *cmdOptionsOK = nullptr, *cmdAggOK = nullptr, *cmdCancel = nullptr;
    QCheckBox *chkSmoothing = nullptr, *chkEccentric = nullptr;
    // Below chkSmoothing, an addition: the state-space smoother in place of the exponential one.
    QCheckBox* chkStateSpace = nullptr;
    QCheckBox* chkKeepZeros = nullptr;  // an addition to the design's panel
    QLineEdit *txtBeginYear = nullptr, *txtBeginPeriod = nullptr, *txtEndYear = nullptr, *txtEndPeriod = nullptr,
              *txtBeginDay = nullptr, *txtEndDay = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QWidget* dimensionGroup_ = nullptr;  // names the two dimension buttons for a screen reader
    QRadioButton *optDaily = nullptr, *optMonthly = nullptr, *optQuarterly = nullptr, *optAnnual = nullptr,
                 *optMultiYear = nullptr, *optWeekly = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr, *lblBeginPeriod = nullptr, *lblEndPeriod = nullptr,
           *lblBeginDay = nullptr, *lblEndDay = nullptr, *Label6 = nullptr, *lblCount = nullptr, *lblStatus = nullptr;
};

}  // namespace serix
