#include "batch/batch_dialogs.h"

#include "platform/failure.h"

namespace serix {

void BatchDialogs::ShowMessage(const std::string& title, const std::string& text, MessageIcon) {
    err_ << "serix-batch: " << title << ": " << text << '\n';
}

std::optional<std::string> BatchDialogs::AskText(const std::string& prompt, const std::string&,
                                                 const std::string& defaultAnswer) {
    const auto answer = answers_.find(prompt);
    if (answer != answers_.end()) return answer->second;
    const auto flag = flags_.find(prompt);
    if (flag == flags_.end()) return defaultAnswer;
    // Without an answer the prompt could only be cancelled: end the run, naming the flag.
    err_ << "serix-batch: the prompt \"" << prompt << "\" is answered by " << flag->second << '\n';
    throw Cancelled{};
}

void BatchDialogs::SetStatus(const std::string& text) {
    status_ = text;
    if (!quiet_) err_ << text << '\n';
}

}  // namespace serix
