// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's modal dialogs behind one seam: the file-open dialog, the input box and the message
// box. The program uses the Qt dialogs; a test scripts the answers and records what was shown.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

class QWidget;

namespace serix {

struct FileType {
    std::string description;  // "Ascii File *.txt"
    std::string pattern;      // "*.TXT", or several separated by blanks
    int kind = 0;             // the file kind an open dialog's type reads (FileKindCode)
};

struct FileChoice {
    std::string path;
    int fileType = 0;  // 1-based index of the chosen file type
};

// How a failure's message box was closed.
enum class FailureAnswer { Ok, StartAgain };

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    // The file-open dialog, with `start` selected when given (the file of the run that is started
    // again); std::nullopt when it was cancelled.
    virtual std::optional<FileChoice> OpenFile(QWidget* parent, const std::vector<FileType>& types,
                                               const FileChoice* start) = 0;
    // An input box; std::nullopt when it was cancelled.
    virtual std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                                const std::string& defaultAnswer) = 0;
    // A message box with an OK button.
    virtual void MessageBox(QWidget* parent, const std::string& title, const std::string& text, MessageIcon icon) = 0;
    // A failure's message box: OK (also Enter and Escape) and "Start Again".
    virtual FailureAnswer FailureBox(QWidget* parent, const std::string& title, const std::string& text,
                                     MessageIcon icon) {
        MessageBox(parent, title, text, icon);
        return FailureAnswer::Ok;
    }
    // The file-save dialog, starting at `suggested`; std::nullopt when it was cancelled.
    virtual std::optional<FileChoice> SaveFile(QWidget* parent, const std::string& title,
                                               const std::vector<FileType>& types, const std::string& suggested) {
        (void)parent, (void)title, (void)types, (void)suggested;
        return std::nullopt;
    }
    // Shows a folder in the desktop's file manager; false when that could not be started.
    // `failedLater` is called (on the GUI thread) when the opener started but reported failure.
    virtual bool OpenFolder(const std::string& path, std::function<void()> failedLater) {
        (void)path, (void)failedLater;
        return false;
    }
    // Opens a document (a URL, here the manual) in the desktop's viewer, as OpenFolder does.
    virtual bool OpenDocument(const std::string& url, std::function<void()> failedLater) {
        (void)url, (void)failedLater;
        return false;
    }
};

class QtModalDialogs : public ModalDialogs {
public:
    // startFile: selected when the file-open dialog first opens (the window's FILE argument), with
    // the file type its name implies (as serix-batch takes it); empty: the dialog opens as it always did.
    explicit QtModalDialogs(std::string startFile = {}) : startFile_(std::move(startFile)) {}
    std::optional<FileChoice> OpenFile(QWidget* parent, const std::vector<FileType>& types,
                                       const FileChoice* start) override;
    std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                        const std::string& defaultAnswer) override;
    void MessageBox(QWidget* parent, const std::string& title, const std::string& text, MessageIcon icon) override;
    FailureAnswer FailureBox(QWidget* parent, const std::string& title, const std::string& text,
                             MessageIcon icon) override;
    std::optional<FileChoice> SaveFile(QWidget* parent, const std::string& title, const std::vector<FileType>& types,
                                       const std::string& suggested) override;
    bool OpenFolder(const std::string& path, std::function<void()> failedLater) override;
    bool OpenDocument(const std::string& url, std::function<void()> failedLater) override;

private:
    std::string startFile_;
};

}  // namespace serix
