/*
 * Keeps the table of report types and turns a report's settings into JSON and back. entry()
 * indexes the table by the enum value, which a compile-time check of the row order allows, and
 * forType() and the ReportTypes functions take names, titles and default dates from it. Reading is
 * all or nothing: small readers each return an empty optional for a value of the wrong type, and
 * fromJsonObject() fills a configuration once all of them have succeeded. The date option and
 * custom days stay text, and bounds() works the range out anew at each call, so a saved "Last
 * Month" moves on with the calendar.
 */
#include "reports/ReportConfig.h"

#include "core/DateUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <array>

namespace vesmor {

namespace {

struct TypeEntry {
    ReportType type;
    // The text stored under "type". fromRaw() compares it exactly, so changing one makes the saved
    // configurations of that type unreadable.
    const char* raw;
    const char* title;
    DateOption date;
};

// One row per ReportType, in the order of the enum. A new type needs its row at the same position
// and a larger array size.
constexpr std::array<TypeEntry, 9> typeTable = {{
    {ReportType::accountsSummary, "accountsSummary", "Accounts Summary", DateOption::all},
    {ReportType::categorySummary, "categorySummary", "Category Summary", DateOption::ytd},
    {ReportType::lastMonth, "lastMonth", "Last Month", DateOption::lastMonth},
    {ReportType::netWorthOverTime, "netWorthOverTime", "Net Worth Over Time", DateOption::last12},
    {ReportType::payeeSummary, "payeeSummary", "Payee Summary", DateOption::ytd},
    {ReportType::spendingCloud, "spendingCloud", "Spending Cloud", DateOption::ytd},
    {ReportType::spendingOverTime, "spendingOverTime", "Spending Over Time", DateOption::last12},
    {ReportType::taxSchedule, "taxSchedule", "Tax Schedule", DateOption::lastYear},
    {ReportType::thisMonth, "thisMonth", "This Month", DateOption::thisMonth},
}};

// Compares each row's type with its index while compiling. If the rows of categorySummary (1) and
// lastMonth (2) were swapped, index 1 would hold 2 and the build would stop, instead of entry()
// handing out the wrong title and dates.
constexpr bool tableFollowsDeclaration()
{
    for (size_t i = 0; i < typeTable.size(); ++i) {
        if (static_cast<size_t>(typeTable[i].type) != i)
            return false;
    }
    return true;
}
static_assert(tableFollowsDeclaration());

const TypeEntry& entry(ReportType type)
{
    return typeTable[static_cast<size_t>(type)];
}

// One bound of the caption: "3/5/24" for "2024-03-05", "…" for an open side.
QString shownBound(const std::optional<QString>& day)
{
    if (!day)
        return QStringLiteral("\u2026");
    const QStringList pieces = day->split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // Text that is not made of three pieces is shown unchanged.
    if (pieces.size() != 3)
        return *day;
    // Going through a number drops the leading zero: "03" becomes 3, then "3".
    const auto number = [](const QString& piece) { return QString::number(piece.toInt()); };
    return number(pieces[1]) + QLatin1Char('/') + number(pieces[2]) + QLatin1Char('/') + pieces[0].right(2);
}

QJsonArray textArray(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

// The readers below fail the whole configuration on the first value of the wrong type; no key
// has a default.
std::optional<qint64> integerOf(const QJsonValue& value)
{
    // JSON has one number type, so isDouble() holds for whole numbers too; fractions are sorted
    // out below.
    if (!value.isDouble())
        return std::nullopt;
    // toInteger gives its default for a fraction or a number out of range: two different
    // defaults tell that apart from a real value.
    const qint64 low = value.toInteger(0);
    // For 2.5 the two calls give 0 and 1, which differ, so it is refused. A real 0 gives 0 twice
    // and a real 1 gives 1 twice, so both are kept.
    if (low != value.toInteger(1))
        return std::nullopt;
    return low;
}

std::optional<QString> textOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> flagOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QStringList> textsOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    // An empty array is a valid empty list, but a single element that is not text fails the whole
    // list.
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

// An optional key: missing or null is "absent" (the outer optional holds an empty one); any
// other value that is not what it should be fails (the outer optional is empty).
std::optional<std::optional<qint64>> optionalIntegerOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // The typed empty optional matters: it fills the outer optional with "absent", while a plain
    // std::nullopt would mean failure.
    if (value.isUndefined() || value.isNull())
        return std::optional<qint64>();
    const std::optional<qint64> number = integerOf(value);
    if (!number)
        return std::nullopt;
    return number;
}

std::optional<std::optional<QList<qint64>>> optionalIDsOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QList<qint64>>();
    if (!value.isArray())
        return std::nullopt;
    QList<qint64> ids;
    for (const QJsonValue& element : value.toArray()) {
        const std::optional<qint64> id = integerOf(element);
        if (!id)
            return std::nullopt;
        ids.append(*id);
    }
    // An empty array comes back as a present list without ids. That differs from a missing key,
    // which stands for every account not hidden from reports.
    return std::optional<QList<qint64>>(ids);
}

} // namespace

ReportConfig ReportConfig::forType(ReportType type)
{
    ReportConfig config;
    config.type = type;
    config.title = ReportTypes::title(type);
    config.dateRaw = DateOptions::rawValue(entry(type).date);
    const QDate today = DateUtil::today();
    // From 29 February QDate moves to 28 February of the year before. Should the moved day be
    // invalid, today is used, so that customFrom still holds a day.
    const QDate yearAgo = today.addYears(-1);
    config.customFrom = DateUtil::iso(yearAgo.isValid() ? yearAgo : today);
    config.customTo = DateUtil::todayISO();
    return config;
}

DateOption ReportConfig::dateOption() const
{
    // fromJsonObject() takes any text as dateRaw, so a name that matches no option turns up here
    // and counts as All Dates. The text itself is kept and written back unchanged.
    return DateOptions::fromRaw(dateRaw).value_or(DateOption::all);
}

void ReportConfig::setDateOption(DateOption option)
{
    dateRaw = DateOptions::rawValue(option);
}

DayBounds ReportConfig::bounds() const
{
    // The custom days are passed for every option, but only DateOption::custom uses them. Since
    // parse() replaces unreadable text by today, a damaged custom day narrows the range to today's
    // side instead of leaving it open.
    return DateOptions::bounds(dateOption(), parse(customFrom), parse(customTo));
}

QString ReportConfig::rangeText() const
{
    const DayBounds range = bounds();
    if (!range.from && !range.to)
        return QStringLiteral("All dates");
    return shownBound(range.from) + QStringLiteral(" \u2013 ") + shownBound(range.to);
}

QDate ReportConfig::parse(const QString& text)
{
    // Impossible days fail as well as malformed text: "2024-02-30" is not valid and gives today.
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day : DateUtil::today();
}

QJsonObject ReportConfig::toJsonObject() const
{
    QJsonObject object;
    // Only savedID and accountIDs may be left out, because fromJsonObject() reads their absence as
    // "not set". It requires all the other keys, so those are written even when empty or false.
    if (savedID)
        object.insert(QStringLiteral("savedID"), *savedID);
    object.insert(QStringLiteral("type"), ReportTypes::rawValue(type));
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("dateRaw"), dateRaw);
    object.insert(QStringLiteral("customFrom"), customFrom);
    object.insert(QStringLiteral("customTo"), customTo);
    // A chosen but empty list is written as an empty array, so it does not come back as "no
    // account list".
    if (accountIDs) {
        QJsonArray ids;
        for (qint64 id : *accountIDs)
            ids.append(id);
        object.insert(QStringLiteral("accountIDs"), ids);
    }
    object.insert(QStringLiteral("includeHidden"), includeHidden);
    object.insert(QStringLiteral("categories"), textArray(categories));
    object.insert(QStringLiteral("tags"), textArray(tags));
    object.insert(QStringLiteral("tagMatchAll"), tagMatchAll);
    object.insert(QStringLiteral("payees"), textArray(payees));
    object.insert(QStringLiteral("period"), period);
    return object;
}

QByteArray ReportConfig::toJson(bool withSavedID) const
{
    QJsonObject object = toJsonObject();
    // Works on a copy, so the configuration keeps its id. Removing the key does nothing when there
    // was none.
    if (!withSavedID)
        object.remove(QStringLiteral("savedID"));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ReportConfig> ReportConfig::fromJsonObject(const QJsonObject& object)
{
    const auto savedID = optionalIntegerOf(object, QStringLiteral("savedID"));
    const auto typeText = textOf(object, QStringLiteral("type"));
    // A type name missing from the table fails the reading just as a value of the wrong type does.
    const auto type = typeText ? ReportTypes::fromRaw(*typeText) : std::nullopt;
    const auto title = textOf(object, QStringLiteral("title"));
    const auto dateRaw = textOf(object, QStringLiteral("dateRaw"));
    const auto customFrom = textOf(object, QStringLiteral("customFrom"));
    const auto customTo = textOf(object, QStringLiteral("customTo"));
    const auto accountIDs = optionalIDsOf(object, QStringLiteral("accountIDs"));
    const auto includeHidden = flagOf(object, QStringLiteral("includeHidden"));
    const auto categories = textsOf(object, QStringLiteral("categories"));
    const auto tags = textsOf(object, QStringLiteral("tags"));
    const auto tagMatchAll = flagOf(object, QStringLiteral("tagMatchAll"));
    const auto payees = textsOf(object, QStringLiteral("payees"));
    const auto period = textOf(object, QStringLiteral("period"));
    // For savedID and accountIDs this tests only the outer optional: a missing key passes, while a
    // present value of the wrong type does not. A new field must be added to this test before it
    // is dereferenced below.
    if (!savedID || !type || !title || !dateRaw || !customFrom || !customTo || !accountIDs || !includeHidden
        || !categories || !tags || !tagMatchAll || !payees || !period)
        return std::nullopt;
    ReportConfig config;
    // Takes off the outer optional only; the inner one may still be empty, which means an unsaved
    // report.
    config.savedID = *savedID;
    config.type = *type;
    config.title = *title;
    config.dateRaw = *dateRaw;
    config.customFrom = *customFrom;
    config.customTo = *customTo;
    config.accountIDs = *accountIDs;
    config.includeHidden = *includeHidden;
    config.categories = *categories;
    config.tags = *tags;
    config.tagMatchAll = *tagMatchAll;
    config.payees = *payees;
    config.period = *period;
    return config;
}

std::optional<ReportConfig> ReportConfig::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON is not enough: a document with an array at the top gives nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJsonObject(document.object());
}

} // namespace vesmor

namespace vesmor::ReportTypes {

const QList<ReportType>& all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ReportType> types = [] {
        QList<ReportType> list;
        for (const TypeEntry& row : typeTable)
            list.append(row.type);
        return list;
    }();
    return types;
}

QString rawValue(ReportType type)
{
    return QString::fromLatin1(entry(type).raw);
}

std::optional<ReportType> fromRaw(const QString& raw)
{
    // The comparison minds capitals: "accountssummary" finds nothing.
    for (const TypeEntry& row : typeTable) {
        if (raw == QLatin1String(row.raw))
            return row.type;
    }
    return std::nullopt;
}

QString title(ReportType type)
{
    return QString::fromLatin1(entry(type).title);
}

DateOption defaultDateOption(ReportType type)
{
    return entry(type).date;
}

bool usesTransactionFilters(ReportType type)
{
    // Lists the exceptions, so a new report type takes the filters unless it is named here.
    // ReportCustomization relies on the answer both for its tabs and for which fields apply()
    // replaces.
    return type != ReportType::accountsSummary && type != ReportType::netWorthOverTime;
}

} // namespace vesmor::ReportTypes
