#include "core/TextPool.h"

#include "core/Utf8Text.h"

#include <QHashFunctions>

namespace vesmor {

TextPool::TextPool()
    : slots_(16)
{
    texts_.append(QString());
    bytes_.emplace_back();
}

void TextPool::grow()
{
    std::vector<Slot> larger(slots_.size() * 2);
    const size_t mask = larger.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.index < 0)
            continue;
        size_t at = slot.hash & mask;
        while (larger[at].index >= 0)
            at = (at + 1) & mask;
        larger[at] = slot;
    }
    slots_ = std::move(larger);
}

int TextPool::intern(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return 0;
    if (utf8 == QByteArrayView(bytes_[size_t(last_)]))
        return last_;
    const size_t hash = qHash(utf8);
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].index >= 0) {
        if (slots_[at].hash == hash && QByteArrayView(bytes_[size_t(slots_[at].index)]) == utf8)
            return last_ = slots_[at].index;
        at = (at + 1) & mask;
    }
    const int index = int(texts_.size());
    texts_.append(decodeUtf8(utf8)); // as the database reads it: a leading byte-order mark stays
    bytes_.push_back(utf8.toByteArray());
    slots_[at] = {hash, index};
    if (texts_.size() * 2 > qsizetype(slots_.size()))
        grow();
    return last_ = index;
}

int TextPool::intern(const QString& text)
{
    return intern(QByteArrayView(text.toUtf8()));
}

} // namespace vesmor
