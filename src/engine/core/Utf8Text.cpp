/*
 * Decodes UTF-8, adding leading byte-order marks by hand before Qt converts the rest.
 */
#include "core/Utf8Text.h"

namespace vesmor {

QString decodeUtf8(QByteArrayView bytes)
{
    static constexpr QByteArrayView mark("\xEF\xBB\xBF", 3);
    if (!bytes.startsWith(mark))
        return QString::fromUtf8(bytes);
    QString text;
    // Loops because fromUtf8 would drop a second mark left in front.
    while (bytes.startsWith(mark)) {
        text += QChar(0xFEFF);
        bytes = bytes.sliced(mark.size());
    }
    return text + QString::fromUtf8(bytes);
}

} // namespace vesmor
