#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

// A named set of account names the balance graph can tick at once.
struct SavedGroup {
    QString name;
    QStringList accounts; // code-point order

    bool operator==(const SavedGroup&) const = default;

    QJsonObject toJson() const;
    // Nothing unless "name" is a text and "accounts" a list of texts.
    static std::optional<SavedGroup> fromJson(const QJsonValue& value);
};

} // namespace vesmor

// The balance graph's preferences, kept for the user rather than the data file: the saved account
// groups ("graph.savedGroups") and the ticked account names ("graph.selectedAccounts").
namespace vesmor::GraphPrefs {

// The groups in their stored order; a group that no longer reads is left out.
QList<SavedGroup> groups();
// Stores the groups in their order; stored groups that no longer read are kept behind them.
void saveGroups(const QList<SavedGroup>& groups);

// The ticked names as stored; empty when none are.
QSet<QString> selected();
// Stores the ticked names in code-point order.
void saveSelected(const QSet<QString>& names);

// The name a group is saved under: the text without the blanks and tabs at its ends (line
// breaks stay).
QString groupName(const QString& typed);

// The groups after saving the ticked names under `typed`: a group of the same name (exactly)
// is replaced, and the list is sorted by name in the user's language without regard to case.
// Nothing when the name is empty.
std::optional<QList<SavedGroup>> withGroup(
    const QList<SavedGroup>& groups, const QString& typed, const QSet<QString>& ticked);

// The groups without those named exactly `name`, in their order.
QList<SavedGroup> withoutGroup(const QList<SavedGroup>& groups, const QString& name);

} // namespace vesmor::GraphPrefs
