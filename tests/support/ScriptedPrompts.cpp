/*
 * Plays the user's part in the store's prompts. Each question is first recorded for the test to
 * inspect, then answered with the oldest entry of that question's own queue. The queues are
 * independent, so answers need the right order only within one kind of question.
 */
#include "support/ScriptedPrompts.h"

namespace vesmor::test {

namespace {
template<class T> std::optional<T> next(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}
} // namespace

int ScriptedPrompts::alert(const Alert& alert)
{
    askedAlerts << alert;
    return next(alerts_).value_or(-1);
}

std::optional<UserPrompts::SaveChoice> ScriptedPrompts::chooseSaveLocation(const FilePanel& panel)
{
    askedPanels << panel;
    return next(saves_);
}

std::optional<QString> ScriptedPrompts::chooseFileToOpen(const FilePanel& panel)
{
    askedPanels << panel;
    return next(opens_);
}

std::optional<UserPrompts::NewPasswordEntries> ScriptedPrompts::newPasswordDialog(
    const QString&, const QString& explanation, const QString&)
{
    askedNewPasswordExplanations << explanation;
    return next(newPasswords_);
}

std::optional<QString> ScriptedPrompts::existingPasswordDialog(const QString&, const QString& message)
{
    askedPasswordMessages << message;
    // Entries are themselves optional, so an exhausted script and a scripted cancel both come out
    // as nullopt.
    auto answer = next(passwords_);
    return answer ? *answer : std::nullopt;
}

} // namespace vesmor::test
