#pragma once

#include "store/UserPrompts.h"

#include <QList>

#include <deque>
#include <variant>

namespace vesmor::test {

// Answers the store's questions from a script, in order, and records what was asked.
// A question with no scripted answer is declined, like a user pressing Cancel.
class ScriptedPrompts : public UserPrompts {
public:
    void answerAlert(int button) { alerts_.push_back(button); }
    void answerSave(const QString& path, bool protect = false)
    {
        saves_.push_back(SaveChoice {path, protect});
    }
    void answerOpen(const QString& path) { opens_.push_back(path); }
    void answerNewPassword(const QString& first, const QString& second)
    {
        newPasswords_.push_back(NewPasswordEntries {first, second});
    }
    void answerPassword(const QString& password) { passwords_.push_back(password); }
    void cancelPassword() { passwords_.push_back(std::nullopt); }

    int alert(const Alert& alert) override;
    std::optional<SaveChoice> chooseSaveLocation(const FilePanel& panel) override;
    std::optional<QString> chooseFileToOpen(const FilePanel& panel) override;
    std::optional<NewPasswordEntries> newPasswordDialog(
        const QString& title, const QString& explanation, const QString& button) override;
    std::optional<QString> existingPasswordDialog(const QString& fileName, const QString& message) override;
    // Records the label and returns: the caller then waits on its own.
    void showProgressUntil(const QString& label, const std::function<bool()>&) override { shownProgress << label; }

    // What was asked, in order.
    QList<Alert> askedAlerts;
    QList<FilePanel> askedPanels;
    QStringList askedNewPasswordExplanations;
    QStringList askedPasswordMessages;
    QStringList shownProgress;

private:
    std::deque<int> alerts_;
    std::deque<SaveChoice> saves_;
    std::deque<QString> opens_;
    std::deque<NewPasswordEntries> newPasswords_;
    std::deque<std::optional<QString>> passwords_;
};

} // namespace vesmor::test
