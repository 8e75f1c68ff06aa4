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

namespace {

// The calendar's own formatting goes through the locale for every date, which a download of a
// few hundred thousand lines notices; the four-digit years the readers make need none of it.
QString isoText(const QDate& day)
{
    if (day.year() < 1 || day.year() > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = u'-';
    put(5, day.month(), 2);
    text[7] = u'-';
    put(8, day.day(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

QString DayTexts::text(const QDate& day)
{
    const auto found = texts_.constFind(day.toJulianDay());
    if (found != texts_.cend())
        return *found;
    const QString text = isoText(day);
    texts_.insert(day.toJulianDay(), text);
    return text;
}

} // namespace vesmor
