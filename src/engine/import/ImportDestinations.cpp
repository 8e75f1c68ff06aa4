/*
 * Finds the account for a statement, either through the link stored under its key or by matching
 * the end of its account number against the account texts, and keeps a CSV column mapping per
 * account in the preferences. The AppStore overloads hand on to the Database ones, which answer
 * nothing without a database or when the query throws UserError. Saving and loading a mapping meet
 * only at the key built by csvMappingKey(), so both need the same data file and account id; fits()
 * then compares the loaded header with a new file's first row.
 */
#include "import/ImportDestinations.h"

#include "core/AccountKind.h"
#include "core/Blanks.h"
#include "core/UserError.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace vesmor {

namespace {

// The last four characters of the account number, counted as the user sees characters.
QString lastFour(const QString& acctID)
{
    // Counting code points keeps a surrogate pair whole, where taking the last four QChars could
    // cut one in half.
    const QList<uint> points = acctID.toUcs4();
    if (points.size() <= 3)
        return QString();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + points.size() - 4), 4);
}

} // namespace

std::optional<qint64> importLink(AppStore& store, const QString& key)
{
    return importLink(store.db(), store.accounts(), key);
}

std::optional<qint64> importLink(Database* db, const QList<Account>& accounts, const QString& key)
{
    if (key.isEmpty() || !db)
        return std::nullopt;
    try {
        const QList<qint64> linked = db->query<qint64>("SELECT account_id FROM import_links WHERE key = ?",
            {key}, [](const Database::Row& row) { return row.int64(0); });
        // The emptiness test has to stay first, because the lambda calls first(), which needs a
        // non-empty list.
        if (linked.isEmpty()
            || std::none_of(accounts.cbegin(), accounts.cend(),
                [&linked](const Account& account) { return account.id == linked.first(); }))
            return std::nullopt;
        return linked.first();
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::optional<qint64> guessAccount(AppStore& store, const QString& acctID)
{
    return guessAccount(store.db(), acctID);
}

std::optional<qint64> guessAccount(Database* db, const QString& acctID)
{
    const QString digits = lastFour(acctID);
    if (digits.isEmpty() || !db)
        return std::nullopt;
    // Standing as a number of its own: "Checking 6789" and "card …6789" name it, "123456789"
    // does not.
    const QRegularExpression number(
        QStringLiteral("(?<![0-9])") + QRegularExpression::escape(digits) + QStringLiteral("(?![0-9])"));
    struct Candidate {
        qint64 id;
        QString texts;
        QString kind;
    };
    try {
        const QList<Candidate> accounts = db->query<Candidate>(
            "SELECT id, name, description, notes, kind FROM accounts", {}, [](const Database::Row& row) {
                // The spaces keep digits of neighbouring fields apart: a name ending in "6789"
                // before a description starting with "2024" would otherwise read "67892024" and no
                // longer match.
                return Candidate {
                    row.int64(0), row.text(1) + u' ' + row.text(2) + u' ' + row.text(3), row.text(4)};
            });
        std::optional<qint64> found;
        for (const Candidate& account : accounts) {
            const std::optional<AccountKind> kind = AccountKinds::fromRaw(account.kind);
            // Only a recognized valuation kind is passed over; an account whose kind fromRaw()
            // does not know stays a candidate.
            if (kind && AccountKinds::isValuation(*kind))
                continue;
            if (!number.match(account.texts).hasMatch())
                continue;
            if (found)
                return std::nullopt;
            found = account.id;
        }
        return found;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

SavedCSVMapping SavedCSVMapping::of(const CSVMapping& mapping, const QStringList& firstRow)
{
    SavedCSVMapping saved {mapping, {}};
    if (mapping.hasHeader) {
        for (const QString& title : firstRow)
            saved.header.append(Blanks::trimmed(title));
    }
    return saved;
}

bool SavedCSVMapping::fits(const QStringList& firstRow) const
{
    // Passing the new row through of() trims it the same way as the saved one. Order and case
    // still count: "Date", "Amount" does not fit "Amount", "Date".
    return mapping.hasHeader && !header.isEmpty() && SavedCSVMapping::of(mapping, firstRow).header == header;
}

QString csvMappingKey(const QString& dataPath, qint64 accountID)
{
    const QFileInfo file(dataPath);
    // canonicalFilePath() resolves symbolic links, so two routes to one file share a key; it is
    // empty for a file that does not exist, hence the absolute path.
    const QString path = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    const QByteArray book = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("csvMapping.") + QString::fromLatin1(book) + u'.' + QString::number(accountID);
}

std::optional<SavedCSVMapping> savedCSVMapping(const QString& dataPath, qint64 accountID)
{
    const QVariant stored = AppSettings::value(csvMappingKey(dataPath, accountID));
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const std::optional<CSVMapping> mapping = CSVMapping::fromJson(stored.toByteArray());
    const QJsonValue header = QJsonDocument::fromJson(stored.toByteArray()).object().value(QLatin1String("header"));
    if (!mapping || !header.isArray())
        return std::nullopt;
    SavedCSVMapping saved {*mapping, {}};
    for (const QJsonValue& title : header.toArray()) {
        // One title that is not a string discards the whole mapping, since a shortened header
        // would be compared with the wrong columns.
        if (!title.isString())
            return std::nullopt;
        saved.header.append(title.toString());
    }
    return saved;
}

void saveCSVMapping(const SavedCSVMapping& saved, const QString& dataPath, qint64 accountID)
{
    // The header goes into the mapping's own JSON object, so that savedCSVMapping() can give the
    // same bytes to CSVMapping::fromJson() and also read the titles from them.
    QJsonObject object = QJsonDocument::fromJson(saved.mapping.toJson()).object();
    object.insert(QLatin1String("header"), QJsonArray::fromStringList(saved.header));
    AppSettings::setValue(csvMappingKey(dataPath, accountID), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace vesmor
