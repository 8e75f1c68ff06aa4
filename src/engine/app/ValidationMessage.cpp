/*
 * Puts a fixed "Error: " before the sentence, even an empty one.
 */
#include "app/ValidationMessage.h"

namespace vesmor::ValidationMessage {

QString spokenText(const QString& text)
{
    return QStringLiteral("Error: ") + text;
}

} // namespace vesmor::ValidationMessage
