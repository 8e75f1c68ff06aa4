#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;

namespace vesmor {

// One running Vesmor per user. The first launch holds a lock file and listens on a local
// socket; a later launch hands its files (possibly none) to it over that socket and ends.
// Two processes on the same data file would overwrite each other's changes.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The user's own names, in the user's private runtime folder. Throw UserError when there is
    // no such folder.
    static QString defaultServerName();
    static QString defaultLockPath();

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; false when another Vesmor of this user holds it.
    bool lock(const QString& lockPath = defaultLockPath());
    // Starts listening for later launches; false when the socket cannot be made.
    bool listen(const QString& serverName = defaultServerName());

    // A later launch: hands the files to the running program and waits until it has them.
    // False when no running program answered within `timeoutMs`.
    static bool forward(
        const QStringList& paths, const QString& serverName = defaultServerName(), int timeoutMs = 3000);

    // The message a launch sends: its files as absolute paths, JSON, one line.
    static QByteArray encode(const QStringList& paths);
    static std::optional<QStringList> decode(const QByteArray& line);

Q_SIGNALS:
    // A later launch handed these files over (an empty list: it was started without files).
    void filesReceived(const QStringList& paths);

private:
    void accept();

    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace vesmor
