#include "import/BankFileText.h"

#include <gtest/gtest.h>

using namespace vesmor;

TEST(BankFileText, TheFirstReadingThatFitsWins)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"plain ascii", "plain ascii"},
        {"caf\xc3\xa9 \xe2\x82\xac", QString::fromUtf8("café €")},
        {"\xef\xbb\xbf"
         "bom kept",
            QString::fromUtf8("\xef\xbb\xbf"
                              "bom kept")},
        // Not UTF-8, so Windows-1252: é, the euro sign, curly quotes.
        {"caf\xe9 \x80 \x93x\x94", QString::fromUtf8("café € “x”")},
        // 0x81 is undefined in Windows-1252: UTF-8 with the bad bytes replaced.
        {"caf\xc3\xa9 \x81", QString::fromUtf8("café \xef\xbf\xbd")},
        {QByteArray("\xff\xfeO\0F\0X\0", 8), QString::fromUtf8("\xef\xbb\xbfOFX")},
        {QByteArray("\xfe\xff\0O\0F\0X", 8), QString::fromUtf8("\xef\xbb\xbfOFX")},
        // A NUL reads as a space: kept, it would cut the text wherever it is stored.
        {QByteArray("Cof\0fee", 7), "Cof fee"},
        {QByteArray("\xff\xfe" "C\0\0\0f\0", 8), QString::fromUtf8("\xef\xbb\xbf" "C f")},
        {QByteArray("caf\xe9\0x", 6), QString::fromUtf8("café x")},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QString::fromUtf8(BankFileText::decode(c.bytes)), c.text) << c.bytes.toHex().toStdString();
        // A file is probed as it is read, a byte-order mark or a character cut between pieces.
        BankFileText::EncodingProbe probe;
        for (const char byte : c.bytes)
            probe.feed(QByteArrayView(&byte, 1));
        EXPECT_EQ(QString::fromUtf8(BankFileText::decode(c.bytes, probe.encoding())), c.text)
            << "byte by byte: " << c.bytes.toHex().toStdString();
    }
}

TEST(BankFileText, Utf8TextIsNotCopied)
{
    const QByteArray bytes("<OFX>\xc3\xa9</OFX>");
    EXPECT_EQ(BankFileText::decode(bytes).constData(), bytes.constData());
}
