/*
 * Sets up the frame of a scrolling page and makes its explanatory labels. The view holds the
 * scroll area, which holds the page, which holds the content that sections are added to.
 */
#include "widgets/PageColumn.h"

#include "themes/ThemedText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

PageColumn::PageColumn(QWidget* view, const QString& pageName, int maxWidth)
    : scroll(new QScrollArea(view))
{
    // This becomes the view's own layout, so the view must not have one already.
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto* page = new QWidget(scroll);
    page->setObjectName(pageName);
    auto* centering = new QHBoxLayout(page);
    centering->setContentsMargins(16, 16, 16, 16);
    content = new QWidget(page);
    content->setMaximumWidth(maxWidth);
    // The content has all the stretch, so it grows to its maximum width before the empty space on
    // the right gets any.
    centering->addWidget(content, 1);
    centering->addStretch(0);
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    scroll->setWidget(page);
}

QLabel* secondaryLabel(QWidget* parent, const QString& text, TextStyle style)
{
    auto* label = new QLabel(text, parent);
    // Without wrapping, a long text would set the least width of the column.
    label->setWordWrap(true);
    setTextStyle(label, style);
    setTextRole(label, TextRole::secondary);
    return label;
}

} // namespace vesmor
