#pragma once
// The window's modal dialogs behind one seam: the file-open dialog, the input box and the message
// box. The program uses the Qt dialogs; a test scripts the answers and records what was shown.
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

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    // The file-open dialog; std::nullopt when it was cancelled.
    virtual std::optional<FileChoice> OpenFile(QWidget* parent, const std::vector<FileType>& types) = 0;
    // An input box; std::nullopt when it was cancelled.
    virtual std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                                const std::string& defaultAnswer) = 0;
    // A message box with an OK button.
    virtual void MessageBox(QWidget* parent, const std::string& title, const std::string& text, MessageIcon icon) = 0;
    // The file-save dialog, starting at `suggested`; std::nullopt when it was cancelled.
    virtual std::optional<FileChoice> SaveFile(QWidget* parent, const std::string& title,
                                               const std::vector<FileType>& types, const std::string& suggested) {
        (void)parent, (void)title, (void)types, (void)suggested;
        return std::nullopt;
    }
    // Shows a folder in the desktop's file manager; false when that could not be started.
    virtual bool OpenFolder(const std::string& path) {
        (void)path;
        return false;
    }
};

class QtModalDialogs : public ModalDialogs {
public:
    // startFile: selected when the file-open dialog first opens (the window's FILE argument), with
    // the file type its name implies (as serix-batch takes it); empty: the dialog opens as it always did.
    explicit QtModalDialogs(std::string startFile = {}) : startFile_(std::move(startFile)) {}
    std::optional<FileChoice> OpenFile(QWidget* parent, const std::vector<FileType>& types) override;
    std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                        const std::string& defaultAnswer) override;
    void MessageBox(QWidget* parent, const std::string& title, const std::string& text, MessageIcon icon) override;
    std::optional<FileChoice> SaveFile(QWidget* parent, const std::string& title, const std::vector<FileType>& types,
                                       const std::string& suggested) override;
    bool OpenFolder(const std::string& path) override;

private:
    std::string startFile_;
};

}  // namespace serix
