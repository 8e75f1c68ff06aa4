#pragma once

#include "budget/BudgetMonth.h"
#include "budget/BudgetPlan.h"

#include <QWidget>

class QMenu;
class QPushButton;
class QToolButton;

namespace vesmor {

class GlyphButton;

// The first block of the budget page: the page's title, the month shown with its menu and
// arrows, "This Month", "Add Budget Category" and the "Budget Tools" menu. It only reports what
// the user chose; the page acts on it.
class BudgetHeader : public QWidget {
    Q_OBJECT
public:
    explicit BudgetHeader(QWidget* parent = nullptr);

    void setMonth(const BudgetMonth& month);
    void setTemplates(const QList<BudgetTemplate>& templates);

    QToolButton* monthMenuButton() const { return monthButton_; }
    GlyphButton* previousButton() const { return previous_; }
    GlyphButton* nextButton() const { return next_; }
    QPushButton* thisMonthButton() const { return thisMonth_; }
    QPushButton* addButton() const { return add_; }
    QToolButton* toolsButton() const { return tools_; }
    QMenu* toolsMenu() const { return toolsMenu_; }

    // The nineteen months the month menu offers: a year before today's month to six after.
    static QList<BudgetMonth> menuMonths();

Q_SIGNALS:
    void monthChosen(const vesmor::BudgetMonth& month);
    void addRequested();
    void copyLastMonthRequested();
    void saveTemplateRequested();
    void applyTemplateRequested(const vesmor::BudgetTemplate& budgetTemplate, bool thisMonthOnly);
    void deleteTemplateRequested(qint64 templateID);

private:
    void fillMonthMenu();
    void fillToolsMenu();

    BudgetMonth month_ = BudgetMonth::current();
    QList<BudgetTemplate> templates_;
    QToolButton* monthButton_;
    QMenu* monthMenu_;
    GlyphButton* previous_;
    GlyphButton* next_;
    QPushButton* thisMonth_;
    QPushButton* add_;
    QToolButton* tools_;
    QMenu* toolsMenu_;
};

} // namespace vesmor
