#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <functional>

// Lists the user keeps in the preferences as one JSON array under a key, read element by
// element: an element that no longer reads costs only itself, and every later write carries it
// along unchanged, so a save never leaves the stored list shorter than the user made it.
namespace vesmor::StoredJsonList {

// The elements stored under the key; empty when the key is missing or holds no JSON array.
QJsonArray read(const QString& key);

// Stores `elements`, followed by those stored elements that `readable` rejects, as the key's
// compact JSON text.
void write(
    const QString& key, const QJsonArray& elements, const std::function<bool(const QJsonValue&)>& readable);

} // namespace vesmor::StoredJsonList
