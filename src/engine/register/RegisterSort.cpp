#include "register/RegisterSort.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vesmor {

namespace {

QString sortText(const Txn& row, RegisterSort key)
{
    switch (key) {
    case RegisterSort::check:
        return row.checkNo;
    case RegisterSort::payee:
        return row.payee;
    case RegisterSort::category:
        return row.categoryDisplay();
    case RegisterSort::tags:
        return row.tag;
    case RegisterSort::transfer:
        return row.transferAccount;
    case RegisterSort::memo:
        return row.memo;
    case RegisterSort::account:
        return row.accountName;
    case RegisterSort::date:
    case RegisterSort::amount:
        break;
    }
    return QString();
}

QCollator collatorFor(RegisterSort key)
{
    // The C locale collates by code point, which neither folds case nor reads numbers; a session
    // without a language setting gets the common rules of English instead.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator {locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Check numbers sort the way file names do in a file manager: 9, 10, 100.
    collator.setNumericMode(key == RegisterSort::check);
    return collator;
}

// Each row's place in the collation order of its text; rows whose texts collate as equal get
// the same rank and so stay ties. The collation key of each distinct text is made once, since
// registers repeat payees, categories and accounts many times.
std::vector<int> textRanks(const QList<Txn>& txns, RegisterSort key)
{
    QHash<QString, int> distinctIndex;
    QStringList distinct;
    std::vector<int> textOfRow(size_t(txns.size()));
    for (qsizetype i = 0; i < txns.size(); ++i) {
        const QString text = sortText(txns.at(i), key);
        auto found = distinctIndex.constFind(text);
        if (found == distinctIndex.constEnd()) {
            found = distinctIndex.insert(text, int(distinct.size()));
            distinct << text;
        }
        textOfRow[size_t(i)] = found.value();
    }

    const QCollator collator = collatorFor(key);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(distinct.size()));
    for (const QString& text : distinct)
        keys.push_back(collator.sortKey(text));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });

    std::vector<int> rankOfText(keys.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i - 1])].compare(keys[size_t(order[i])]) != 0)
            ++rank;
        rankOfText[size_t(order[i])] = rank;
    }

    std::vector<int> ranks(textOfRow.size());
    for (size_t i = 0; i < textOfRow.size(); ++i)
        ranks[i] = rankOfText[size_t(textOfRow[i])];
    return ranks;
}

// Row indices ordered by rank, equal ranks in loaded order: a counting sort, since ranks are
// small numbers.
QList<qsizetype> byRank(const std::vector<int>& ranks)
{
    std::vector<qsizetype> start(ranks.size() + 1, 0);
    for (int rank : ranks)
        ++start[size_t(rank) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    QList<qsizetype> order(qsizetype(ranks.size()));
    for (size_t row = 0; row < ranks.size(); ++row)
        order[start[size_t(ranks[row])]++] = qsizetype(row);
    return order;
}

// Row indices in ascending order of the key, ties in loaded order.
QList<qsizetype> ascendingOrder(const QList<Txn>& txns, RegisterSort key)
{
    QList<qsizetype> order(txns.size());
    std::iota(order.begin(), order.end(), 0);
    switch (key) {
    case RegisterSort::date:
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const Txn& x = txns.at(a);
            const Txn& y = txns.at(b);
            const int byDay = x.date.compare(y.date);
            return byDay != 0 ? byDay < 0 : x.id < y.id;
        });
        break;
    case RegisterSort::amount:
        std::stable_sort(order.begin(), order.end(),
            [&](qsizetype a, qsizetype b) { return txns.at(a).amountCents < txns.at(b).amountCents; });
        break;
    default:
        order = byRank(textRanks(txns, key));
        break;
    }
    return order;
}

} // namespace

QList<qsizetype> registerOrder(const QList<Txn>& txns, RegisterSort key, bool ascending)
{
    // The loaded order already is date then id, newest first: the common order needs no sort.
    if (key == RegisterSort::date
        && std::none_of(txns.cbegin(), txns.cend(), [](const Txn& row) { return row.id < 0; })) {
        QList<qsizetype> rows;
        rows.reserve(txns.size());
        for (qsizetype i = 0; i < txns.size(); ++i)
            rows.append(ascending ? txns.size() - 1 - i : i);
        return rows;
    }
    QList<qsizetype> order = ascendingOrder(txns, key);
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

QList<Txn> sortRegisterRows(const QList<Txn>& txns, RegisterSort key, bool ascending)
{
    QList<Txn> rows;
    rows.reserve(txns.size());
    for (qsizetype index : registerOrder(txns, key, ascending))
        rows.append(txns.at(index));
    return rows;
}

QSet<qint64> storedIDs(const QSet<qint64>& selection)
{
    QSet<qint64> stored;
    for (qint64 id : selection) {
        if (id >= 1)
            stored.insert(id);
    }
    return stored;
}

} // namespace vesmor
