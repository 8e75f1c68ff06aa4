#pragma once

#include <QString>

// The short error line that editing sheets show under their fields while the input cannot be
// accepted. The sheet decides when to show it and with which sentence.
namespace vesmor::ValidationMessage {

// What the screen reader says for it, when it appears and whenever its text changes:
// "Error: " and the sentence.
QString spokenText(const QString& text);

} // namespace vesmor::ValidationMessage
