#include "app/SingleInstance.h"

#include "files/WorkFolders.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

namespace vesmor {

namespace {
// A launch sends far less; anything longer is not one of ours.
constexpr qsizetype maximumMessage = 1 << 20;
const QByteArray acknowledgement = "ok\n";

// A folder only this user can enter: with a shared one, another user could take the names
// first, hold the lock and be handed this user's files.
QString runtimeFolder()
{
    return WorkFolders::baseFolder();
}
} // namespace

QString SingleInstance::defaultServerName()
{
    return runtimeFolder() + QStringLiteral("/Vesmor.socket");
}

QString SingleInstance::defaultLockPath()
{
    return runtimeFolder() + QStringLiteral("/Vesmor.lock");
}

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::lock(const QString& lockPath)
{
    lock_ = std::make_unique<QLockFile>(lockPath);
    // A lock left by a crashed run names a process that is gone; QLockFile takes it over.
    if (lock_->tryLock(0))
        return true;
    lock_.reset();
    return false;
}

bool SingleInstance::listen(const QString& serverName)
{
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket of that name was left by a run that ended badly.
    QLocalServer::removeServer(serverName);
    if (!server_->listen(serverName))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > maximumMessage) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const auto paths = decode(socket->readLine());
            socket->write(acknowledgement);
            socket->flush();
            socket->disconnectFromServer();
            if (paths)
                Q_EMIT filesReceived(*paths);
        });
    }
}

bool SingleInstance::forward(const QStringList& paths, const QString& serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encode(paths));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == acknowledgement;
}

QByteArray SingleInstance::encode(const QStringList& paths)
{
    QJsonArray list;
    for (const QString& path : paths)
        list.append(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    return QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList paths;
    for (const QJsonValue& value : document.array()) {
        // Only absolute paths: a relative one would mean the running program's folder, not
        // the folder the later launch was started in.
        if (!value.isString() || !QDir::isAbsolutePath(value.toString()))
            return std::nullopt;
        paths << value.toString();
    }
    return paths;
}

} // namespace vesmor
