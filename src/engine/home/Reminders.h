#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;

// One occurrence of a scheduled series that is neither entered nor skipped.
struct Reminder {
    QUuid id; // new for every reminder built: it names a row, not an occurrence
    QDate date;
    QString payee; // "Scheduled transaction" for a series without one
    qint64 cents = 0; // negative for a payment
    bool overdue = false; // dated before today
};

// At most this many reminders of one series are kept in one list.
inline constexpr int remindersPerSeries = 80;

// The outstanding occurrences of every series dated from `from` (no lower bound when nothing)
// to `to`, both included, earliest first; on the same day by series id. Occurrences before
// `from` take no share of a series' allowance, so a long-neglected daily series still shows
// the days asked for; when a series has more than its allowance in the range, the ones nearest
// to today are kept. Empty without a file.
QList<Reminder> reminders(const AppStore& store, const std::optional<QDate>& from, const QDate& to);

} // namespace vesmor
