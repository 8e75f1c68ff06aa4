#pragma once

#include "widgets/Typography.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vesmor {

// A page that scrolls up and down only: its sections stand in one column, 16 px inside the page
// and no wider than `maxWidth`, to the left of what room is left. The scroll area takes no focus,
// so that Tab goes straight to the page's lists; the page scrolls to whichever has the focus.
struct PageColumn {
    QScrollArea* scroll;
    QWidget* content; // the parent of the sections
    QVBoxLayout* column; // sections 14 px apart

    // Fills `view` with the scroll area; `pageName` names the scrolled page.
    PageColumn(QWidget* view, const QString& pageName, int maxWidth);
};

// Wrapped text in the secondary colour, as the pages' explanations are.
QLabel* secondaryLabel(QWidget* parent, const QString& text, TextStyle style);

} // namespace vesmor
