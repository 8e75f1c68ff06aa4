/*
 * Builds the plain-text caption label and the context menu for item views. popup() returns at
 * once, so the menu lives on the heap and deletes itself on closing.
 */
#include "budget/BudgetWidgets.h"

#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vesmor {

QLabel* budgetCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::caption);
    setTextRole(label, TextRole::secondary);
    return label;
}

void popupRowMenu(QAbstractItemView* view, const QPoint& position, const QList<QAction*>& actions)
{
    if (actions.isEmpty())
        return;
    auto* menu = new QMenu(view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : actions) {
        // addAction() does not take ownership; the reparenting is what ends the actions with the
        // menu.
        action->setParent(menu);
        menu->addAction(action);
    }
    menu->popup(view->viewport()->mapToGlobal(position));
}

} // namespace vesmor
