/*
 * Runs a calculation inside an ordinary line edit. Each text change goes through textDidChange(),
 * which lets CalcEntry normalise the text, updates the bubble and the calculating state, and tells
 * the host unless the host set the text itself. commit() replaces the calculation with its result
 * by the same path, from Return, Tab or the loss of focus.
 */
#include "editor/CalcField.h"

#include "editor/CalcBubble.h"
#include "editor/CalcEntry.h"
#include "widgets/Figures.h"

#include <QApplication>
#include <QKeyEvent>

namespace vesmor {

CalcField::CalcField(const QString& prompt, QWidget* parent)
    : QLineEdit(parent)
    , bubble_(new CalcBubble(this))
{
    setPlaceholderText(prompt);
    setAccessibleName(prompt);
    // Amounts typed here line up with the list's figures above and below.
    setFont(Figures::font(font()));
    setToolTip(QStringLiteral("Type = to calculate right here, for example =12.50*3+4"));
    connect(this, &QLineEdit::textChanged, this, &CalcField::textDidChange);
}

bool CalcField::isCalculating() const
{
    return calculating_;
}

void CalcField::setAmountText(const QString& text)
{
    // Stops a host that echoes amountEdited() back from resetting the text and moving the cursor.
    if (text == QLineEdit::text())
        return;
    hostSetting_ = true;
    // Set before setText(), so that textDidChange() compares the host's text with itself and not
    // with the old one.
    previous_ = text;
    setText(text);
    hostSetting_ = false;
}

void CalcField::textDidChange(const QString& text)
{
    if (rewriting_)
        return;
    const CalcEntry::Edit edit = CalcEntry::edited(previous_, text);
    // Kept from the moment the calculation began; later keystrokes leave it alone, and Escape
    // restores it.
    if (edit.began)
        before_ = *edit.began;
    if (edit.text != text) {
        // setText() calls textDidChange() again before it returns, and the flag makes that inner
        // call do nothing.
        rewriting_ = true;
        setText(edit.text);
        rewriting_ = false;
    }
    previous_ = edit.text;
    publishCalculating();
    if (!hostSetting_)
        Q_EMIT amountEdited(edit.text);
}

void CalcField::publishCalculating()
{
    const bool calculating = CalcEntry::isCalculating(text());
    if (calculating) {
        const CalcEntry::Preview preview = CalcEntry::preview(text());
        // The bubble is refreshed on every change, while calculatingChanged() goes out just when
        // the state flips.
        bubble_->showPreview(preview.text, preview.isResult);
    } else {
        bubble_->hideAway();
    }
    if (calculating != calculating_) {
        calculating_ = calculating;
        Q_EMIT calculatingChanged(calculating_);
    }
}

bool CalcField::commit()
{
    // Having nothing to calculate counts as success, so a second call after Tab and the focus loss
    // does no harm.
    if (!calculating_)
        return true;
    const std::optional<QString> result = CalcEntry::committed(text());
    if (!result)
        return false;
    setText(*result);
    return true;
}

bool CalcField::event(QEvent* event)
{
    // Tab moves the focus before any key handler runs, so the calculation is written here.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
            commit();
            Q_EMIT left();
        } else if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) {
            // Going back leaves the calculation for the focus loss to write.
            Q_EMIT left();
        }
    }
    return QLineEdit::event(event);
}

void CalcField::keyPressEvent(QKeyEvent* event)
{
    // Read before commit(), which resets calculating_ when the result goes in.
    const bool calculating = calculating_;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (calculating && !commit())
            QApplication::beep();
        Q_EMIT left();
        if (calculating) {
            // The result is in place; the next Return reaches the host.
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (calculating) {
            setText(before_);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CalcField::focusOutEvent(QFocusEvent* event)
{
    // A popup such as the context menu takes the focus for a moment; the user has not left the
    // field.
    if (event->reason() != Qt::PopupFocusReason) {
        commit();
        Q_EMIT left();
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace vesmor
