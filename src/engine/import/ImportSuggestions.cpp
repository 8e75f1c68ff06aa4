/*
 * Turns recorded transactions into lookup tables that give a payee's usual name and category. One
 * grouped query delivers the payee and category pairs, most frequent first, and a single pass
 * keeps the first entry met for each lower-cased name and each payee key, so the row order alone
 * decides which one wins.
 */
#include "import/ImportSuggestions.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "import/PayeeRules.h"
#include "store/AppStore.h"

namespace vesmor {

ImportSuggestions importSuggestions(AppStore& store)
{
    return importSuggestions(store.db());
}

ImportSuggestions importSuggestions(Database* db)
{
    ImportSuggestions suggestions;
    if (!db)
        return suggestions;
    struct Pairing {
        QString payee;
        QString category;
    };
    QList<Pairing> pairings;
    try {
        // Pairings used equally often are taken most recent first, then by name, so that the
        // same books always teach the same thing.
        pairings = db->query<Pairing>(
            "SELECT payee, category, COUNT(*) FROM transactions\n"
            "WHERE payee <> '' AND split_count = 0 AND transfer_account = ''\n"
            "GROUP BY payee, category ORDER BY COUNT(*) DESC, MAX(date) DESC, payee, category",
            {}, [](const Database::Row& row) {
                return Pairing {row.text(0), row.text(1)};
            });
    } catch (const UserError&) {
        return suggestions;
    }
    for (const Pairing& pairing : pairings) {
        const QString lower = pairing.payee.toLower();
        const QString key = payeeKey(pairing.payee);
        if (!suggestions.nameByPayee.contains(lower)) {
            suggestions.nameByPayee.insert(lower, pairing.payee);
            suggestions.wordsByPayee.insert(pairing.payee, payeeWords(pairing.payee));
        }
        // An empty key is left out, or unrelated payees without a key would share one entry.
        if (!key.isEmpty() && !suggestions.nameByKey.contains(key))
            suggestions.nameByKey.insert(key, pairing.payee);
        // A payee recorded 10 times without a category and 3 times under "Groceries" still gets
        // "Groceries"; the blank pairing supplies only the name.
        if (!pairing.category.isEmpty()) {
            if (!suggestions.categoryByPayee.contains(lower))
                suggestions.categoryByPayee.insert(lower, pairing.category);
            if (!key.isEmpty() && !suggestions.categoryByKey.contains(key))
                suggestions.categoryByKey.insert(key, pairing.category);
        }
    }
    // Comes after the loop because the index refers to payees by their place in the map, which a
    // later insertion could shift.
    suggestions.wordIndex = indexPayeeWords(suggestions.wordsByPayee);
    return suggestions;
}

} // namespace vesmor
