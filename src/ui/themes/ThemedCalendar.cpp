#include "themes/ThemedCalendar.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QToolButton>

namespace vesmor {

namespace {

void restyle(QCalendarWidget* calendar, const Theme& theme)
{
    QPalette palette = QApplication::palette(calendar);
    const QColor ground = palette.color(QPalette::Active, QPalette::Base);
    // The grid greys the days outside the month shown with the disabled text of its palette; the
    // grid itself is never disabled, so that grey can be made to read.
    palette.setColor(QPalette::Disabled, QPalette::Text,
        ThemePaint::readable(palette.color(QPalette::Disabled, QPalette::Text), ground));
    calendar->setPalette(palette);

    QTextCharFormat weekend;
    weekend.setForeground(ThemePaint::readable(ThemePaint::negative(theme), ground));
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(day, weekend);

    // The month and year sit on the accent in its plate's ink; the month's menu mark is drawn in
    // the button's own text colour, which is made the same.
    for (QToolButton* button : calendar->findChildren<QToolButton*>()) {
        QPalette marks = button->palette();
        const QColor ink = marks.color(QPalette::HighlightedText);
        for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
            marks.setColor(role, ink);
        button->setPalette(marks);
    }
}

} // namespace

void followThemes(QCalendarWidget* calendar)
{
    onThemeRestyle(calendar, [calendar](const Theme& theme) { restyle(calendar, theme); });
    restyle(calendar, ThemeStore::shared().effective());
}

} // namespace vesmor
