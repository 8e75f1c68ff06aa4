#pragma once

#include "core/UserError.h"
#include "import/BankStatement.h"

#include <QByteArrayView>
#include <QList>

// Reads the statements of an OFX or QFX download, SGML (1.x, value elements left unclosed)
// and XML (2.x) alike: the text from the "<OFX>" mark on is cut at every "<", and the few tags
// that carry statements and their transactions are acted on in file order.
namespace vesmor::OFXParser {

// The text holds no OFX block.
class ParseError : public UserError {
public:
    ParseError();
};

// The statements of a UTF-8 text (BankFileText::decode), in file order, including those
// without transactions. A transaction whose date or amount cannot be read is left out and
// counted in its statement's `unreadable`. Throws ParseError when the text has no "<OFX>".
QList<ImportedStatement> parse(QByteArrayView text);

} // namespace vesmor::OFXParser
