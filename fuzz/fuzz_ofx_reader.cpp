// The OFX/QFX reader: statements, transactions, character references, bank errors and cut
// downloads of any bytes, decoded as a downloaded file is. The text is read once whole and once
// in pieces of a size the input chooses; both readings must agree, since the file is read from
// disk piece by piece.
#include "FuzzSupport.h"

#include "core/Money.h"
#include "import/BankFileText.h"
#include "import/OFXParser.h"

#include <QDate>

#include <functional>

using namespace vesmor;

namespace {

// Everything a reading gives but the ids of its transactions, which are new on every read.
QString described(const QList<ImportedStatement>& statements)
{
    QString text;
    for (const ImportedStatement& statement : statements) {
        text += statement.key() + u'|' + statement.acctType + (statement.isCreditCard ? u'c' : u'b')
            + (statement.cut ? u'x' : u'-') + QString::number(statement.unreadable) + u'\n';
        for (const ImportedTxn& txn : statement.txns) {
            // Every line kept has a real day and an amount the program can hold.
            if (!QDate::fromString(txn.date, QStringLiteral("yyyy-MM-dd")).isValid()
                || !Money::withinAmountBound(txn.cents))
                __builtin_trap();
            text += txn.fitID + u'|' + txn.date + u'|' + QString::number(txn.cents) + u'|' + txn.payee + u'|'
                + txn.memo + u'|' + txn.checkNo + u'\n';
        }
    }
    return text;
}

QString reading(const std::function<QList<ImportedStatement>()>& read)
{
    try {
        return described(read());
    } catch (const UserError& error) {
        return QStringLiteral("refused: ") + error.message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::input(data, size);
    const QByteArray text = BankFileText::decode(bytes);
    const QString whole = reading([&] { return OFXParser::parse(text); });
    const qsizetype piece = size > 0 ? 1 + data[0] % 61 : 1;
    const QString pieces = reading([&] {
        OFXParser::StatementReader reader;
        for (qsizetype at = 0; at < text.size(); at += piece)
            reader.add(QByteArrayView(text).sliced(at, qMin(piece, text.size() - at)));
        return reader.finish();
    });
    if (whole != pieces)
        __builtin_trap();
    return 0;
}
