#include "import/BankFileText.h"

#include <QString>
#include <QStringDecoder>

#include <cstring>

namespace vesmor::BankFileText {

namespace {

// Windows-1252 differs from ISO Latin 1 only in 0x80 to 0x9F; 0 marks the five bytes that
// code page leaves undefined.
constexpr char16_t cp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

bool isUndefinedIn1252(uchar c)
{
    return c >= 0x80 && c <= 0x9F && cp1252High[c - 0x80] == 0;
}

bool hasUndefinedIn1252(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII, the bulk of every text, eight bytes at a time.
        quint64 word;
        if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0)) {
            p += 8;
            continue;
        }
        if (isUndefinedIn1252(static_cast<uchar>(*p++)))
            return true;
    }
    return false;
}

// Only called for bytes the probe found free of the undefined ones.
QByteArray fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto c = static_cast<uchar>(byte);
        *out++ = QChar(c >= 0x80 && c <= 0x9F ? cp1252High[c - 0x80] : char16_t(c));
    }
    return text.toUtf8();
}

bool hasUtf16Mark(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark; no UTF-8 or Windows-1252
// text begins with those two bytes, so the mark settles the reading.
QByteArray fromUtf16(const QByteArray& bytes)
{
    const bool little = bytes.startsWith("\xFF\xFE");
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    // The mark is kept, as it is for UTF-8 text, for the readers to step over.
    text.prepend(QChar(0xFEFF));
    return text.toUtf8();
}

} // namespace

void EncodingProbe::feed(QByteArrayView bytes)
{
    if (start_.size() < 2)
        start_ += bytes.first(qMin<qsizetype>(2 - start_.size(), bytes.size()));
    utf8_.feed(reinterpret_cast<const uchar*>(bytes.data()), bytes.size());
    // Looked for from the start: a piece read before the text turned out not to be UTF-8 may
    // hold them as parts of its characters.
    if (!undefinedIn1252_)
        undefinedIn1252_ = hasUndefinedIn1252(bytes);
}

Encoding EncodingProbe::encoding() const
{
    if (hasUtf16Mark(start_))
        return Encoding::utf16;
    if (utf8_.valid())
        return Encoding::utf8;
    return undefinedIn1252_ ? Encoding::repairedUtf8 : Encoding::windows1252;
}

bool decodesByPieces(Encoding encoding)
{
    return encoding == Encoding::utf8 || encoding == Encoding::windows1252;
}

namespace {

// A NUL inside a text reads as a space: kept, it would end the text wherever it is stored or
// shown as C text, and what follows it would be lost without a word.
QByteArray withoutNul(QByteArray text)
{
    if (text.contains('\0'))
        text.replace('\0', ' ');
    return text;
}

QByteArray decodedText(const QByteArray& bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf16:
        return fromUtf16(bytes);
    case Encoding::utf8:
        return bytes;
    case Encoding::windows1252:
        return fromWindows1252(bytes);
    case Encoding::repairedUtf8:
        break;
    }
    return QString::fromUtf8(bytes).toUtf8();
}

} // namespace

QByteArray decode(const QByteArray& bytes, Encoding encoding)
{
    return withoutNul(decodedText(bytes, encoding));
}

QByteArray decode(const QByteArray& bytes)
{
    EncodingProbe probe;
    probe.feed(bytes);
    return decode(bytes, probe.encoding());
}

} // namespace vesmor::BankFileText
