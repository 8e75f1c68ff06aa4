#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vesmor {

// The latest date, the highest id and the number of rows of every non-empty value of one column of
// transactions (the payee or the category): what
//   SELECT column FROM transactions WHERE column <> ''
//   GROUP BY column ORDER BY MAX(date) DESC, MAX(id) DESC LIMIT n
// ranks by, kept from the rows as they are added and removed so that the list need not be read
// from the whole table again.
//
// Values are told apart by their stored bytes, as GROUP BY tells texts apart, and dates compare
// by their bytes, as texts compare under the BINARY collation. Only text can be ranked so: a row
// whose value or date is not text refuses the ranks, and so does a column of more different
// values than the ranks are allowed to hold.
class GroupRanks {
public:
    explicit GroupRanks(qsizetype budget)
        : budget_(budget)
    {
    }

    // A row of the table. Returns the value's name slot when the value is new, for the caller to
    // fill with the value as text; nullptr otherwise. `value` may be empty: such rows are not ranked.
    QString* add(qint64 id, QByteArrayView date, QByteArrayView value);
    // Like add(), for the rows of stale values only (see stale()).
    QString* addIfStale(qint64 id, QByteArrayView date, QByteArrayView value);
    // A row has gone or changed. A value left with no row goes. When the row held its value's
    // latest date or highest id, the value is stale: its rank is only known from its rows again.
    void remove(qint64 id, QByteArrayView date, QByteArrayView value);
    // A row kept its id and value and moved from one date to another.
    void move(qint64 id, QByteArrayView from, QByteArrayView to, QByteArrayView value);

    // A stale value's latest date and highest id, as read from its rows; it is stale no more.
    // False when the value is not stale.
    bool setLatest(QByteArrayView value, QByteArrayView date, qint64 id);
    // Forgets the ranks of the stale values, ready for addIfStale() of all their rows.
    void restartStale();
    const QSet<QByteArray>& stale() const { return stale_; }
    void clearStale() { stale_.clear(); }

    // The row could not be ranked (see the class); the ranks no longer tell anything, and what
    // they held goes at once, where they are being read: a quarter of a million values kept
    // until the next fresh start would be freed on the window's thread whenever the caches are
    // cleared (at every quit, for a start), a second at a time.
    void refuse();
    bool refused() const { return refused_; }
    // How many values the ranks hold.
    qsizetype size() const { return ranks_.size(); }

    // The first `limit` values, latest first.
    QStringList top(int limit) const;

private:
    struct Rank {
        QString name;
        QByteArray maxDate;
        qint64 maxId = 0;
        // How many rows hold the value, so that the last one's going is known without a reading.
        qsizetype rows = 0;
    };
    QString* raise(qint64 id, QByteArrayView date, QByteArrayView value);

    QHash<QByteArray, Rank> ranks_;
    QSet<QByteArray> stale_;
    qsizetype budget_;
    bool refused_ = false;
};

} // namespace vesmor
