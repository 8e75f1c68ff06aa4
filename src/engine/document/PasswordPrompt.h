#pragma once

#include <QString>

#include <optional>

namespace vesmor {

class UserPrompts;

namespace PasswordPrompt {

constexpr int kMinimumLength = 8;

// Asks for a new password twice until both entries agree and are long enough; nothing when cancelled.
std::optional<QString> askNew(UserPrompts& prompts, const QString& title, const QString& button);
// Asks for the password of an existing file; nothing when cancelled.
std::optional<QString> askExisting(UserPrompts& prompts, const QString& fileName, const QString& message);

} // namespace PasswordPrompt
} // namespace vesmor
