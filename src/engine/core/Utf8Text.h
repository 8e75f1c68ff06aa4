#pragma once

#include <QByteArrayView>
#include <QString>

namespace vesmor {

// UTF-8 bytes as text, every character kept. Qt's own decoding drops a byte-order mark at the
// start of the bytes it is given, which is right for a whole file but wrong for a name or a field
// taken out of one: there the mark is a character like any other, and dropping it would make
// "\u{FEFF}Checking" and "Checking" one name, and a name of only the mark an empty one.
QString decodeUtf8(QByteArrayView bytes);

} // namespace vesmor
