#pragma once

#include "graphs/GraphSeries.h"

#include <QWidget>

class QGridLayout;

namespace vesmor {

// The figures under the balance chart: for each line its start, its value now, the change and
// the change in percent, gains in the positive colour and losses in the negative one.
class BalanceSummary : public QWidget {
    Q_OBJECT
public:
    explicit BalanceSummary(QWidget* parent = nullptr);

    // `withNote` adds the reminder that a combined line counts deposits and withdrawals.
    void setSeries(const QList<GraphSeries>& series, bool withNote);
    // The texts of one row's five cells.
    QStringList rowTexts(int row) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QList<GraphSeries> series_;
    bool withNote_ = false;
    QGridLayout* grid_;
};

} // namespace vesmor
