#include "import/BankStatement.h"

#include <QHashFunctions>

#include <cstdio>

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

namespace {

// The calendar's own formatting goes through the locale for every date, which a download of a
// few hundred thousand lines notices; the four-digit years the readers make need none of it.
QString isoText(const QDate& day)
{
    if (day.year() < 1 || day.year() > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return QString::fromLatin1(text, 10);
}

} // namespace

QString DayTexts::text(const QDate& day)
{
    if (day != last_) {
        last_ = day;
        lastText_ = isoText(day);
    }
    return lastText_;
}

} // namespace vesmor
