// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_dialogs.h"

#include <QCoreApplication>

#include "estimate/progress_chart.h"
#include "platform/failure.h"
#include "ui/form1.h"
#include "ui/modal_dialogs.h"
#include "ui/qt_text.h"

namespace serix {

namespace {

// A box without a title of its own shows the program's name.
std::string TitleOrProgram(const std::string& title) { return title.empty() ? kProgramName : title; }

// About one frame of a 60 Hz display.
constexpr qint64 kDisplayIntervalMs = 16;

}  // namespace

// Carries what a run wants to say or ask to the main window and the modal boxes. The boxes flush
// the form's display first, so the user sees the latest state behind them. ProcessEvents is the
// run's regular turn: it limits repainting by time, lets Qt handle input and reports back whether
// to stop. The form and the modals are held by reference and must outlive this object.
QtDialogs::QtDialogs(Form1& form, ModalDialogs& modals) : form_(form), modals_(modals) { sinceDisplay_.start(); }

void QtDialogs::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
    form_.FlushDisplay();
    // A hidden form is no parent, so the box then stands alone.
    modals_.MessageBox(form_.isVisible() ? &form_ : nullptr, TitleOrProgram(title), text, icon);
}

std::optional<std::string> QtDialogs::AskText(const std::string& prompt, const std::string& title,
                                              const std::string& defaultAnswer) {
    form_.FlushDisplay();
    return modals_.InputBox(form_.isVisible() ? &form_ : nullptr, prompt, TitleOrProgram(title), defaultAnswer);
}

std::optional<std::string> QtDialogs::Ask(const Prompt& p) {
    const std::optional<std::string> answer = AskText(p.Text, p.Title, form_.DefaultAnswer(p));
    // An empty optional is passed on too, so the form also learns of a prompt left without an
    // answer.
    form_.RememberAnswer(p, answer);
    return answer;
}

bool QtDialogs::ProcessEvents() {
    // With calls 5 ms apart, the display is flushed on about every fourth one; events are handled
    // on each.
    if (sinceDisplay_.elapsed() >= kDisplayIntervalMs) {
        form_.FlushDisplay();
        sinceDisplay_.restart();
    }
    QCoreApplication::processEvents();
    return form_.CancelRequested();
}

void QtDialogs::SetCaption(const std::string& text) { form_.setWindowTitle(ToQt(text)); }

void QtDialogs::SetStatus(const std::string& text) { form_.SetStatusText(text); }

std::string QtDialogs::Status() const { return form_.StatusText(); }

void QtDialogs::SetCount(const std::string& text) { form_.SetCountText(text); }

// The qualifier is needed: this method's own name hides the free function.
void QtDialogs::PlotLatentPass(RunState& st) { serix::PlotLatentPass(st, form_.Canvas(), *this); }

void QtDialogs::RunFinished() {
    // Waiting input is dealt with while the form still counts the run as going.
    form_.HandleInputBeforeFinish();
    form_.RunFinished();
}

}  // namespace serix
