#pragma once

class QFrame;
class QLayout;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace vesmor {

// A one-pixel plain horizontal rule between the rows of a list made of widgets.
QFrame* rowDivider(QWidget* parent);

// Empties a layout that is about to be filled anew, rows laid out within it included: its widgets
// hide at once and are deleted once the events that may still reach them have run (a palette
// change, say, which the application hands to every widget from a list made beforehand).
void clearLayout(QLayout* layout);

// A list page's scrolling face: a column at most 640 wide on the left, with the page's title
// ("pageTitle") at its top. Rows go into `list`; the caller puts `scroll` where it belongs.
struct ColumnPage {
    QScrollArea* scroll;
    QWidget* column;
    QVBoxLayout* list;
};
ColumnPage columnPage(QWidget* parent, const QString& objectName, const QString& title);

} // namespace vesmor
