#include "core/TextPool.h"

#include "core/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace vesmor {

namespace {

// The bytes of a text are read eight at a time, and the few left over one by one: a call to the
// library's memcpy or memcmp for a text of a dozen bytes costs more than the work itself, and a
// report interns seven texts for each of a million lines.
std::uint64_t word(const char* at)
{
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

// The last `left` (fewer than eight) bytes at `at`, zero above them.
std::uint64_t tailWord(const char* at, size_t left)
{
    std::uint64_t value = 0;
    for (size_t i = 0; i < left; ++i)
        value |= std::uint64_t(std::uint8_t(at[i])) << (8 * i);
    return value;
}

// A hash of a short text: Qt's general hash, which is built to withstand chosen inputs, took a
// good part of a report's time. The texts of one book are no attacker's.
size_t textHash(QByteArrayView bytes)
{
    const char* at = bytes.data();
    size_t left = size_t(bytes.size());
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ left;
    for (; left >= 8; at += 8, left -= 8) {
        hash = (hash ^ word(at)) * 0xbf58476d1ce4e5b9ULL;
        hash ^= hash >> 31;
    }
    hash = (hash ^ tailWord(at, left)) * 0x94d049bb133111ebULL;
    return size_t(hash ^ (hash >> 29));
}

bool sameBytes(const QByteArray& kept, QByteArrayView text)
{
    if (kept.size() != text.size())
        return false;
    const char* a = kept.constData();
    const char* b = text.data();
    size_t left = size_t(text.size());
    for (; left >= 8; a += 8, b += 8, left -= 8) {
        if (word(a) != word(b))
            return false;
    }
    return tailWord(a, left) == tailWord(b, left);
}

} // namespace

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
    if (sameBytes(bytes_[size_t(last_)], utf8))
        return last_;
    const size_t hash = textHash(utf8);
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].index >= 0) {
        if (slots_[at].hash == hash && sameBytes(bytes_[size_t(slots_[at].index)], utf8))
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
