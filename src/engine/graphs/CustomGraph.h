#pragma once

#include "reports/ReportConfig.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

// A chart the user puts together: a transaction filter with its title, plus what is summed
// ("expenses", "income", "net", "both"), how it is broken into series ("none", "category",
// "payee", "account", "tag"), the period ("month", "year") and the style ("bars", "lines").
// The four choices stay plain texts: a value the program does not know is kept as it came.
struct CustomGraph {
    QString id; // an upper-case UUID, made once
    ReportConfig config; // config.title is the graph's name
    QString measure;
    QString groupBy;
    QString period;
    QString style;

    bool operator==(const CustomGraph&) const = default;

    // A graph of this month's spending by category over the last twelve months, with a new id.
    static CustomGraph create();

    QJsonObject toJson() const;
    // Nothing when one of the six members is missing or of the wrong type.
    static std::optional<CustomGraph> fromJson(const QJsonValue& value);
};

// The title of a graph the user has not named yet.
inline constexpr const char* defaultCustomGraphTitle = "Custom Graph";

// The tag names a transaction's tag text counts under for a breakdown by tag: the comma-separated
// pieces, trimmed, empty ones left out; "No tag" when none remains.
QStringList customGraphTagNames(const QString& tagText);

// The title `graph` is saved under: its own, unless another graph of `saved` already has it
// (regardless of case); then the first of "Title 2", "Title 3", … that none has, so that two
// new graphs saved without a name can still be told apart in the list.
QString freeCustomGraphTitle(const CustomGraph& graph, const QList<CustomGraph>& saved);

} // namespace vesmor

// The saved custom graphs, kept in the preferences under "customGraphs" for every data file.
namespace vesmor::CustomGraphStore {

// The saved graphs by title, in the user's language and without regard to case; equal titles
// keep their stored order. A stored graph that no longer reads is left out.
QList<CustomGraph> load();

// Stores the list in its order. Stored graphs that no longer read are kept behind it, so they
// are never lost by a save.
void write(const QList<CustomGraph>& graphs);

} // namespace vesmor::CustomGraphStore
