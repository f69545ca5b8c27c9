// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's Dialogs: prompts and messages through the modal-dialog seam, status and count in
// the window's labels, the chart on the window, and the events turns of a run.
#include <QElapsedTimer>

#include "platform/dialogs.h"

namespace serix {

class Form1;
class ModalDialogs;

class QtDialogs : public Dialogs {
public:
    QtDialogs(Form1& form, ModalDialogs& modals);

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer) override;
    // The answers of a run started again are the defaults; every answer is kept for the next.
    std::optional<std::string> Ask(const Prompt& p) override;
    bool ProcessEvents() override;
    void SetCaption(const std::string& text) override;
    void SetStatus(const std::string& text) override;
    std::string Status() const override;
    void SetCount(const std::string& text) override;
    void PlotLatentPass(RunState& st) override;
    void RunFinished() override;

private:
    Form1& form_;
    ModalDialogs& modals_;
    QElapsedTimer sinceDisplay_;
};

}  // namespace serix
