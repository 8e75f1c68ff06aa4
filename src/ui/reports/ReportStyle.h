#pragma once

#include <QString>
#include <QVariant>

class QFrame;
class QLabel;
class QWidget;

// The pieces every report output shares: amounts, the message for an empty output, dividers and
// the summary bar under a list.
namespace vesmor::ReportStyle {

// An amount as reports show it: grouped with two decimals, no currency symbol, in the theme's
// negative colour below zero, semibold when `bold`.
QLabel* money(qint64 cents, bool bold, QWidget* parent);
void setMoney(QLabel* label, qint64 cents, bool bold);

// The text colour of an amount in a list (ForegroundRole): the negative colour below zero,
// else nothing, which keeps the list's own text colour.
QVariant moneyForeground(qint64 cents);

// "No transactions match this report.", centred in the space there is.
QWidget* emptyReport(QWidget* parent);

QFrame* divider(QWidget* parent, bool vertical = false);

// A full-width row under a list: what `leading` holds (or nothing), then at the far end `label`
// in semibold and the amount in bold. The returned bar holds both texts as children.
QWidget* summaryBar(QWidget* parent, const QString& label, qint64 cents, QWidget* leading = nullptr);

// A label in the secondary text colour.
QLabel* secondary(const QString& text, QWidget* parent);

} // namespace vesmor::ReportStyle
