/*
 * Scrolls sideways until the focused line edit can be seen: revealFocusedField finds it and walks
 * up its parents, and revealIn moves the scroll bar of one area.
 */
#include "editor/RevealField.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

namespace vesmor {

namespace {

constexpr int margin = 24;

void revealIn(QAbstractScrollArea* area, QWidget* field)
{
    QScrollBar* bar = area->horizontalScrollBar();
    QWidget* viewport = area->viewport();
    // A range of 0 or 1 counts as nothing to scroll.
    if (!bar || bar->maximum() - bar->minimum() <= 1)
        return;
    const QRect shown = viewport->rect();
    const QRect place(field->mapTo(viewport, QPoint(0, 0)), field->size());
    int shift = 0;
    // The right edge is tested first and wins when both sides are hidden. With shown.right() at
    // 399 and place.right() at 450, shift is 450 + 24 - 399 = 75.
    if (place.right() + margin > shown.right())
        shift = place.right() + margin - shown.right();
    else if (place.left() - margin < shown.left())
        shift = place.left() - margin - shown.left();
    if (shift != 0)
        bar->setValue(qBound(bar->minimum(), bar->value() + shift, bar->maximum()));
}

} // namespace

void revealFocusedField(bool selectText)
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!field)
        return;
    if (selectText)
        field->selectAll();
    // Each scrolling area around the field, inner ones first, is moved as far as it needs.
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up);
            area && area->viewport()->isAncestorOf(field))
            revealIn(area, field);
    }
}

} // namespace vesmor
