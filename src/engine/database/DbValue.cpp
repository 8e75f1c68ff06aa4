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
    if (!text)
        return;
    type_ = Type::text;
    bytes_ = QByteArray(text);
}

} // namespace vesmor
