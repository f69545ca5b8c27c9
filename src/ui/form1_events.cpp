// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's events: Load, "Select", the panel's Change and Click events, "OK", "Query Subtopics"
// and Cancel, each over the core's steps.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <optional>

#include "platform/memory_limit.h"
#include "platform/failure.h"
#include "platform/random.h"
#include "setup/options_panel.h"
#include "setup/startup.h"
#include "ui/form1.h"
#include "ui/input_file_types.h"
#include "ui/modal_dialogs.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_text.h"

namespace serix {

namespace {


const char* const kFirstStatus = "Select Aggregation";
// The period boxes' captions, with their mnemonics, for the schemes whose periods are not months
// (the boxes are created captioned for months).
struct PeriodCaptions {
    const char* word;  // the scheme's word for its periods
    const char* begin;
    const char* end;
};
const PeriodCaptions kPeriodCaptions[] = {{"Quarter", "&Quarter", "Quar&ter"}, {"Week", "&Week", "Wee&k"}};

// A button's caption as shown, without its mnemonic marker.
QString Shown(const QString& caption) {
    QString text = caption;
    return text.remove('&');
}

const std::pair<Aggregation, const char*> kAggregationButtons[] = {
    {Aggregation::Daily, "optDaily"},         {Aggregation::Monthly, "optMonthly"},
    {Aggregation::Quarterly, "optQuarterly"}, {Aggregation::Annual, "optAnnual"},
    {Aggregation::MultiYear, "optMultiYear"}, {Aggregation::Weekly, "optWeekly"},
};

}  // namespace

void Form1::ConnectEvents() {
    const std::pair<QLineEdit*, PanelField> boxes[] = {
        {txtBeginYear, PanelField::BeginYear},     {txtEndYear, PanelField::EndYear},
        {txtBeginPeriod, PanelField::BeginPeriod}, {txtEndPeriod, PanelField::EndPeriod},
        {txtBeginDay, PanelField::BeginDay},       {txtEndDay, PanelField::EndDay},
    };
    // textChanged also follows texts that the program sets, as the panel's fields need.
    for (const auto& [box, field] : boxes)
        connect(box, &QLineEdit::textChanged, this,
                [this, f = field](const QString& text) { SetPanelText(*st_, f, FromQt(text)); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) st_->Settings.NumDimensions = 1;
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) st_->Settings.NumDimensions = 2;
    });
    connect(chkEccentric, &QCheckBox::toggled, this, [this](bool on) { st_->Settings.EccentricCalendar = on; });
    connect(chkKeepZeros, &QCheckBox::toggled, this, [this](bool on) { st_->Settings.KeepZeros = on; });
    connect(chkSmoothing, &QCheckBox::toggled, this, [this](bool on) { st_->Settings.SmoothingFlag = on ? "Y" : "N"; });
    connect(chkStateSpace, &QCheckBox::toggled, this, [this](bool on) { st_->Settings.StateSpaceSmoothing = on; });
    connect(cmdAggOK, &QPushButton::clicked, this, &Form1::cmdAggOK_Click);
    connect(cmdOptionsOK, &QPushButton::clicked, this, &Form1::cmdOptionsOK_Click);
    // A click counts by the caption the button had when it was pressed: a press on "Cancel" whose
    // release comes after the run has finished is still a cancel.
    connect(cmdCancel, &QPushButton::pressed, this, [this] { pressedCaption_ = cmdCancel->text(); });
    connect(cmdCancel, &QPushButton::clicked, this, &Form1::cmdCancel_Click);
    connect(cmdQuery, &QPushButton::clicked, this, &Form1::cmdQuery_Click);
    // The results of a finished run, once their window was closed.
    auto* showResults = new QAction(QStringLiteral("Show &Results"), this);
    showResults->setObjectName("actShowResults");
    showResults->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    showResults->setShortcutContext(Qt::WindowShortcut);
    connect(showResults, &QAction::triggered, this, [this] {
        if (finished_ && showResults_) showResults_();
    });
    addAction(showResults);
}

std::string Form1::DefaultAnswer(const Prompt& p) const {
    const auto it = again_.answers.find({p.Kind, p.Field});
    return it != again_.answers.end() ? it->second : p.DefaultAnswer;
}

void Form1::RememberAnswer(const Prompt& p, const std::optional<std::string>& answer) {
    if (answer) choices_.answers[{p.Kind, p.Field}] = *answer;
}

bool Form1::ShowFailure(const std::string& title, const std::string& text) {
    FlushDisplay();
    QWidget* parent = isVisible() ? this : nullptr;
    const std::string shownTitle = title.empty() ? kProgramName : title;
    if (!startAgain_) {
        modals_.MessageBox(parent, shownTitle, text, MessageIcon::Critical);
        return false;
    }
    return modals_.FailureBox(parent, shownTitle, text, MessageIcon::Critical) == FailureAnswer::StartAgain;
}

bool Form1::RunStep(const std::function<void()>& step) {
    running_ = true;
    const ScopedGenerator runGenerator(generator_);
    std::optional<int> endedWith;  // the exit code when the step ended the program
    bool startAgain = false;
    try {
        step();
    } catch (const Failure& f) {
        startAgain = ShowFailure(f.Title(), f.Text());
        endedWith = 1;
    } catch (const Cancelled&) {
        endedWith = 0;
    } catch (const std::bad_alloc&) {
        startAgain = ShowFailure(kProgramName, kOutOfMemoryText);
        endedWith = 1;
    } catch (const std::exception& e) {
        // Not one of the program's own checks: still say what happened before ending.
        startAgain = ShowFailure(kProgramName, std::string("The run ended with an unexpected error: ") + e.what());
        endedWith = 1;
    }
    running_ = false;
    FlushDisplay();
    if (!endedWith) return true;
    if (startAgain) {
        // This run ends as the program would, and the session starts a fresh one with its choices.
        ended_ = true;
        st_->Report.Log.Release();
        st_->Report.Prn.Release();
        hide();
        startAgain_(choices_);
        return false;
    }
    EndProgram(*endedWith);
    return false;
}

void Form1::EndProgram(int exitCode) {
    if (ended_) return;
    ended_ = true;
    exitCode_ = exitCode;
    // A finished run has closed (and checked) both files; this is for a run that ended early.
    st_->Report.Log.Release();
    st_->Report.Prn.Release();
    st_->Report.Lock.reset();
    hide();
    quit_(exitCode);
}

bool Form1::Load() {
    HidePanel();
    cmdCancel->setEnabled(false);
    SetStatusText(kFirstStatus);

    const std::vector<FileType> types = DialogFileTypes();
    const FileChoice* start = again_.file ? &*again_.file : nullptr;
    const std::optional<FileChoice> file = modals_.OpenFile(nullptr, types, start);
    // Without an input file there is nothing to do: the program ends quietly.
    const int kind = file ? ChosenKind(types, file->fileType, file->path) : 0;
    if (!file || file->path.empty() || kind == 0) {
        EndProgram(0);
        return false;
    }
    choices_.file = file;
    // Messages about a file of another kind name the dialog's file types, not serix-batch's flags.
    st_->Settings.KindChoice = KindWording::FileType;
    if (!RunStep([&] { LoadInput(*st_, file->path, kind); })) return false;

    // The kinds read by position (ASCII) have no columns to select cases by.
    const bool named = KindRowOf(kind).namedColumns;
    cmdQuery->setVisible(named);
    if (!named) {
        lblCount->setAutoFillBackground(true);
        QPalette p = lblCount->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        lblCount->setPalette(p);
    }
    optAnnual->setChecked(true);
    if (again_.aggregation)
        for (const auto& [choice, name] : kAggregationButtons)
            if (choice == *again_.aggregation) findChild<QRadioButton*>(name)->setChecked(true);
    SetDefaultButton(cmdAggOK);
    return true;
}

void Form1::ShowPanelTexts() {
    const RunSettings& s = st_->Settings;
    const PanelTexts& p = st_->Panel;
    txtBeginYear->setText(ToQt(p.BeginYear));
    txtEndYear->setText(ToQt(p.EndYear));
    if (s.MonthsPerPeriod < 12) {
        txtBeginPeriod->setText(ToQt(p.BeginPeriod));
        txtEndPeriod->setText(ToQt(p.EndPeriod));
    }
    if (s.Scheme.dayField) {
        txtBeginDay->setText(ToQt(p.BeginDay));
        txtEndDay->setText(ToQt(p.EndDay));
    }
}

void Form1::cmdAggOK_Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{optDaily, optMonthly, optQuarterly, optAnnual, optMultiYear,
                                                      optWeekly, cmdAggOK})
        w->hide();
    cmdCancel->setEnabled(true);

    Aggregation choice = Aggregation::Annual;
    if (optDaily->isChecked()) choice = Aggregation::Daily;
    if (optMonthly->isChecked()) choice = Aggregation::Monthly;
    if (optQuarterly->isChecked()) choice = Aggregation::Quarterly;
    if (optMultiYear->isChecked()) choice = Aggregation::MultiYear;
    if (optWeekly->isChecked()) choice = Aggregation::Weekly;
    const PeriodScheme& scheme = SchemeOf(choice);
    for (const PeriodCaptions& c : kPeriodCaptions) {
        if (scheme.partWord == nullptr || std::string(scheme.partWord) != c.word) continue;
        ShowLabelText(lblBeginPeriod, c.begin);
        ShowLabelText(lblEndPeriod, c.end);
    }
    // Weeks cross month and year ends freely: the eccentric calendar has nothing to move.
    if (!scheme.eccentricApplies) {
        chkEccentric->setChecked(false);
        chkEccentric->setEnabled(false);
    }
    choices_.aggregation = choice;
    if (!RunStep([&] { SelectAggregation(*st_, choice); })) return;

    const RunSettings& s = st_->Settings;
    const bool daily = s.Scheme.dayField;
    const bool periods = s.MonthsPerPeriod < 12;
    for (QWidget* w : {static_cast<QWidget*>(txtBeginPeriod), static_cast<QWidget*>(txtEndPeriod),
                       static_cast<QWidget*>(lblBeginPeriod), static_cast<QWidget*>(lblEndPeriod)})
        w->setVisible(periods);
    for (QWidget* w : {static_cast<QWidget*>(txtBeginDay), static_cast<QWidget*>(txtEndDay),
                       static_cast<QWidget*>(lblBeginDay), static_cast<QWidget*>(lblEndDay)})
        w->setVisible(daily);
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Label3, txtBeginYear, txtEndYear, Label6, Option1,
                                                      Option2, chkEccentric, chkSmoothing, chkKeepZeros, chkStateSpace, cmdOptionsOK})
        w->show();
    st_->Settings.StateSpaceSmoothing = chkStateSpace->isChecked();
    Option1->setChecked(true);
    ShowPanelTexts();
    FillInChoices();
    SetDefaultButton(cmdOptionsOK);
    txtBeginYear->setFocus();
}

void Form1::FillInChoices() {
    // The date fields as typed are those of the same file under the same aggregation only; the
    // other options carry over whatever the file.
    if (!again_.file || !choices_.file) return;
    const bool sameData = again_.file->path == choices_.file->path && again_.aggregation == choices_.aggregation;
    if (sameData && again_.panel) {
        const PanelTexts& p = *again_.panel;
        txtBeginYear->setText(ToQt(p.BeginYear));
        txtEndYear->setText(ToQt(p.EndYear));
        if (txtBeginPeriod->isVisible()) {
            txtBeginPeriod->setText(ToQt(p.BeginPeriod));
            txtEndPeriod->setText(ToQt(p.EndPeriod));
        }
        if (txtBeginDay->isVisible()) {
            txtBeginDay->setText(ToQt(p.BeginDay));
            txtEndDay->setText(ToQt(p.EndDay));
        }
    }
    (again_.dimensions == 2 ? Option2 : Option1)->setChecked(true);
    chkSmoothing->setChecked(again_.smoothing);
    chkEccentric->setChecked(again_.eccentric);
    chkKeepZeros->setChecked(again_.keepZeros);
    chkStateSpace->setChecked(again_.stateSpace);
}

void Form1::cmdOptionsOK_Click() {
    choices_.panel = st_->Panel;
    choices_.dimensions = st_->Settings.NumDimensions;
    choices_.smoothing = chkSmoothing->isChecked();
    choices_.eccentric = chkEccentric->isChecked();
    choices_.keepZeros = chkKeepZeros->isChecked();
    choices_.stateSpace = chkStateSpace->isChecked();
    HidePanel();
    cmdQuery->hide();
    // The run keeps its prepared series: the results window computes the band on request.
    std::shared_ptr<const PreparedSeries> prepared;
    if (!RunStep([&] { prepared = StartAnalysis(*st_, KeepForBand::Yes); })) return;
    // The files are closed: the results window writes only files the user names, so the root is
    // free for the next run.
    st_->Report.Lock.reset();
    // Cancel pressed as the run finished: still a cancel.
    if (cancelRequested_) {
        EndProgram(0);
        return;
    }
    if (finished_ && runFinished_) runFinished_(*st_, std::move(prepared));
}

void Form1::cmdQuery_Click() {
    // The selection runs once per program run, whatever its outcome.
    cmdQuery->hide();
    if (RunStep([&] { RunCaseSelection(*st_); })) ShowPanelTexts();
}

void Form1::cmdCancel_Click() {
    // During a run the click is seen at the run's next events turn, which ends it.
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    if (Shown(pressedCaption_) == "OK") {
        const ReportState& r = st_->Report;
        dialogs_->ShowMessage(kProgramName, "Output files are:\r\n\r\n" + r.LogPath + " and\r\n" + r.PrnPath,
                              MessageIcon::None);
    }
    EndProgram(0);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    QPushButton* target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // As on any dialog, Enter presses the button that has the focus (Cancel must not start a
        // run), and the default button only when no other button has it.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        target = focused != nullptr && focused->isVisible() && focused->isEnabled() ? focused : defaultButton_;
    }
    if (event->key() == Qt::Key_Escape) target = cancelButton_;
    if (target != nullptr && target->isVisible() && target->isEnabled()) {
        target->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    if (!finished_ || !showResults_) return;
    QMenu menu(this);
    for (QAction* a : actions()) menu.addAction(a);
    menu.exec(event->globalPos());
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager nothing gives the window the keyboard: it takes it itself.
    activateWindow();
    if (focusWidget() == nullptr || !focusWidget()->isVisible()) {
        QWidget* first = optAnnual->isVisible() ? static_cast<QWidget*>(optAnnual) : cmdCancel;
        for (const auto& [choice, name] : kAggregationButtons) {
            auto* b = findChild<QRadioButton*>(name);
            if (b->isVisible() && b->isChecked()) first = b;
        }
        first->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the window is Cancel: a run ends at its next events turn.
    if (running_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    event->accept();
    EndProgram(0);
}

}  // namespace serix
