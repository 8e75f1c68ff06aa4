#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace vesmor {

// The texts of one column of a bank file (payees, memos, check numbers) repeat from line to
// line. Lines whose field has the same bytes share one text made from them, so that a large
// download allocates and keeps each distinct text once instead of once per line. The texts
// remembered are bounded, so that a column of texts that never repeat costs little more.
class RepeatedTexts {
public:
    template<class Make> QString text(QByteArrayView bytes, Make make)
    {
        if (bytes.isEmpty())
            return make(bytes);
        // A key that borrows the bytes: a text seen before costs no allocation.
        const auto found = texts_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found != texts_.cend())
            return *found;
        QString made = make(bytes);
        if (texts_.size() < maxRemembered)
            texts_.insert(bytes.toByteArray(), made);
        return made;
    }

private:
    static constexpr qsizetype maxRemembered = 16384;
    QHash<QByteArray, QString> texts_;
};

} // namespace vesmor
