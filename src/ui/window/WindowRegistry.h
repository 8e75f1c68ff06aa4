#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vesmor {

// The program's own list of its main windows, for the questions "is a main window on screen?"
// (menu commands, closing the file with the last window) and "is this one of them?". It never
// keeps a window alive: a window that is deleted drops out by itself.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    static WindowRegistry& shared();

    // Adds a main window once; later calls for the same window change nothing.
    void add(QWidget* window);
    // Main windows that still exist, are visible and are not minimised, in the order they came.
    QList<QWidget*> windows() const;
    // Every main window that still exists, shown or not.
    QList<QWidget*> allWindows() const;
    bool isVesmorWindow(const QWidget* window) const;

Q_SIGNALS:
    // A registered window was deleted.
    void windowGone();

private:
    using QObject::QObject;
    void prune() const;

    mutable QList<QPointer<QWidget>> windows_;
};

} // namespace vesmor
