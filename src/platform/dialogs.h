// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the computation needs from the user or the window goes through this interface: the
// Qt window implements it with widgets, serix-batch from its flags, tests with scripted answers.
#include <optional>
#include <string>

#include "platform/note.h"

namespace serix {

struct RunState;

enum class MessageIcon { None, Critical, Exclamation, Information };

// What an input box asks for, so that a front end without a user (the library call) answers it
// from its options instead of from the prompt's wording.
enum class PromptKind { OutputRoot, NumberOfYears, MissingColumn, QueryCondition };

struct Prompt {
    PromptKind Kind;
    std::string Text;           // the prompt as shown
    std::string Title;
    std::string DefaultAnswer;
    std::string Field;          // MissingColumn: VARIABLE, DATE, VALUE or N
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box with an OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    // An input box; std::nullopt when the user cancels (the caller treats that as an empty text
    // where the window would).
    virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                               const std::string& defaultAnswer) = 0;
    // The core asks through this; by default it is the input box above.
    virtual std::optional<std::string> Ask(const Prompt& p) { return AskText(p.Text, p.Title, p.DefaultAnswer); }
    // A note the run has just recorded (RunState::Notes holds them all); shown as the front end
    // sees fit. By default nothing is shown.
    virtual void ShowNote(const Note&) {}
    // Lets pending window events run; true when Cancel was pressed meanwhile.
    virtual bool ProcessEvents() = 0;

    virtual void SetCaption(const std::string& text) = 0;  // the window caption
    virtual void SetStatus(const std::string& text) = 0;   // lblStatus
    virtual std::string Status() const = 0;
    virtual void SetCount(const std::string& text) = 0;    // lblCount

    // Draws the pass of ExtractDimension that has just ended (LatentColumn 1 or 2).
    virtual void PlotLatentPass(RunState& st) = 0;
    // The run has written its report: the Cancel button becomes the closing "OK" button.
    virtual void RunFinished() = 0;
};

// Lets pending events run and ends the run with Cancelled when Cancel was pressed.
void PumpEvents(Dialogs& ui);

// Shows nothing and takes the default answer of every prompt; the default for a state that no
// front end owns.
class SilentDialogs : public Dialogs {
public:
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    std::optional<std::string> AskText(const std::string&, const std::string&,
                                       const std::string& defaultAnswer) override {
        return defaultAnswer;
    }
    bool ProcessEvents() override { return false; }
    void SetCaption(const std::string& text) override { caption_ = text; }
    void SetStatus(const std::string& text) override { status_ = text; }
    std::string Status() const override { return status_; }
    void SetCount(const std::string& text) override { count_ = text; }
    void PlotLatentPass(RunState&) override {}
    void RunFinished() override {}

    const std::string& Caption() const { return caption_; }
    const std::string& Count() const { return count_; }

private:
    std::string caption_, status_, count_;
};

}  // namespace serix
