#pragma once

#include <QList>
#include <QString>

class QAbstractItemView;
class QAction;
class QLabel;
class QPoint;
class QWidget;

// Small widgets the budget page and its dialogs build the same way.
namespace vesmor {

// A wrapped caption line in the secondary text colour.
QLabel* budgetCaption(const QString& text, QWidget* parent);

// Pops up a menu of a row's actions at `position` (in the view's viewport); the menu takes the
// actions over and goes when closed. Nothing shows for a row without actions.
void popupRowMenu(QAbstractItemView* view, const QPoint& position, const QList<QAction*>& actions);

} // namespace vesmor
