#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

class AppStore;

// One tag as the tag manager lists it: the first written form met, and how many times
// transactions and split lines name it.
struct TagRow {
    QString name;
    int uses = 0;

    bool operator==(const TagRow&) const = default;
};

// The tags of a tag text, in text order: split at ",", each piece trimmed of blanks, empty
// pieces dropped. A tag named twice is returned twice.
QStringList tagTokens(const QString& text);

// Every tag that a transaction, a split line or the declared list names, one row per tag
// without regard to letter case, sorted by name for the user's locale without regard to case.
QList<TagRow> tagRows(AppStore& store);

// Declares a tag before anything uses it (commas in the name become blanks). True when the tag
// exists afterwards, also when it existed already in any letter case.
bool addTag(AppStore& store, const QString& name);

// Renames the tag `name` to `replacement` in every transaction and split line, merging it into
// another tag of that name when there is one, or deletes it when no replacement is given.
// True when the change was committed; on a failure nothing changes and the store's error
// message says why.
bool rewriteTag(AppStore& store, const QString& name, const std::optional<QString>& replacement);

} // namespace vesmor
