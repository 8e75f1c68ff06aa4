/*
 * Turns each accepted form of text into owned UTF-8 bytes that end before any NUL.
 */
#include "database/DbValue.h"

namespace vesmor {

DbValue::DbValue(const QString& text)
    : type_(Type::text)
    , bytes_(text.toUtf8())
{
    const qsizetype nul = bytes_.indexOf('\0');
    if (nul >= 0)
        bytes_.truncate(nul);
}

DbValue::DbValue(const char* text)
{
    // A null pointer keeps the default type, NULL, while "" becomes an empty text.
    if (!text)
        return;
    type_ = Type::text;
    bytes_ = QByteArray(text);
}

DbValue DbValue::utf8Text(QByteArrayView utf8)
{
    DbValue value;
    value.type_ = Type::text;
    const qsizetype nul = utf8.indexOf('\0');
    // toByteArray copies, so the value may outlive the caller's view.
    value.bytes_ = (nul >= 0 ? utf8.first(nul) : utf8).toByteArray();
    return value;
}

} // namespace vesmor
