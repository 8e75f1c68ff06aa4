#include "register/RegisterSort.h"

#include "register/RegisterRows.h"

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

// The text of every row as a number into a list of the distinct texts, so that each distinct
// text is collated once: registers repeat payees, categories and accounts many times.
struct DistinctTexts {
    QStringList texts;
    std::vector<int> ofRow;
};

DistinctTexts distinctTexts(const QList<Txn>& txns, RegisterSort key)
{
    DistinctTexts result;
    QHash<QString, int> index;
    result.ofRow.resize(size_t(txns.size()));
    for (qsizetype i = 0; i < txns.size(); ++i) {
        const QString text = sortText(txns.at(i), key);
        auto found = index.constFind(text);
        if (found == index.constEnd()) {
            found = index.insert(text, int(result.texts.size()));
            result.texts << text;
        }
        result.ofRow[size_t(i)] = found.value();
    }
    return result;
}

DistinctTexts distinctTexts(const RegisterRows& rows, RegisterSort key)
{
    using Text = RegisterRows::Text;
    DistinctTexts result;
    result.ofRow.resize(size_t(rows.size()));
    if (key == RegisterSort::category) {
        // "Split", "[Account]" or the category: a row's display text is one of three kinds.
        QHash<quint64, int> index;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            quint64 code;
            QString text;
            if (rows.splitCount(i) > 0) {
                code = 0;
            } else if (const quint32 transfer = rows.textNumber(i, Text::transferAccount); transfer != 0) {
                code = (quint64(1) << 32) | transfer;
            } else {
                code = (quint64(2) << 32) | rows.textNumber(i, Text::category);
            }
            auto found = index.constFind(code);
            if (found == index.constEnd()) {
                found = index.insert(code, int(result.texts.size()));
                result.texts << rows.txn(i).categoryDisplay();
            }
            result.ofRow[size_t(i)] = found.value();
        }
        return result;
    }
    Text column = Text::payee;
    switch (key) {
    case RegisterSort::check:
        column = Text::checkNo;
        break;
    case RegisterSort::tags:
        column = Text::tag;
        break;
    case RegisterSort::transfer:
        column = Text::transferAccount;
        break;
    case RegisterSort::memo:
        column = Text::memo;
        break;
    case RegisterSort::account:
        column = Text::accountName;
        break;
    default:
        break;
    }
    // The pool's numbers already tell the distinct texts apart; only those in use are collated.
    const TextPool& pool = rows.pool(column);
    std::vector<int> slot(size_t(pool.size()), -1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const quint32 number = rows.textNumber(i, column);
        int& distinct = slot[number];
        if (distinct < 0) {
            distinct = int(result.texts.size());
            result.texts << pool.text(number);
        }
        result.ofRow[size_t(i)] = distinct;
    }
    return result;
}

// Each row's place in the collation order of its text; rows whose texts collate as equal get
// the same rank and so stay ties.
std::vector<int> textRanks(const DistinctTexts& distinct, RegisterSort key)
{
    const QCollator collator = collatorFor(key);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(distinct.texts.size()));
    for (const QString& text : distinct.texts)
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

    std::vector<int> ranks(distinct.ofRow.size());
    for (size_t i = 0; i < distinct.ofRow.size(); ++i)
        ranks[i] = rankOfText[size_t(distinct.ofRow[i])];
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

QString dayOf(const QList<Txn>& txns, qsizetype i)
{
    return txns.at(i).date;
}
const QString& dayOf(const RegisterRows& rows, qsizetype i)
{
    return rows.text(i, RegisterRows::Text::date);
}
qint64 idOf(const QList<Txn>& txns, qsizetype i)
{
    return txns.at(i).id;
}
qint64 idOf(const RegisterRows& rows, qsizetype i)
{
    return rows.id(i);
}
qint64 amountOf(const QList<Txn>& txns, qsizetype i)
{
    return txns.at(i).amountCents;
}
qint64 amountOf(const RegisterRows& rows, qsizetype i)
{
    return rows.amountCents(i);
}

// Row indices in ascending order of the key, ties in loaded order.
template<class Rows> QList<qsizetype> ascendingOrder(const Rows& rows, RegisterSort key)
{
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    switch (key) {
    case RegisterSort::date:
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int byDay = dayOf(rows, a).compare(dayOf(rows, b));
            return byDay != 0 ? byDay < 0 : idOf(rows, a) < idOf(rows, b);
        });
        break;
    case RegisterSort::amount:
        std::stable_sort(order.begin(), order.end(),
            [&](qsizetype a, qsizetype b) { return amountOf(rows, a) < amountOf(rows, b); });
        break;
    default:
        order = byRank(textRanks(distinctTexts(rows, key), key));
        break;
    }
    return order;
}

template<class Rows> QList<qsizetype> orderOf(const Rows& rows, RegisterSort key, bool ascending)
{
    const qsizetype count = rows.size();
    bool occurrences = false;
    for (qsizetype i = 0; i < count && !occurrences; ++i)
        occurrences = idOf(rows, i) < 0;
    // The loaded order already is date then id, newest first: the common order needs no sort.
    if (key == RegisterSort::date && !occurrences) {
        QList<qsizetype> order;
        order.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            order.append(ascending ? count - 1 - i : i);
        return order;
    }
    QList<qsizetype> order = ascendingOrder(rows, key);
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

} // namespace

QList<qsizetype> registerOrder(const QList<Txn>& txns, RegisterSort key, bool ascending)
{
    return orderOf(txns, key, ascending);
}

QList<qsizetype> registerOrder(const RegisterRows& rows, RegisterSort key, bool ascending)
{
    return orderOf(rows, key, ascending);
}

QList<Txn> sortRegisterRows(const QList<Txn>& txns, RegisterSort key, bool ascending)
{
    QList<Txn> rows;
    rows.reserve(txns.size());
    for (qsizetype index : registerOrder(txns, key, ascending))
        rows.append(txns.at(index));
    return rows;
}

std::optional<qint64> futureBreakAfter(
    const RegisterRows& rows, const QList<qsizetype>& order, RegisterSort key, const QString& today)
{
    if (key != RegisterSort::date || order.size() < 2)
        return std::nullopt;
    // Day texts "yyyy-MM-dd" sort as the calendar does; a row of today is not in the future.
    const auto future
        = [&](qsizetype position) { return today < rows.text(order.at(position), RegisterRows::Text::date); };
    bool above = future(0);
    for (qsizetype position = 1; position < order.size(); ++position) {
        const bool below = future(position);
        if (below != above)
            return rows.id(order.at(position - 1));
        above = below;
    }
    return std::nullopt;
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
