#pragma once

#include "core/GroupRanks.h"
#include "core/Models.h"
#include "database/TriggerLog.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct sqlite3_context;
struct sqlite3_value;

namespace vesmor {

class Database;
struct WholeBookReading;

// What reload remembers between calls on one connection, so that a reload after a small change
// reads only what the change touched instead of every transaction of the book.
//
// Temporary triggers on the store's own connection log every change of the transactions table:
// the amounts, payees and categories of the rows that come, go or change. Anything the triggers
// cannot see starts everything over: a new connection (clear()), another connection writing the
// file (PRAGMA data_version, or invalidateReloadCaches() of the store), a change of the schema,
// or a new day for the balances. Every list is the one the plain statements would give; where
// the quick way meets anything it cannot promise that for, the plain statement runs instead, so
// that even failures read the same.
class StoreCaches {
public:
    // Forgets everything remembered; the next reload reads the whole book again.
    void clear();

    // Starts a reload on `db` for the day `today`: checks that what is remembered still holds and
    // sets up the change log on a connection that lacks it. Never throws.
    void begin(Database& db, const QString& today);

    // The accounts with their balances as of today and their transaction counts, in name order.
    // A balance beyond the 64-bit range is held at the nearest bound; see tooLarge().
    QList<Account> accounts(Database& db, const QString& today);
    // The names of the accounts whose balances the last accounts() could not keep.
    const QStringList& tooLarge() const { return tooLarge_; }
    // The four categories used last (transactions only, not split lines).
    QStringList recentCategories(Database& db);
    // Up to 2000 payees, the most recently used first.
    QStringList payeeNames(Database& db);

    // What a reload reads of every transaction, read in one statement on any connection, for the
    // day `today`. Nothing when it cannot be read. Meant for a connection that has just committed
    // a change of many rows beside the window, so that the window's thread need not read them all.
    static std::shared_ptr<const WholeBookReading> readWhole(Database& db, const QString& today);
    // Takes `reading` over in place of reading the whole book on `db` at the next reload. That is
    // sound only while `reading` is the latest state of the file and `db` has changed nothing
    // since before it was read: so the caller gives what db.changeMark().ownChanges was before the
    // reading's connection began its change (-1 when unknown), and the reading must be of today.
    // False, with everything forgotten, when that cannot be promised.
    bool takeOver(Database& db, const WholeBookReading& reading, qint64 ownChangesBefore, const QString& today);

    // One account's transactions as reload needs them.
    struct Figures {
        qint64 sum = 0; // of the amounts dated on or before today
        qint64 absSum = 0; // of their magnitudes: bounds every partial sum SQLite could form
        qint64 count = 0; // of all rows, whatever their date
        bool exact = true; // false once an amount is not an integer or a sum could overflow
    };

private:
    // The parts of a book read from the whole table in one pass.
    struct Reading;
    // A ranked list: its column, its log and what is known of it.
    struct Ranked {
        const char* column;
        const char* log;
        int limit;
        std::optional<GroupRanks> ranks;
        std::optional<QStringList> names; // ranks.top(limit) while the log is empty
    };

    static void add(Figures& figures, bool counted, qint64 amount, bool integer, int sign);
    static void foldRow(sqlite3_context* context, int count, sqlite3_value** values);
    static void foldStaleRow(sqlite3_context* context, int count, sqlite3_value** values);
    static void foldWholeTable(Database& db, const QString& today, Reading& reading);

    QList<Account> plainAccounts(Database& db, const QString& today);
    void readAll(Database& db, const QString& today, bool withFigures);
    void applyDeltas(Database& db, const QString& today);
    QStringList ranked(Database& db, Ranked& list);
    void applyLog(Database& db, Ranked& list);
    void readStale(Database& db, Ranked& list);

    bool logging_ = false; // the change log is in place on the connection
    QStringList tooLarge_;
    std::optional<DataCounters> counters_;
    QString today_;
    std::optional<QHash<qint64, Figures>> figures_;
    Ranked categories_ {"category", "vesmor_reload_categories", 4, {}, {}};
    Ranked payees_ {"payee", "vesmor_reload_payees", 2000, {}, {}};
};

// Every transaction of a book as StoreCaches reads them (StoreCaches::readWhole).
struct WholeBookReading {
    QString today;
    QHash<qint64, StoreCaches::Figures> figures;
    GroupRanks payees;
    GroupRanks categories;
};

} // namespace vesmor
