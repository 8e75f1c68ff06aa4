#pragma once

#include "budget/BudgetResult.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vesmor {

// The content of the "Alerts" card: the counters of lines over budget, close to the limit and
// on track, then up to ten sentences about the month.
class BudgetAlertsView : public QWidget {
    Q_OBJECT
public:
    explicit BudgetAlertsView(QWidget* parent = nullptr);

    void setResult(const BudgetResult& result);

    // The texts shown now: the counters' (when shown) and the alerts', in order.
    QStringList shownTexts() const;

private:
    void rebuild();
    QWidget* chip(int count, const QString& label, BudgetStatus status);
    QWidget* alertLine(const QString& text, const QString& icon, const QColor& color);

    BudgetResult result_;
    QVBoxLayout* column_;
};

} // namespace vesmor
