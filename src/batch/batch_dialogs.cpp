#include "batch/batch_dialogs.h"

#include "platform/failure.h"

namespace serix {

namespace {

const std::string* FindByPrefix(const std::map<std::string, std::string>& table, const std::string& prompt) {
    for (const auto& [prefix, value] : table)
        if (prompt.compare(0, prefix.size(), prefix) == 0) return &value;
    return nullptr;
}

// The first line of a prompt, enough to say which one it was.
std::string FirstLine(const std::string& prompt) { return prompt.substr(0, prompt.find('\r')); }

}  // namespace

void BatchDialogs::ShowMessage(const std::string& title, const std::string& text, MessageIcon) {
    err_ << "serix-batch: " << title << ": " << text << '\n';
}

std::optional<std::string> BatchDialogs::AskText(const std::string& prompt, const std::string&,
                                                 const std::string& defaultAnswer) {
    const auto answer = answers_.find(prompt);
    if (answer != answers_.end()) return answer->second;
    if (const std::string* byPrefix = FindByPrefix(prefixAnswers_, prompt)) return *byPrefix;
    const auto exact = flags_.find(prompt);
    const std::string* flag = exact != flags_.end() ? &exact->second : FindByPrefix(prefixFlags_, prompt);
    if (!flag) return defaultAnswer;
    // Without an answer the prompt could only be cancelled: end the run, naming the flag.
    err_ << "serix-batch: the prompt \"" << FirstLine(prompt) << "\" is answered by " << *flag << '\n';
    throw Cancelled{};
}

void BatchDialogs::SetStatus(const std::string& text) {
    status_ = text;
    if (!quiet_) err_ << text << '\n';
}

}  // namespace serix
