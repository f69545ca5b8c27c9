// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One session of the program: Form1 and, once its run has finished, the results window beside
// it. "New Analysis" starts again from Form1's Load with a fresh window and run state; the first
// run stays until the new input has loaded, so a cancelled file dialog loses nothing.
#include <QObject>
#include <memory>

#include "ui/form1.h"

namespace serix {

class ModalDialogs;
class ResultsWindow;

class Session : public QObject {
    Q_OBJECT
public:
    Session(ModalDialogs& modals, Form1::QuitHook quit);
    ~Session() override;

    // The first Load; false when the program ended in it.
    bool Start();
    int ExitCode() const { return exitCode_; }

    Form1* Form() const { return form_.get(); }
    ResultsWindow* Results() const { return results_.get(); }

    // What "New Analysis" does: the file dialog again, and on a loaded input the new Form1
    // in place of the old one and its results. Asked again while that input loads, it does
    // nothing: the load lets the old windows' clicks through.
    void NewAnalysis();
    // After a failure's "Start Again": a fresh Form1 and run state, the choices filled in.
    void StartAgain(RunChoices choices);
    // The results window of the finished run again, after it was closed.
    void ShowResultsAgain();

private:
    std::unique_ptr<Form1> MakeForm(RunChoices again = {});
    void ShowResults(RunState& st, std::shared_ptr<const PreparedSeries> prepared);

    ModalDialogs& modals_;
    Form1::QuitHook quit_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<ResultsWindow> results_;
    int formNumber_ = 0;     // of the Form1 in use
    int formsCreated_ = 0;
    int exitCode_ = 0;
    bool loadingNew_ = false;  // a new analysis's input is loading
    bool startAgainPending_ = false;
};

}  // namespace serix
