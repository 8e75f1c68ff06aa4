#pragma once

#include <QObject>
#include <QStringList>

namespace vesmor {

// Files the desktop handed to the program (command line, a second launch), waiting for a window
// to open or restore them.
class OpenRequests : public QObject {
    Q_OBJECT
public:
    static OpenRequests& shared();

    // Queues files and tells every window.
    static void add(const QStringList& paths);
    // Takes the whole queue, leaving it empty, so each request is handled once.
    static QStringList takePending();
    static bool finderAskedToOpen();

Q_SIGNALS:
    void filesAdded();

private:
    QStringList pending_;
    bool asked_ = false;
};

} // namespace vesmor
