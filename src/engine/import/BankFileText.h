#pragma once

#include <QByteArray>

// From the bytes of a downloaded bank file to its text. The text is kept as UTF-8: the readers
// look only at ASCII marks (tags, separators, quotes, line ends) and decode the few values they
// keep, so a large download is neither copied nor doubled in memory when it is UTF-8 already.
namespace vesmor::BankFileText {

// The file's text as UTF-8; never fails. The first reading that fits wins: UTF-16 when the
// bytes begin with its byte-order mark, UTF-8, Windows-1252, and last UTF-8 with every
// invalid sequence replaced by U+FFFD. A leading byte-order mark is left to the readers.
QByteArray decode(const QByteArray& bytes);

} // namespace vesmor::BankFileText
