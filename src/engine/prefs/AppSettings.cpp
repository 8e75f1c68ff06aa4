/*
 * Gives the process one settings store, kept as JSON through a custom QSettings format. The store
 * is opened by the first access that needs it, and the mutex in Shared guards it; the typed
 * readers get there through value(), so they must not be called with that lock held. They test the
 * stored type instead of converting, so a value of the wrong type reads as absent and the default
 * applies. Writers announce the key once the lock is released.
 */
#include "prefs/AppSettings.h"

#include "prefs/SettingsFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace vesmor::AppSettings {

namespace {

// A byte array has no JSON form; it is kept as an object holding only this key.
const QString bytesKey = QStringLiteral("$base64");

// Declared ahead because lists and values convert each other recursively.
QJsonValue toJson(const QVariant& value);

QJsonArray toJsonArray(const QVariantList& list)
{
    QJsonArray array;
    for (const QVariant& item : list)
        array.append(toJson(item));
    return array;
}

QJsonValue toJson(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong:
        // JSON integers here are signed 64-bit, so a larger value goes out as a double and can
        // lose its low digits: 18446744073709551615 becomes 18446744073709551616.
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return value.toLongLong();
        return value.toDouble();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return toJsonArray(value.toList());
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QByteArray:
        return QJsonObject {{bytesKey, QString::fromLatin1(value.toByteArray().toBase64())}};
    default:
        // An invalid variant becomes JSON null, which fromJson turns back into an invalid variant.
        return value.isValid() ? QJsonValue::fromVariant(value) : QJsonValue();
    }
}

QVariant fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // Integers come back as qlonglong, numbers with a fraction as double.
        return value.toVariant();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // All three conditions must hold: an object with a second key, or with something other
        // than text under this one, is read as an ordinary map.
        if (object.size() == 1 && object.begin().key() == bytesKey && object.begin().value().isString())
            return QByteArray::fromBase64(object.begin().value().toString().toLatin1());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    default:
        return QVariant();
    }
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    // A blank file counts as settings without entries, not as a parse error.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Nothing has been inserted yet, so a file that does not parse leaves the map as it was.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QVariant value = fromJson(it.value());
        // A top-level null is dropped, so its key reads as not set.
        if (value.isValid())
            map.insert(it.key(), value);
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), toJson(it.value()));
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // A partial write counts as failure, and so does the -1 that write returns on an error.
    return device.write(bytes) == bytes.size();
}

// One settings object for the process. Amount parsing reads the currency and may run on
// the import thread, so every access goes through the lock.
struct Shared {
    QMutex mutex;
    std::unique_ptr<SettingsFile> settings;
    QString path;
    // Stays true when the store is dropped and opened again, so that the post routine is added
    // only once.
    bool releaseRegistered = false;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

void releaseSettings()
{
    Shared& state = shared();
    QMutexLocker lock(&state.mutex);
    state.settings.reset();
}

// The caller must hold state.mutex, and may use the reference only while holding it: useFile and
// releaseSettings destroy the object under the same lock.
SettingsFile& settingsLocked(Shared& state)
{
    if (!state.settings) {
        state.settings = std::make_unique<SettingsFile>(jsonFormat(), state.path);
        // Write what is pending while Qt's own file cache still exists.
        if (QCoreApplication::instance() && !state.releaseRegistered) {
            qAddPostRoutine(releaseSettings);
            state.releaseRegistered = true;
        }
    }
    return *state.settings;
}

// The range is applied in 64 bits before narrowing, so a huge stored number cannot wrap into a
// plausible one: 4294967301 gives 365, not 5. A stored 0 gives 1.
int clamped(std::optional<qint64> stored, int fallback)
{
    return static_cast<int>(std::clamp<qint64>(stored.value_or(fallback), 1, 365));
}

} // namespace

QSettings::Format jsonFormat()
{
    // Each registration yields a new format from a limited set, so the static keeps it to one for
    // the process.
    static const QSettings::Format format
        = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

// The new file is not opened here but by the next access, and no changed signal is emitted for
// values that differ between the two files.
void useFile(const QString& path)
{
    Shared& state = shared();
    QMutexLocker lock(&state.mutex);
    state.settings.reset();
    state.path = path;
}

QString fileName()
{
    Shared& state = shared();
    QMutexLocker lock(&state.mutex);
    return settingsLocked(state).fileName();
}

QVariant value(const QString& key)
{
    Shared& state = shared();
    QMutexLocker lock(&state.mutex);
    return settingsLocked(state).value(key);
}

void setValue(const QString& key, const QVariant& value)
{
    {
        Shared& state = shared();
        QMutexLocker lock(&state.mutex);
        settingsLocked(state).setValue(key, value);
    }
    // Emitted outside the block because the mutex is not recursive: a directly connected slot that
    // reads a setting would otherwise deadlock. It is emitted even when the value is the same as
    // before.
    Q_EMIT notifier().changed(key);
}

void remove(const QString& key)
{
    {
        Shared& state = shared();
        QMutexLocker lock(&state.mutex);
        settingsLocked(state).remove(key);
    }
    Q_EMIT notifier().changed(key);
}

void flush()
{
    Shared& state = shared();
    QMutexLocker lock(&state.mutex);
    // A store that was never opened has nothing pending, so it is not opened just to be flushed.
    if (state.settings)
        state.settings->flush();
}

SettingsNotifier& notifier()
{
    static SettingsNotifier instance;
    return instance;
}

std::optional<qint64> intValue(const QString& key)
{
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return stored.toLongLong();
    case QMetaType::ULongLong:
        if (stored.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return stored.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = stored.toDouble();
        // 2^63 is the first double above the qint64 range.
        if (number != std::trunc(number) || !(std::fabs(number) < 9223372036854775808.0))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolValue(const QString& key)
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored.toBool();
}

std::optional<QString> textValue(const QString& key)
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

QStringList textList(const QString& key)
{
    const QVariant stored = value(key);
    // A list that came through fromJson is a QVariantList, so both types have to be accepted.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList();
    if (stored.typeId() != QMetaType::QVariantList)
        return {};
    QStringList texts;
    for (const QVariant& item : stored.toList()) {
        // One item that is not text voids the whole list, so callers never get part of it.
        if (item.typeId() != QMetaType::QString)
            return {};
        texts.append(item.toString());
    }
    return texts;
}

std::optional<QString> customBackupFolder()
{
    const std::optional<QString> path = textValue(QStringLiteral("backupFolderPath"));
    // An empty path means the same as none stored.
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

int backupsKept()
{
    return clamped(intValue(QStringLiteral("backupsKept")), 30);
}

int scheduleDays()
{
    return clamped(intValue(QStringLiteral("scheduleLookaheadDays")), 45);
}

bool smartCategories()
{
    return boolValue(QStringLiteral("smartCategories")).value_or(true);
}

bool smartInsights()
{
    return boolValue(QStringLiteral("smartInsights")).value_or(true);
}

QString currencyCode()
{
    return textValue(QStringLiteral("currencyCode")).value_or(QStringLiteral("USD"));
}

QString startScreen()
{
    return textValue(QStringLiteral("startScreen")).value_or(QStringLiteral("home"));
}

// Gives "USD|45" when neither setting is stored. The days are the clamped ones, so stored values
// of 365 and 400 give the same key.
QString displayKey()
{
    return currencyCode() + QLatin1Char('|') + QString::number(scheduleDays());
}

} // namespace vesmor::AppSettings
