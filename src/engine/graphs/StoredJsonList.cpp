/*
 * Reads a preference as a JSON array and writes it back without dropping elements the caller can't
 * read.
 */
#include "graphs/StoredJsonList.h"

#include "prefs/AppSettings.h"

#include <QJsonDocument>

namespace vesmor::StoredJsonList {

QJsonArray read(const QString& key)
{
    const QVariant stored = AppSettings::value(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    // Text that doesn't parse, or holds an object, ends as an empty array.
    return QJsonDocument::fromJson(stored.toByteArray()).array();
}

void write(
    const QString& key, const QJsonArray& elements, const std::function<bool(const QJsonValue&)>& readable)
{
    QJsonArray all = elements;
    // The old list must be read before setValue() below replaces it.
    for (const QJsonValue& stored : read(key)) {
        if (!readable(stored))
            all.append(stored);
    }
    AppSettings::setValue(key, QJsonDocument(all).toJson(QJsonDocument::Compact));
}

} // namespace vesmor::StoredJsonList
