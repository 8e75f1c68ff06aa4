#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

namespace vesmor {

class AppStore;
class Database;

// What the recorded transactions teach about payees, built once per bank file under review.
struct ImportSuggestions {
    QHash<QString, QString> categoryByPayee; // payee lower-cased -> its most used category
    QHash<QString, QString> nameByPayee; // payee lower-cased -> the payee as recorded
    QHash<QString, QString> nameByKey; // payee key -> the most used payee with that key
    QHash<QString, QString> categoryByKey; // payee key -> the most used category with that key
    // payee as recorded -> its significant words. Kept in order of the payee so that the search
    // for the closest payee visits the candidates in the same order every time.
    QMap<QString, QSet<QString>> wordsByPayee;
};

// The maps built from every payee of unsplit transactions that are not transfers, most used
// pairings first. Empty with no file open (no `db`) or when the transactions cannot be read.
ImportSuggestions importSuggestions(Database* db);
ImportSuggestions importSuggestions(AppStore& store);

} // namespace vesmor
