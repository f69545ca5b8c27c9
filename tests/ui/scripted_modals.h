// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's modal dialogs for tests: the next file choice, input-box answers and a record of
// every box shown, so that a test can drive the real window with QTest.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/scripted_dialogs.h"
#include "ui/modal_dialogs.h"

namespace serix::testing {

class ScriptedModals : public ModalDialogs {
public:
    std::optional<FileChoice> file;                  // the file dialog's answer; empty: Cancel
    std::deque<std::optional<std::string>> answers;  // next input-box answers; empty: Cancel
    std::vector<std::vector<FileType>> fileDialogs;
    std::vector<AskedText> asked;
    std::vector<ShownMessage> messages;
    std::deque<std::optional<FileChoice>> saves;  // next save-dialog answers; empty: Cancel
    std::vector<std::string> suggestedSaves;
    std::vector<std::string> openedFolders;
    // Run inside the file dialog, as the user's clicks are while it or the load after it is busy.
    std::function<void()> whileOpening;

    std::vector<std::optional<FileChoice>> fileStarts;  // what each file dialog had selected
    std::deque<FailureAnswer> failureAnswers;          // next answers to failure boxes; empty: OK
    std::vector<ShownMessage> failures;                // failure boxes, also kept in `messages`
    bool folderOpens = true;                           // what OpenFolder returns
    bool folderFailsLater = false;                     // the opener starts, then reports failure
    std::vector<std::string> openedDocuments;

    std::optional<FileChoice> OpenFile(QWidget*, const std::vector<FileType>& types, const FileChoice* start) override {
        fileDialogs.push_back(types);
        fileStarts.push_back(start != nullptr ? std::optional<FileChoice>(*start) : std::nullopt);
        if (whileOpening) std::exchange(whileOpening, nullptr)();
        return file;
    }
    std::optional<std::string> InputBox(QWidget*, const std::string& prompt, const std::string& title,
                                        const std::string& defaultAnswer) override {
        asked.push_back({prompt, title, defaultAnswer});
        return NextAnswer(answers);
    }
    void MessageBox(QWidget*, const std::string& title, const std::string& text, MessageIcon icon) override {
        messages.push_back({title, text, icon});
    }
    std::optional<FileChoice> SaveFile(QWidget*, const std::string&, const std::vector<FileType>&,
                                       const std::string& suggested) override {
        suggestedSaves.push_back(suggested);
        if (saves.empty()) return std::nullopt;
        auto answer = saves.front();
        saves.pop_front();
        return answer;
    }
    FailureAnswer FailureBox(QWidget*, const std::string& title, const std::string& text, MessageIcon icon) override {
        messages.push_back({title, text, icon});
        failures.push_back({title, text, icon});
        if (failureAnswers.empty()) return FailureAnswer::Ok;
        const FailureAnswer a = failureAnswers.front();
        failureAnswers.pop_front();
        return a;
    }
    bool OpenFolder(const std::string& path, std::function<void()> failedLater) override {
        openedFolders.push_back(path);
        if (folderFailsLater && failedLater) failedLater();
        return folderOpens;
    }
    bool OpenDocument(const std::string& url, std::function<void()>) override {
        openedDocuments.push_back(url);
        return true;
    }
};

}  // namespace serix::testing
