#pragma once

#include <QtGlobal>

namespace vesmor {

// Checks bytes for UTF-8 piece by piece: a character may be cut between two pieces. Overlong
// forms, surrogates and code points above U+10FFFF are invalid, as every strict decoder has them.
class Utf8Check {
public:
    void feed(const uchar* p, qsizetype size);
    bool valid() const { return !invalid_ && pending_ == 0; }
    bool invalid() const { return invalid_; }

    // True when all of the bytes are valid UTF-8.
    static bool isValid(const char* data, qsizetype size);

private:
    void start(uchar c);

    int pending_ = 0;
    uchar low_ = 0x80;
    uchar high_ = 0xBF;
    bool invalid_ = false;
};

} // namespace vesmor
