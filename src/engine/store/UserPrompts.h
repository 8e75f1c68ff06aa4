#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesmor {

// Everything the engine must ask the user goes through this interface: the program's windows
// answer with dialogs, tests with scripted answers. The engine itself never opens a window.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    enum class AlertStyle { informational, warning, critical };
    struct Alert {
        QString message;
        QString informativeText;
        QStringList buttons; // the first is the default button, unless it is destructive
        AlertStyle style = AlertStyle::warning;
        // The first button throws data away: a stray Return must not choose it, so the next
        // button (Cancel) is the default instead.
        bool destructive = false;
    };
    // The index of the chosen button, or -1 when the alert was dismissed otherwise.
    virtual int alert(const Alert& alert) = 0;

    struct FilePanel {
        QString title;
        QString message;
        QString proposedName;
        QString startFolder;
        bool protectCheckbox = false; // offers "Protect with a password (encrypts the file)"
        bool protectInitially = false;
        bool chooseFolders = false;
        QStringList nameFilters;
        QString prompt; // the confirming button's text; empty for the panel's own
    };
    struct SaveChoice {
        QString path;
        bool protect = false;
    };
    virtual std::optional<SaveChoice> chooseSaveLocation(const FilePanel& panel) = 0;
    virtual std::optional<QString> chooseFileToOpen(const FilePanel& panel) = 0;

    // One round of the new-password dialog: the two entries, or nothing when cancelled.
    struct NewPasswordEntries {
        QString first;
        QString second;
    };
    virtual std::optional<NewPasswordEntries> newPasswordDialog(
        const QString& title, const QString& explanation, const QString& button)
        = 0;
    // The existing-password dialog: the typed text (possibly empty), or nothing when cancelled.
    virtual std::optional<QString> existingPasswordDialog(const QString& fileName, const QString& message)
        = 0;

    // Brings the program to the front; a no-op where that means nothing.
    virtual void activateApplication() { }

    // Long work the user waits for runs off the window's thread meanwhile: shows `label` as its
    // progress until `finished()` is true, keeping the windows drawn while their input waits.
    // Returns at once where nothing can be shown; the caller then waits on its own.
    virtual void showProgressUntil(const QString& label, const std::function<bool()>& finished)
    {
        (void)label;
        (void)finished;
    }
};

// Answers every question with "cancel": what a store without windows does.
class DeclineAllPrompts : public UserPrompts {
public:
    int alert(const Alert&) override { return -1; }
    std::optional<SaveChoice> chooseSaveLocation(const FilePanel&) override { return std::nullopt; }
    std::optional<QString> chooseFileToOpen(const FilePanel&) override { return std::nullopt; }
    std::optional<NewPasswordEntries> newPasswordDialog(
        const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> existingPasswordDialog(const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

} // namespace vesmor
