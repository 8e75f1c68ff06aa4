#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vesmor {

class AppStore;
class Database;

// The payees of a words-by-payee map listed by each of their words, so that the search for the
// closest payee looks only at the payees that share a word with a text: a review of a statement
// of thousands of new names against a book of thousands would otherwise compare every pair.
struct PayeeWordIndex {
    QStringList payees; // in the map's order; a payee is known below by its place here
    QList<qint32> wordCounts; // the number of words of each payee
    QList<bool> longWord; // whether a payee has a word of more than three characters
    QHash<QString, QList<qint32>> placesByWord; // each list in increasing order
};

// What the recorded transactions teach about payees, built once per bank file under review.
struct ImportSuggestions {
    QHash<QString, QString> categoryByPayee; // payee lower-cased -> its most used category
    QHash<QString, QString> nameByPayee; // payee lower-cased -> the payee as recorded
    QHash<QString, QString> nameByKey; // payee key -> the most used payee with that key
    QHash<QString, QString> categoryByKey; // payee key -> the most used category with that key
    // payee as recorded -> its significant words. Kept in order of the payee so that the search
    // for the closest payee visits the candidates in the same order every time.
    QMap<QString, QSet<QString>> wordsByPayee;
    // wordsByPayee indexed (indexPayeeWords), made once the map is complete; a search with
    // suggestions made otherwise indexes their words for itself.
    PayeeWordIndex wordIndex;
};

// The maps built from every payee of unsplit transactions that are not transfers, most used
// pairings first. Empty with no file open (no `db`) or when the transactions cannot be read.
ImportSuggestions importSuggestions(Database* db);
ImportSuggestions importSuggestions(AppStore& store);

} // namespace vesmor
