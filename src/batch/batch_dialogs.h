#pragma once
// The Dialogs of serix-batch: prompts are answered from the flags, status lines go to standard
// error, and nothing is drawn.
#include <map>
#include <ostream>
#include <string>

#include "platform/dialogs.h"

namespace serix {

class BatchDialogs : public Dialogs {
public:
    BatchDialogs(std::ostream& err, bool quiet) : err_(err), quiet_(quiet) {}

    // The answer given to a prompt, and the flag that gives it (named when the answer is missing).
    void Answer(const std::string& prompt, const std::string& answer) { answers_[prompt] = answer; }
    void AnsweredBy(const std::string& prompt, const std::string& flag) { flags_[prompt] = flag; }
    // The same for every prompt that begins with prefix (prompts that list the file's columns).
    void AnswerPrefix(const std::string& prefix, const std::string& answer) { prefixAnswers_[prefix] = answer; }
    void AnsweredByPrefix(const std::string& prefix, const std::string& flag) { prefixFlags_[prefix] = flag; }

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       const std::string& defaultAnswer) override;
    bool ProcessEvents() override { return false; }
    void SetCaption(const std::string&) override {}
    void SetStatus(const std::string& text) override;
    std::string Status() const override { return status_; }
    void SetCount(const std::string&) override {}
    void PlotLatentPass(RunState&) override {}
    void RunFinished() override { finished_ = true; }

    bool Finished() const { return finished_; }

private:
    std::ostream& err_;
    bool quiet_;
    bool finished_ = false;
    std::string status_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, std::string> flags_;
    std::map<std::string, std::string> prefixAnswers_;
    std::map<std::string, std::string> prefixFlags_;
};

}  // namespace serix
