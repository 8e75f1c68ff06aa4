/*
 * Shows a scrolling run of weeks under a month title, with buttons to step by month or return to
 * today. `window_` holds the month, the range of weeks and the week to scroll to: the buttons
 * change it and go through showWindow, while scrolling by hand updates it without moving the list.
 * A changed range loads the days again, and if they are not at hand the card waits for the store's
 * signal. The constructor loads nothing, so the owner has to call load.
 */
#include "home/MiniCalendarCard.h"

#include "home/CardAccent.h"
#include "home/DashCard.h"
#include "home/MiniWeeksView.h"

#include "core/DateUtil.h"
#include "database/BesideReading.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/GlyphButton.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

using namespace CalendarWeeks;

namespace {

constexpr int weeksHeight = 228;

} // namespace

MiniCalendarCard::MiniCalendarCard(AppStore& store, OpenCalendar openCalendar, QWidget* parent)
    : QFrame(parent)
    , store_(store)
    , openCalendar_(std::move(openCalendar))
{
    setObjectName(QStringLiteral("miniCalendar"));
    setAccessibleName(QStringLiteral("Calendar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("miniCalendarTitle"));
    setTextStyle(title_, TextStyle::title2);
    header->addWidget(title_);
    header->addStretch(1);
    auto* previous = new GlyphButton(QStringLiteral("chevron.left"), QStringLiteral("Previous month"), this);
    previous->setObjectName(QStringLiteral("miniPrevious"));
    previous->setAccessibleName(QStringLiteral("Previous month"));
    auto* today = new QPushButton(QStringLiteral("Today"), this);
    today->setObjectName(QStringLiteral("miniToday"));
    today->setFlat(true);
    auto* next = new GlyphButton(QStringLiteral("chevron.right"), QStringLiteral("Next month"), this);
    next->setObjectName(QStringLiteral("miniNext"));
    next->setAccessibleName(QStringLiteral("Next month"));
    header->addWidget(previous);
    header->addWidget(today);
    header->addWidget(next);
    column->addLayout(header);

    auto* weekdays = new QHBoxLayout;
    weekdays->setSpacing(2);
    for (const char* name : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) {
        auto* label = new QLabel(QString::fromLatin1(name), this);
        label->setAlignment(Qt::AlignCenter);
        setTextStyle(label, TextStyle::caption);
        setTextRole(label, TextRole::secondary);
        weekdays->addWidget(label, 1);
    }
    column->addLayout(weekdays);

    weeks_ = new MiniWeeksView(this);
    weeks_->setFixedHeight(weeksHeight);
    weeks_->setData(&data_);
    column->addWidget(weeks_);

    connect(previous, &QAbstractButton::clicked, this, &MiniCalendarCard::previousMonth);
    connect(next, &QAbstractButton::clicked, this, &MiniCalendarCard::nextMonth);
    connect(today, &QAbstractButton::clicked, this, &MiniCalendarCard::goToToday);
    connect(weeks_, &MiniWeeksView::topWeekScrolled, this, &MiniCalendarCard::userScrolled);
    connect(weeks_, &MiniWeeksView::dayClicked, this, &MiniCalendarCard::openDay);
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == QLatin1String("calendarFilter"))
            load();
    });
    // Connected during construction, so it runs before the connection the page makes later to the
    // same signal.
    connect(&store_, &AppStore::readingBesideFinished, this, &MiniCalendarCard::takeInReading);
    onThemeRestyle(this, [this](const Theme&) { restyle(); });

    // The window comes first, as the view takes its range from it; the scroll follows once the
    // view knows its weeks.
    window_.setup(firstOfMonth(DateUtil::today()));
    weeks_->setWeeks(window_.firstWeek, window_.lastWeek);
    weeks_->scrollToWeek(window_.scrollWeek.value_or(window_.firstWeek));
    restyle();
}

QString MiniCalendarCard::title() const
{
    // The month's name follows the default locale, while the weekday names above the weeks are
    // fixed.
    return QLocale().toString(window_.month, QStringLiteral("MMMM yyyy"));
}

void MiniCalendarCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Made before it joins the page: the title's ink follows the page's colours once it has them.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void MiniCalendarCard::restyle()
{
    title_->setText(title());
    // Only the title's palette is changed. Setting the card's own would raise another
    // PaletteChange and lead back here through changeEvent.
    QPalette colors = title_->palette();
    colors.setColor(QPalette::WindowText, CardAccents::titleInk(CardAccent::calendar, palette()));
    title_->setPalette(colors);
    update();
}

void MiniCalendarCard::load()
{
    // Counts every attempt, also one that finds no data at hand.
    ++loadCount_;
    std::optional<MiniCalendarData> data
        = loadMiniCalendarAtHand(store_, window_.firstWeek, window_.lastWeek);
    // Without data the card keeps the days it has and marks itself as waiting, so that
    // takeInReading tries again.
    reading_ = !data;
    if (!data)
        return;
    data_ = std::move(*data);
    weeks_->setData(&data_);
}

void MiniCalendarCard::takeInReading()
{
    // The slot is not told which reading finished. If the card's days are still missing, load
    // leaves `reading_` set for the next signal; when it is not waiting, readings made for others
    // cause no reload.
    if (reading_)
        load();
}

void MiniCalendarCard::showWindow()
{
    // Kept in a variable because setWeeks brings the two ranges into line, and the load at the end
    // still has to know that they differed.
    const bool grown = window_.firstWeek != weeks_->firstWeek() || window_.lastWeek != weeks_->lastWeek();
    if (grown)
        weeks_->setWeeks(window_.firstWeek, window_.lastWeek);
    // Done after setWeeks, since the week to show may lie in the part just added.
    if (window_.scrollWeek)
        weeks_->scrollToWeek(*window_.scrollWeek);
    title_->setText(title());
    if (grown)
        load();
}

void MiniCalendarCard::previousMonth()
{
    window_.shift(-1);
    showWindow();
}

void MiniCalendarCard::nextMonth()
{
    window_.shift(1);
    showWindow();
}

void MiniCalendarCard::goToToday()
{
    // The week that holds the first of the month, named after this month even when it
    // begins in the last one.
    window_.goTo(firstOfMonth(DateUtil::today()));
    showWindow();
}

void MiniCalendarCard::userScrolled(int week)
{
    // The list stays where the user left it; only the header and the loaded range follow.
    window_.scrolledTo(week);
    // The header names the month most of the shown weeks belong to, not that of a top row
    // which may be mostly the month before.
    window_.month = monthOfWeek(weeks_->middleWeek());
    const bool grown = window_.firstWeek != weeks_->firstWeek() || window_.lastWeek != weeks_->lastWeek();
    if (grown)
        weeks_->setWeeks(window_.firstWeek, window_.lastWeek);
    title_->setText(title());
    // A scroll within the range already set only renames the header and reads nothing.
    if (grown)
        load();
}

void MiniCalendarCard::openDay(const QDate& day)
{
    // Set before the callback, so that the day is already in the store when the calendar opens.
    // The callback may be empty, and calling an empty std::function would throw.
    store_.calendarFocus = day;
    if (openCalendar_)
        openCalendar_();
}

void MiniCalendarCard::paintEvent(QPaintEvent*)
{
    // This class is a QFrame and not a DashCard, so it borrows the frame painting to match the
    // other cards.
    DashCard::paintFrame(*this, CardAccent::calendar, QRect());
}

} // namespace vesmor
