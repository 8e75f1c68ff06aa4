#pragma once

#include "budget/BudgetResult.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vesmor {

// A capsule filled by spending against a budget in the colour of its status, with a tick at
// the share of the month gone by.
class BudgetTypeBar : public QWidget {
    Q_OBJECT
public:
    BudgetTypeBar(
        qint64 spent, qint64 budget, std::optional<double> pace, int height, QWidget* parent = nullptr);

    // 1 for a budget below a cent with anything spent, else spent over budget within 0…1.
    static double fillFraction(qint64 spent, qint64 budget);
    QColor fillColor() const;
    std::optional<double> pace() const { return pace_; }

    QSize sizeHint() const override { return QSize(200, height_ + 6); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 spent_;
    qint64 budget_;
    std::optional<double> pace_;
    int height_;
};

// The month's budget lines grouped by cost type (Fixed, Flexible, Non-Monthly): per type its
// monthly budget, a bar with the month's pace, what was spent and what remains. Outside the
// compact form a type's header opens a table of its categories, whose rows are chosen with
// `onSelect`.
class BudgetTypeSummaryView : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const BudgetRow&)>;

    BudgetTypeSummaryView(bool compact, OnSelect onSelect = {}, QWidget* parent = nullptr);

    // Shows another result; open types stay open.
    void setResult(const BudgetResult& result);
    const QSet<QString>& expanded() const { return expanded_; }
    // Opens or closes the category table of a type, as a click on its header does.
    void toggle(BudgetCostType type);

private:
    void rebuild();
    QWidget* block(const BudgetTypeTotal& total, std::optional<double> pace);
    QWidget* typeHeader(const BudgetTypeTotal& total, qint64 budget, bool open);
    QWidget* details(const BudgetTypeTotal& total);

    bool compact_;
    OnSelect onSelect_;
    BudgetResult result_;
    QSet<QString> expanded_;
    QVBoxLayout* column_;
};

} // namespace vesmor
