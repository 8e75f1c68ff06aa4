/*
 * Keeps named account groups and the selected account names in the settings. Groups are stored as
 * JSON objects, the selection as a list of texts. withGroup and withoutGroup work on copies in
 * memory, so a change lasts only once its result is passed to saveGroups.
 */
#include "graphs/GraphPrefs.h"

#include "graphs/StoredJsonList.h"
#include "prefs/AppSettings.h"
#include "reports/ReportNames.h"

#include <QJsonArray>

#include <algorithm>

namespace vesmor {

namespace {

const QString groupsKey = QStringLiteral("graph.savedGroups");
const QString selectedKey = QStringLiteral("graph.selectedAccounts");

QStringList sortedNames(const QSet<QString>& names)
{
    // A QSet has no fixed order; sorting makes equal sets give equal lists.
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Line breaks do not count, so groupName leaves them in place.
bool horizontalSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QJsonObject SavedGroup::toJson() const
{
    return QJsonObject {
        {QStringLiteral("name"), name},
        {QStringLiteral("accounts"), QJsonArray::fromStringList(accounts)},
    };
}

std::optional<SavedGroup> SavedGroup::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue accounts = object.value(QStringLiteral("accounts"));
    // toObject gives an empty object for a value of another type, so the types are checked before
    // anything is used.
    if (!value.isObject() || !name.isString() || !accounts.isArray())
        return std::nullopt;
    SavedGroup group {name.toString(), {}};
    for (const QJsonValue& account : accounts.toArray()) {
        // One account that is not text rejects the whole group, so none loads with part of its
        // accounts.
        if (!account.isString())
            return std::nullopt;
        group.accounts.append(account.toString());
    }
    return group;
}

} // namespace vesmor

namespace vesmor::GraphPrefs {

QList<SavedGroup> groups()
{
    QList<SavedGroup> list;
    for (const QJsonValue& element : StoredJsonList::read(groupsKey)) {
        // An element that cannot be read is passed over; the others keep their order.
        if (std::optional<SavedGroup> group = SavedGroup::fromJson(element))
            list.append(*group);
    }
    return list;
}

void saveGroups(const QList<SavedGroup>& groups)
{
    QJsonArray elements;
    for (const SavedGroup& group : groups)
        elements.append(group.toJson());
    // The test accepts exactly those stored elements that groups() would load.
    StoredJsonList::write(groupsKey, elements,
        [](const QJsonValue& stored) { return SavedGroup::fromJson(stored).has_value(); });
}

QSet<QString> selected()
{
    const QStringList names = AppSettings::textList(selectedKey);
    return QSet<QString>(names.cbegin(), names.cend());
}

void saveSelected(const QSet<QString>& names)
{
    AppSettings::setValue(selectedKey, sortedNames(names));
}

QString groupName(const QString& typed)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    // The bound stops the scan on text made only of blanks, which comes out empty.
    while (start < end && horizontalSpace(typed.at(start)))
        ++start;
    while (end > start && horizontalSpace(typed.at(end - 1)))
        --end;
    return typed.mid(start, end - start);
}

std::optional<QList<SavedGroup>> withGroup(
    const QList<SavedGroup>& groups, const QString& typed, const QSet<QString>& ticked)
{
    const QString name = groupName(typed);
    if (name.isEmpty())
        return std::nullopt;
    // Taking the name out first makes a second save under it a replacement. The match is exact, so
    // "Cash" and "cash" stay two groups.
    QList<SavedGroup> result = withoutGroup(groups, name);
    result.append({name, sortedNames(ticked)});
    ReportNames::sortBy(result, [](const SavedGroup& group) -> const QString& { return group.name; });
    return result;
}

QList<SavedGroup> withoutGroup(const QList<SavedGroup>& groups, const QString& name)
{
    QList<SavedGroup> result;
    for (const SavedGroup& group : groups) {
        // Drops each group of that name; an unknown name gives back an equal list.
        if (group.name != name)
            result.append(group);
    }
    return result;
}

} // namespace vesmor::GraphPrefs
