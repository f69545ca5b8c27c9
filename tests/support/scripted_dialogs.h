// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Dialogs for tests: scripted input-box answers, and a record of everything shown.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace serix::testing {

// Stands in for the user in a test: calls that would show something are stored in the order they
// come, and questions are answered from a queue the test fills beforehand. The test then reads the
// public members to see what was shown, asked and counted.
struct ShownMessage {
    std::string title;
    std::string text;
    MessageIcon icon;
};

struct AskedText {
    std::string prompt;
    std::string title;
    std::string defaultAnswer;
};

// The next scripted input-box answer; Cancel when the script has run out.
inline std::optional<std::string> NextAnswer(std::deque<std::optional<std::string>>& answers) {
    // An empty queue means Cancel, but an entry may itself be nullopt, which cancels one question
    // and leaves the later answers in place.
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

class ScriptedDialogs : public Dialogs {
public:
    std::deque<std::optional<std::string>> answers;  // next AskText answers; empty: Cancel
    int cancelAtEvent = -1;                          // ProcessEvents call (1-based) that reports Cancel

    std::vector<ShownMessage> messages;
    std::vector<AskedText> asked;
    std::vector<std::string> captions, statuses, counts;
    std::vector<Note> notes;
    int events = 0;
    int plots = 0;
    bool finished = false;

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override {
        messages.push_back({title, text, icon});
    }
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer) override {
        // The question is recorded before an answer is taken, so a cancelled one is listed too.
        asked.push_back({prompt, title, defaultAnswer});
        return NextAnswer(answers);
    }
    void ShowNote(const Note& note) override { notes.push_back(note); }
    // Equality makes just one call report Cancel: with cancelAtEvent 3 the third returns true and
    // the fourth false. The default of -1 is not reached by counting up from 0.
    bool ProcessEvents() override { return ++events == cancelAtEvent; }
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    std::string Status() const override { return statuses.empty() ? std::string() : statuses.back(); }
    void SetCount(const std::string& text) override { counts.push_back(text); }
    void PlotLatentPass(RunState&) override { ++plots; }
    void RunFinished() override { finished = true; }
};

}  // namespace serix::testing
