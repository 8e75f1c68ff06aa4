/*
 * Creates custom graph definitions, converts them to and from JSON, and keeps the list of them in
 * the preferences. Loading passes each stored element through fromJson and sorts what reads by
 * title; saving goes through toJson and uses fromJson again to tell readable stored elements from
 * the rest. What fromJson accepts therefore decides both what the user sees and what a save
 * replaces.
 */
#include "graphs/CustomGraph.h"

#include "graphs/StoredJsonList.h"
#include "prefs/PreferenceKeys.h"
#include "reports/ReportNames.h"

#include <QUuid>

#include <algorithm>

namespace vesmor {

namespace {

const QString& storeKey = PreferenceKeys::customGraphs;

// A missing member comes back as an undefined value, which is no string, so it gives nothing just
// like a wrong type; an empty string still passes.
std::optional<QString> textMember(const QJsonObject& object, const QString& name)
{
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

CustomGraph CustomGraph::create()
{
    CustomGraph graph;
    // QUuid writes its hex digits in lower case, so they are raised here; ids are compared with
    // regard to case.
    graph.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    graph.config = ReportConfig::forType(ReportType::categorySummary);
    graph.config.title = QString::fromLatin1(defaultCustomGraphTitle);
    graph.config.setDateOption(DateOption::last12);
    graph.measure = QStringLiteral("expenses");
    graph.groupBy = QStringLiteral("category");
    graph.period = QStringLiteral("month");
    graph.style = QStringLiteral("bars");
    return graph;
}

QJsonObject CustomGraph::toJson() const
{
    return QJsonObject {
        {QStringLiteral("id"), id},
        {QStringLiteral("config"), config.toJsonObject()},
        {QStringLiteral("measure"), measure},
        {QStringLiteral("groupBy"), groupBy},
        {QStringLiteral("period"), period},
        {QStringLiteral("style"), style},
    };
}

std::optional<CustomGraph> CustomGraph::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue configValue = object.value(QStringLiteral("config"));
    const auto config
        = configValue.isObject() ? ReportConfig::fromJsonObject(configValue.toObject()) : std::nullopt;
    const auto id = textMember(object, QStringLiteral("id"));
    const auto measure = textMember(object, QStringLiteral("measure"));
    const auto groupBy = textMember(object, QStringLiteral("groupBy"));
    const auto period = textMember(object, QStringLiteral("period"));
    const auto style = textMember(object, QStringLiteral("style"));
    // Only presence and type are checked: a measure of "median" passes, and toJson writes it back
    // unchanged.
    if (!config || !id || !measure || !groupBy || !period || !style)
        return std::nullopt;
    return CustomGraph {*id, *config, *measure, *groupBy, *period, *style};
}

QString freeCustomGraphTitle(const CustomGraph& graph, const QList<CustomGraph>& saved)
{
    const auto taken = [&](const QString& title) {
        return std::any_of(saved.cbegin(), saved.cend(), [&](const CustomGraph& other) {
            // The graph's own stored copy is skipped by id, so saving it again does not number its
            // title.
            return other.id != graph.id && other.config.title.compare(title, Qt::CaseInsensitive) == 0;
        });
    };
    const QString title = graph.config.title;
    if (!taken(title))
        return title;
    // Ends because `saved` is finite: with "food" and "Food 2" taken, a new "Food" becomes "Food
    // 3".
    for (int number = 2;; ++number) {
        const QString numbered = title + QLatin1Char(' ') + QString::number(number);
        if (!taken(numbered))
            return numbered;
    }
}

QStringList customGraphTagNames(const QString& tagText)
{
    QStringList names;
    for (const QString& piece : tagText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    // The list must not be empty, or a breakdown by tag would add the line to no series.
    if (names.isEmpty())
        names.append(QStringLiteral("No tag"));
    return names;
}

} // namespace vesmor

namespace vesmor::CustomGraphStore {

QList<CustomGraph> load()
{
    QList<CustomGraph> graphs;
    for (const QJsonValue& element : StoredJsonList::read(storeKey)) {
        if (std::optional<CustomGraph> graph = CustomGraph::fromJson(element))
            graphs.append(*graph);
    }
    ReportNames::sortBy(
        graphs, [](const CustomGraph& graph) -> const QString& { return graph.config.title; });
    return graphs;
}

void write(const QList<CustomGraph>& graphs)
{
    QJsonArray elements;
    for (const CustomGraph& graph : graphs)
        elements.append(graph.toJson());
    // A readable stored graph missing from `graphs` is dropped, so callers pass the whole list.
    StoredJsonList::write(storeKey, elements,
        [](const QJsonValue& stored) { return CustomGraph::fromJson(stored).has_value(); });
}

} // namespace vesmor::CustomGraphStore
