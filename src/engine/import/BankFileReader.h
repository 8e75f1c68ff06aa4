#pragma once

#include "import/BankFileText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>

namespace vesmor {

class WorkProgress;

// A downloaded bank file read from disk as UTF-8 text (see BankFileText). Its bytes are read in
// pieces, once to settle their reading and once more to hand their text on, so that a large
// download is not held whole beside what a reader builds from it.
class BankFileReader {
public:
    // Opens the file and settles its reading. Throws UserError ("Could not read “name”. …")
    // when it is not an ordinary file (a folder, a pipe, a device), cannot be read or is too
    // large to be a bank statement. `progress`, when given, follows every reading of the file
    // through it, each from the start of the file to its end, and stops it when asked
    // (WorkStopped).
    explicit BankFileReader(const QString& path, WorkProgress* progress = nullptr);

    // The start of the text: at least its first 16,000 bytes, or all of it.
    QByteArray head();

    // Hands the whole text to `take` in file order. The pieces may cut a character in two, so
    // they suit readers that cut the text at ASCII marks only.
    void readText(const std::function<void(QByteArrayView)>& take);

    // The whole text at once.
    QByteArray text();

    // False when the text cannot hold `mark`, ASCII in any letter case: looked for in the bytes
    // piece by piece, where ASCII reads as in the text in every encoding but UTF-16, so that a
    // large file of something else is refused without decoding all of it at once.
    bool mayHold(QByteArrayView mark);

private:
    // `take` returns false to stop reading.
    void readBytes(const std::function<bool(const QByteArray&)>& take, qint64 limit = -1);
    [[noreturn]] void fail(const QString& reason) const;

    QString name_;
    QFile file_;
    WorkProgress* progress_;
    BankFileText::Encoding encoding_ = BankFileText::Encoding::utf8;
    QByteArray decoded_; // the whole text, for readings that cannot decode piece by piece
};

} // namespace vesmor
