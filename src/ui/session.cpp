// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session.h"

#include <QPushButton>
#include <QTimer>

#include "api/analysis.h"
#include "ui/results_window.h"
#include "ui/window_placement.h"

namespace serix {

Session::Session(ModalDialogs& modals, Form1::QuitHook quit) : modals_(modals), quit_(std::move(quit)) {}

Session::~Session() = default;

std::unique_ptr<Form1> Session::MakeForm(RunChoices again) {
    const int number = ++formsCreated_;
    // Only the window in use ends the program; a new one that fails to load is dropped instead.
    auto form = std::make_unique<Form1>(
        modals_,
        [this, number](int code) {
            if (number != formNumber_) return;
            exitCode_ = code;
            if (results_) results_->hide();
            quit_(code);
        },
        std::move(again));
    form->SetRunFinishedHook(
        [this](RunState& st, std::shared_ptr<const PreparedSeries> prepared) { ShowResults(st, std::move(prepared)); });
    // Queued: the failed window is replaced once its step has returned.
    form->SetStartAgainHook([this](RunChoices choices) {
        startAgainPending_ = true;
        QTimer::singleShot(0, this, [this, c = std::move(choices)]() mutable { StartAgain(std::move(c)); });
    });
    form->SetShowResultsHook([this] { ShowResultsAgain(); });
    return form;
}

bool Session::Start() {
    form_ = MakeForm();
    formNumber_ = formsCreated_;
    if (!form_->Load()) return startAgainPending_;
    form_->show();
    return true;
}

void Session::StartAgain(RunChoices choices) {
    startAgainPending_ = false;
    results_.reset();
    form_ = MakeForm(std::move(choices));
    formNumber_ = formsCreated_;
    if (form_->Load()) form_->show();
}

void Session::ShowResultsAgain() {
    if (!results_) return;
    results_->show();
    results_->raise();
    results_->activateWindow();
}

void Session::ShowResults(RunState& st, std::shared_ptr<const PreparedSeries> prepared) {
    results_ = std::make_unique<ResultsWindow>(CollectResult(st), modals_);
    results_->SetBandSeries(std::move(prepared));
    // Queued: the window that asks for a new analysis is replaced once its click has returned.
    connect(results_.get(), &ResultsWindow::NewAnalysisRequested, this, &Session::NewAnalysis, Qt::QueuedConnection);
    connect(results_.get(), &ResultsWindow::Closed, this, [this] {
        if (!form_) return;
        form_->raise();
        form_->activateWindow();
    });
    PlaceBeside(*results_, *form_, *form_->findChild<QPushButton*>("cmdCancel"));
    results_->show();
    results_->activateWindow();
}

void Session::NewAnalysis() {
    if (loadingNew_) return;
    std::unique_ptr<Form1> fresh = MakeForm();
    const int number = formsCreated_;
    loadingNew_ = true;
    const bool loaded = fresh->Load();
    loadingNew_ = false;
    if (!loaded) return;  // cancelled or failed: the finished run stays as it was
    results_.reset();
    form_ = std::move(fresh);  // the old window closes its files as it goes
    formNumber_ = number;
    form_->show();
}

}  // namespace serix
