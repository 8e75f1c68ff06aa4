/*
 * Validates UTF-8 as a small state machine: a lead byte sets how many continuation bytes must
 * follow and which range the next one may have, and the members carry that state from one call of
 * feed to the next.
 */
#include "import/Utf8Check.h"

#include <cstring>

namespace vesmor {

void Utf8Check::feed(const uchar* p, qsizetype size)
{
    const uchar* const end = p + size;
    while (p < end && !invalid_) {
        if (pending_ == 0) {
            // Runs of ASCII, the bulk of every text, eight bytes at a time.
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ull)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            start(*p++);
        } else {
            const uchar c = *p++;
            if (c < low_ || c > high_)
                invalid_ = true;
            // Only the byte right after the lead can have a narrowed range; the rest of the
            // character takes 80 to BF.
            low_ = 0x80;
            high_ = 0xBF;
            --pending_;
        }
    }
}

bool Utf8Check::isValid(const char* data, qsizetype size)
{
    Utf8Check check;
    check.feed(reinterpret_cast<const uchar*>(data), size);
    return check.valid();
}

void Utf8Check::start(uchar c)
{
    low_ = 0x80;
    high_ = 0xBF;
    if (c < 0x80)
        pending_ = 0;
    else if (c >= 0xC2 && c <= 0xDF)
        pending_ = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
        pending_ = 2;
        // E0 80 80 would be an overlong form, so the second byte begins at A0; ED A0 80 would be
        // the surrogate U+D800, so after ED it ends at 9F.
        if (c == 0xE0)
            low_ = 0xA0;
        else if (c == 0xED)
            high_ = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        pending_ = 3;
        if (c == 0xF0)
            low_ = 0x90;
        else if (c == 0xF4)
            high_ = 0x8F;
    } else
        invalid_ = true;
}

} // namespace vesmor
