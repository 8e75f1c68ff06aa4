/*
 * Marks drag data with a token private to this run, and decodes a payload only after finding that
 * same token on it.
 */
#include "register/TxnDragMime.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUuid>

namespace vesmor::TxnDragMime {

namespace {

const QString jsonFormat = QStringLiteral("application/json");

// Unguessable, new every run, never written anywhere.
const QByteArray& processToken()
{
    // Built on first use and then kept, so that a drag and its later drop compare the same bytes.
    static const QByteArray token = QByteArray::number(QCoreApplication::applicationPid()) + ':'
        + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return token;
}

} // namespace

const QString& originFormat()
{
    static const QString format = QStringLiteral("application/x-vesmor-drag-origin");
    return format;
}

QMimeData* make(const TxnDragPayload& payload)
{
    auto* data = new QMimeData;
    data->setData(jsonFormat, payload.encode());
    data->setData(originFormat(), processToken());
    return data;
}

std::optional<TxnDragPayload> read(const QMimeData* data)
{
    // The token is checked before the JSON is decoded; null data or a missing format ends here
    // too.
    if (!data || !data->hasFormat(originFormat()) || data->data(originFormat()) != processToken())
        return std::nullopt;
    return TxnDragPayload::decode(data->data(jsonFormat));
}

} // namespace vesmor::TxnDragMime
