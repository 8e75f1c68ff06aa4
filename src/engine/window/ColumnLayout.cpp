/*
 * Resolves column widths from two layers: those stored in the preferences under the layout's key,
 * then a built-in table. The factories join a prefix and the account id into that key, the
 * constructor reads the stored map once, and lookups afterwards use only memory. Setting a width
 * writes the whole map back, so another layout object already built for the same key keeps its old
 * widths until it is built again.
 */
#include "window/ColumnLayout.h"

#include "prefs/AppSettings.h"

#include <QVariantMap>

#include <algorithm>

namespace vesmor {

namespace {

QString keyFor(const QString& prefix, std::optional<qint64> accountID)
{
    // Tests whether an id is present, not its value: id 0 gives "0", not "all".
    return prefix + (accountID ? QString::number(*accountID) : QStringLiteral("all"));
}

bool isNumber(const QVariant& value)
{
    // Looks at the stored type instead of trying a conversion, because QVariant would also turn
    // the text "120" or a boolean into a number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QHash<QString, double> storedWidths(const QString& key)
{
    const QVariant stored = AppSettings::value(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = stored.toMap();
    QHash<QString, double> widths;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // One bad value drops the widths already read too: {"date": 120, "payee": "wide"} yields
        // an empty map. Numbers below the minimum pass here and are raised in w().
        if (!isNumber(it.value()))
            return {};
        widths.insert(it.key(), it.value().toDouble());
    }
    return widths;
}

} // namespace

// Members are initialised in the order the struct declares them, widths first, so the read must
// use the parameter; storageKey is not yet set at that point.
ColumnLayout::ColumnLayout(const QString& key, const QHash<QString, double>& builtIn)
    : widths(storedWidths(key))
    , defaults(builtIn)
    , storageKey(key)
{
}

ColumnLayout ColumnLayout::registerLayout(std::optional<qint64> accountID)
{
    return ColumnLayout(keyFor(QStringLiteral("columns.register."), accountID), registerDefaults());
}

ColumnLayout ColumnLayout::reportLayout(std::optional<qint64> accountID)
{
    return ColumnLayout(keyFor(QStringLiteral("columns.report."), accountID), reportDefaults());
}

const QHash<QString, double>& ColumnLayout::registerDefaults()
{
    // Built on the first call and kept for the process, so the returned reference stays valid.
    static const QHash<QString, double> table = {
        {QStringLiteral("date"), 100},
        {QStringLiteral("check"), 58},
        {QStringLiteral("payee"), 220},
        {QStringLiteral("category"), 200},
        {QStringLiteral("tags"), 84},
        {QStringLiteral("transfer"), 130},
        {QStringLiteral("payment"), 96},
        {QStringLiteral("clr"), 36},
        {QStringLiteral("deposit"), 96},
        {QStringLiteral("balance"), 108},
        {QStringLiteral("memo"), 200},
        {QStringLiteral("account"), 140},
    };
    return table;
}

const QHash<QString, double>& ColumnLayout::reportDefaults()
{
    static const QHash<QString, double> table = {
        {QStringLiteral("date"), 80},
        {QStringLiteral("check"), 58},
        {QStringLiteral("payee"), 220},
        {QStringLiteral("category"), 200},
        {QStringLiteral("tags"), 110},
        {QStringLiteral("amount"), 100},
        {QStringLiteral("account"), 150},
        {QStringLiteral("memo"), 200},
    };
    return table;
}

double ColumnLayout::w(const QString& column) const
{
    const auto set = widths.constFind(column);
    // Clamped on reading as well as in set(), since the preferences may hold less: a stored 12
    // reads as 30.
    if (set != widths.constEnd())
        return std::max(*set, minimumWidth);
    return std::max(defaults.value(column, unknownWidth), minimumWidth);
}

void ColumnLayout::set(const QString& column, double width)
{
    widths.insert(column, std::max(width, minimumWidth));
    QVariantMap stored;
    // Only widths the user set are written, never the defaults, so columns left alone keep
    // following the built-in table.
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        stored.insert(it.key(), it.value());
    AppSettings::setValue(storageKey, stored);
}

} // namespace vesmor
