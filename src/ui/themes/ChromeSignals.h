#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace vesmor {

// The two in-process notifications of the register: one process-wide object whose signals any
// view may emit through post…() and connect to.
class ChromeSignals : public QObject {
    Q_OBJECT
public:
    static ChromeSignals& instance();

    // "newTransactionRequested": the account page asks the register it shows for a new
    // transaction (sent shortly after it switches to its Transactions tab). `page` is the page
    // that asks, so that only the register inside it answers, not those of other windows.
    void postNewTransactionRequested(QWidget* page) { Q_EMIT newTransactionRequested(page); }
    // "appDoubleClick": a left double click in `window`, at `point` in the window's content
    // coordinates with the origin at the top left.
    void postAppDoubleClick(QWidget* window, const QPoint& point) { Q_EMIT appDoubleClick(window, point); }

Q_SIGNALS:
    void newTransactionRequested(QWidget* page);
    void appDoubleClick(QWidget* window, const QPoint& point);

private:
    using QObject::QObject;
};

} // namespace vesmor
