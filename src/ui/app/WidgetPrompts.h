#pragma once

#include "store/UserPrompts.h"

class QWidget;

namespace vesmor {

class AppStore;

// The program's answers to the store's questions: message boxes, file dialogs and the password
// dialogs, each modal to the store's dialog window (the main window that shows the store's
// dialogs). The file dialogs are Qt's own rather than the desktop's, so that they carry the
// protection checkbox and look the same everywhere.
class WidgetPrompts : public UserPrompts {
public:
    explicit WidgetPrompts(AppStore& store);

    int alert(const Alert& alert) override;
    std::optional<SaveChoice> chooseSaveLocation(const FilePanel& panel) override;
    std::optional<QString> chooseFileToOpen(const FilePanel& panel) override;
    std::optional<NewPasswordEntries> newPasswordDialog(
        const QString& title, const QString& explanation, const QString& button) override;
    std::optional<QString> existingPasswordDialog(const QString& fileName, const QString& message) override;
    void activateApplication() override;
    void showProgressUntil(const QString& label, const std::function<bool()>& finished) override;

    // The main window the dialogs belong to, or nullptr when none is open.
    QWidget* dialogParent() const;

private:
    AppStore& store_;
};

// The checkbox's title and its longer description for assistive technology.
extern const char* const protectCheckboxTitle;
extern const char* const protectCheckboxDescription;

} // namespace vesmor
