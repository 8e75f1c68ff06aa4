/*
 * Turns the application's focus changes into moves between an editor's cells: add registers the
 * cells, follow maps the focused widget to its cell through cellOf, and moved is emitted when that
 * cell differs from current_.
 */
#include "editor/SharedFocus.h"

#include <QApplication>
#include <QWidget>

namespace vesmor {

SharedFocus::SharedFocus(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void SharedFocus::add(EditField field, QWidget* widget)
{
    cells_.insert(field, widget);
    // A widget that already has the focus sends no focusChanged, so its cell is taken in here.
    if (widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()))
        follow(QApplication::focusWidget());
}

void SharedFocus::set(EditField field, Qt::FocusReason reason)
{
    if (QWidget* cell = cells_.value(field))
        cell->setFocus(reason);
}

std::optional<EditField> SharedFocus::cellOf(const QWidget* widget) const
{
    if (!widget)
        return std::nullopt;
    for (auto cell = cells_.cbegin(); cell != cells_.cend(); ++cell) {
        const QWidget* root = cell.value();
        if (root && (root == widget || root->isAncestorOf(widget)))
            return cell.key();
    }
    return std::nullopt;
}

void SharedFocus::follow(QWidget* now)
{
    const std::optional<EditField> cell = cellOf(now);
    if (cell == current_)
        return;
    const std::optional<EditField> before = current_;
    // Stored before the signal, so slots that ask current() get the new cell.
    current_ = cell;
    Q_EMIT moved(before, cell);
}

} // namespace vesmor
