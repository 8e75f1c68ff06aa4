#include "import/BankStatement.h"

#include <QHashFunctions>

namespace vesmor {

size_t qHash(const ImportedTxn& txn, size_t seed) noexcept
{
    return qHashMulti(seed, txn.id, txn.fitID, txn.date, txn.cents, txn.payee, txn.memo, txn.checkNo);
}

QString ImportedStatement::key() const
{
    if (acctID.isEmpty())
        return QString();
    return bankID + u'|' + acctID;
}

QString ImportedStatement::label() const
{
    if (acctID.isEmpty())
        return QStringLiteral("Account");
    // Counted in characters, so that a letter outside the basic plane is never cut in half.
    const QList<uint> points = acctID.toUcs4();
    const qsizetype take = qMin<qsizetype>(4, points.size());
    return QStringLiteral("Account ending ")
        + QString::fromUcs4(
            reinterpret_cast<const char32_t*>(points.constData() + points.size() - take), take);
}

QString DayTexts::text(const QDate& day)
{
    if (day != last_) {
        last_ = day;
        lastText_ = day.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return lastText_;
}

} // namespace vesmor
