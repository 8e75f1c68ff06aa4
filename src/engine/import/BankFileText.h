#pragma once

#include "import/Utf8Check.h"

#include <QByteArray>
#include <QByteArrayView>

// From the bytes of a downloaded bank file to its text. The text is kept as UTF-8: the readers
// look only at ASCII marks (tags, separators, quotes, line ends) and decode the few values they
// keep, so a large download is neither copied nor doubled in memory when it is UTF-8 already.
namespace vesmor::BankFileText {

// The readings of a file's bytes, in the order they are tried: UTF-16 when the bytes begin
// with its byte-order mark, UTF-8, Windows-1252, and last UTF-8 with every invalid sequence
// replaced by U+FFFD.
enum class Encoding { utf16, utf8, windows1252, repairedUtf8 };

// Settles the reading of a file from all of its bytes, given piece by piece in file order.
class EncodingProbe {
public:
    void feed(QByteArrayView bytes);
    Encoding encoding() const;

private:
    QByteArray start_; // the first two bytes, where a byte-order mark would be
    Utf8Check utf8_;
    bool undefinedIn1252_ = false;
};

// True when every byte reads on its own in that encoding, so that the pieces of a file decode
// one by one to the pieces of its text.
bool decodesByPieces(Encoding encoding);

// The bytes as UTF-8 text in that reading, a NUL read as a space. A leading byte-order mark is
// left to the readers.
QByteArray decode(const QByteArray& bytes, Encoding encoding);

// The file's text as UTF-8 in the first reading that fits; never fails.
QByteArray decode(const QByteArray& bytes);

} // namespace vesmor::BankFileText
