#include "import/BankFileText.h"

#include "import/Utf8Check.h"

#include <QString>
#include <QStringDecoder>

#include <optional>

namespace vesmor::BankFileText {

namespace {

// Windows-1252 differs from ISO Latin 1 only in 0x80 to 0x9F; 0 marks the five bytes that
// code page leaves undefined.
constexpr char16_t cp1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

std::optional<QByteArray> fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto c = static_cast<uchar>(byte);
        char16_t u = c;
        if (c >= 0x80 && c <= 0x9F) {
            u = cp1252High[c - 0x80];
            if (u == 0)
                return std::nullopt;
        }
        *out++ = QChar(u);
    }
    return text.toUtf8();
}

// Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark; no UTF-8 or Windows-1252
// text begins with those two bytes, so the mark settles the reading.
std::optional<QByteArray> fromUtf16(const QByteArray& bytes)
{
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    // The mark is kept, as it is for UTF-8 text, for the readers to step over.
    text.prepend(QChar(0xFEFF));
    return text.toUtf8();
}

} // namespace

QByteArray decode(const QByteArray& bytes)
{
    if (auto text = fromUtf16(bytes))
        return *text;
    if (Utf8Check::isValid(bytes.constData(), bytes.size()))
        return bytes;
    if (auto text = fromWindows1252(bytes))
        return *text;
    return QString::fromUtf8(bytes).toUtf8();
}

} // namespace vesmor::BankFileText
