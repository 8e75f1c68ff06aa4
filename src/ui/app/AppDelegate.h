#pragma once

#include <QObject>
#include <QStringList>

class QSocketNotifier;

namespace vesmor {

class OrvandelApp;

// What the program does around its windows for the desktop: the application icon, files handed
// to the program, double clicks anywhere (for views that act on them) and the termination
// signal, which quits the same careful way as Ctrl+Q.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(OrvandelApp& app, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Queues files for the main windows to open (data files) or restore (backups) and brings
    // a main window forward; with no files it only brings a window forward.
    void openFiles(const QStringList& paths);

    // Catches SIGTERM from now on; each one asks the program to quit.
    bool watchTermination();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OrvandelApp& app_;
    QSocketNotifier* termination_ = nullptr;
    quint64 lastDoubleClick_ = 0;
};

} // namespace vesmor
