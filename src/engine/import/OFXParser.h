#pragma once

#include "core/UserError.h"
#include "import/BankStatement.h"

#include <QByteArrayView>
#include <QList>

#include <memory>

namespace vesmor {
class BankFileReader;
}

// Reads the statements of an OFX or QFX download, SGML (1.x, value elements left unclosed)
// and XML (2.x) alike: the text from the "<OFX>" mark on is cut at every "<", and the few tags
// that carry statements and their transactions are acted on in file order.
namespace vesmor::OFXParser {

// The text holds no OFX block.
class ParseError : public UserError {
public:
    ParseError();
};

// The bank's own STATUS reports an error: its sign-on failed, or it sent no transaction line.
// The text carries the bank's code and message.
class BankError : public UserError {
public:
    BankError(const QString& code, const QString& message);
};

// The statements of a UTF-8 text (BankFileText::decode), in file order, including those
// without transactions. A transaction whose date or amount cannot be read is left out and
// counted in its statement's `unreadable`. A text that ends early keeps its complete
// transactions, and its last statement is marked `cut`. Throws ParseError when the text has no
// "<OFX>", BankError when the bank reported an error in place of the statements.
QList<ImportedStatement> parse(QByteArrayView text);

// The same reading of a file, piece by piece as it is read from disk.
QList<ImportedStatement> read(BankFileReader& file);

// The same reading of a text given in pieces, which may cut it anywhere.
class StatementReader {
public:
    // `sizes`, when known, are the transactions of each statement in file order, so that each
    // list is made once at its full size.
    explicit StatementReader(QList<qsizetype> sizes = {});
    ~StatementReader();
    StatementReader(const StatementReader&) = delete;
    StatementReader& operator=(const StatementReader&) = delete;

    void add(QByteArrayView text);
    // The statements of all the text added; throws as parse() does.
    QList<ImportedStatement> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vesmor::OFXParser
