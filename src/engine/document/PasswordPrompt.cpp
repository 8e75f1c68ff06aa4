/*
 * Asks for passwords through UserPrompts: a new one is asked for again until it passes both checks
 * or the user cancels, while an existing one is asked for once and returned unchecked.
 */
#include "document/PasswordPrompt.h"

#include "store/UserPrompts.h"

#include <QTextBoundaryFinder>

namespace vesmor::PasswordPrompt {

namespace {
// Length as the user sees it: an accented letter typed as two code points is one character.
int perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each step moves to the end of one grapheme, and -1 follows the last: "e" plus a combining
    // accent gives 1, empty text 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
} // namespace

std::optional<QString> askNew(UserPrompts& prompts, const QString& title, const QString& button)
{
    QString explanation = QStringLiteral("Choose a password of at least %1 characters. ").arg(kMinimumLength)
        + QStringLiteral("Kelmarrow cannot recover a forgotten password, so keep it somewhere safe.");
    for (;;) {
        const auto entries = prompts.newPasswordDialog(title, explanation, button);
        if (!entries)
            return std::nullopt;
        // Length is tested before equality, so a short pair that also differs is reported as too
        // short; seven characters fail, eight pass.
        if (perceivedLength(entries->first) < kMinimumLength) {
            explanation = QStringLiteral("The password must be at least %1 characters. Try again.")
                              .arg(kMinimumLength);
            continue;
        }
        if (entries->first == entries->second)
            return entries->first;
        explanation = QStringLiteral("The two passwords don’t match. Try again.");
    }
}

std::optional<QString> askExisting(UserPrompts& prompts, const QString& fileName, const QString& message)
{
    return prompts.existingPasswordDialog(fileName, message);
}

} // namespace vesmor::PasswordPrompt
