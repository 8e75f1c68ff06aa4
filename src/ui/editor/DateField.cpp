/*
 * Keeps a date in step with the text typed for it. Typing runs through typed(), single keys
 * through step() or today's date, and both end in change(), which stores and announces the date;
 * setDate() stores without a signal. showDate() rewrites the text and also records the date that
 * focusOutEvent() can fall back to.
 */
#include "editor/DateField.h"

#include "core/DateUtil.h"
#include "editor/TypedDate.h"

#include <QKeyEvent>

namespace vesmor {

DateField::DateField(QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Date"));
    setAccessibleName(QStringLiteral("Date"));
    // textEdited comes only from the user's edits, so the setText() in showDate() does not lead
    // back into typed().
    connect(this, &QLineEdit::textEdited, this, &DateField::typed);
}

void DateField::setDate(const QDateTime& date)
{
    date_ = date;
    if (!hasFocus() || text().isEmpty())
        showDate();
}

void DateField::showDate()
{
    // Typing moves date_ but not this copy, so it holds the date from before the typing until the
    // text is next rewritten.
    beforeTyping_ = date_;
    const QString shown = TypedDate::shown(date_.date());
    if (shown != text())
        setText(shown);
}

void DateField::change(const QDateTime& date)
{
    date_ = date;
    Q_EMIT dateEdited(date_);
}

void DateField::typed(const QString& text)
{
    const std::optional<QDate> day = TypedDate::parse(text, DateUtil::today());
    // The same day again keeps the time of day the date had.
    if (day && *day != date_.date())
        change(day->startOfDay());
}

void DateField::step(int days)
{
    // Adding days to an invalid date stays invalid, so the step keys do nothing while there is no
    // date.
    const QDateTime moved = date_.addDays(days);
    if (!moved.isValid())
        return;
    change(moved);
    showDate();
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed == u"t" || typed == u"T") {
        change(DateUtil::now());
        showDate();
    } else if (typed == u"-" || event->key() == Qt::Key_Down) {
        step(-1);
    } else if (typed == u"+" || typed == u"=" || event->key() == Qt::Key_Up) {
        step(1);
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    // A context menu is no departure: the user comes straight back to the text.
    if (event->reason() != Qt::PopupFocusReason) {
        if (!TypedDate::parse(text(), DateUtil::today()) && beforeTyping_.isValid() && beforeTyping_ != date_)
            change(beforeTyping_);
        showDate();
    }
    QLineEdit::focusOutEvent(event);
}

} // namespace vesmor
