/*
 * Connects the week grid to the store, the settings and the header controls, and decides when data
 * is read again. Header buttons move `window_` and go through showWindow(), a user's scroll goes
 * through userScrolled(); both keep the position in the store, where appear() finds it at the next
 * show. These paths, store revisions and calendar settings end in scheduleLoad(), which folds a
 * burst of requests into one loadIfChanged(). That calls takeInData() only when loadKey() differs
 * from the last key. While data is not at hand, the reading bar doubles as the flag that
 * readingBesideFinished should try again.
 */
#include "schedule/CalendarView.h"

#include "core/DateUtil.h"
#include "core/SessionRecords.h"
#include "database/BesideReading.h"
#include "prefs/AppSettings.h"
#include "schedule/CalendarDayList.h"
#include "schedule/CalendarSettings.h"
#include "schedule/CalendarWeeksView.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/GlyphButton.h"
#include "widgets/Glyphs.h"
#include "widgets/ReadingBar.h"
#include "widgets/Typography.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesmor {

using namespace CalendarWeeks;

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    // A plain-shadowed frame line is drawn in the foreground colour, so `color` is what tints it;
    // palette(mid) takes the shade from the palette instead of fixing one.
    line->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return line;
}

// The short weekday names over the seven columns of the weeks below, Sunday first; the columns
// follow the weeks' own width, which the scroll bar narrows.
class WeekdayHeader : public QWidget {
public:
    WeekdayHeader(const CalendarWeeksView& weeks, QWidget* parent)
        : QWidget(parent)
        , weeks_(weeks)
    {
        setFixedHeight(fontMetrics().height() + 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = styledFont(this->font(), TextStyle::callout);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        // Measured at each paint from the viewport, which excludes the scroll bar. A viewport 700
        // wide gives columns of 100; column 2 then gets a cell from 206 to 294, so its
        // right-aligned name ends 6 short of the column's edge at 300.
        const double width = weeks_.viewport()->width() / 7.0;
        const QLocale locale;
        for (int column = 0; column < 7; ++column) {
            const int weekday = column == 0 ? 7 : column; // Qt counts Monday as 1 and Sunday as 7
            const QRectF cell(column * width + 6, 0, width - 12, height());
            painter.drawText(
                cell, Qt::AlignRight | Qt::AlignVCenter, locale.dayName(weekday, QLocale::ShortFormat));
        }
    }

private:
    // Held by reference and read while painting, so the weeks must live as long as this header;
    // the page is the parent of both.
    const CalendarWeeksView& weeks_;
};

} // namespace

// Builds and connects the widgets but starts no read itself: that begins in appear(), once the
// page is shown and has a range of weeks.
CalendarView::CalendarView(AppStore& store, OnOpen onOpen, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("calendarPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Created before everything else because the weekday header takes a reference to it, though
    // the layout places it last.
    weeks_ = new CalendarWeeksView(this);
    column->addWidget(buildHeader());
    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("calendarFailure"));
    failure_->setWordWrap(true);
    failure_->setContentsMargins(16, 0, 16, 8);
    failure_->hide();
    column->addWidget(failure_);
    readingBar_ = new ReadingBar(this);
    readingBar_->hide();
    column->addWidget(readingBar_);
    column->addWidget(divider(this));
    auto* weekdays = new WeekdayHeader(*weeks_, this);
    column->addWidget(weekdays);
    column->addWidget(divider(this));
    column->addWidget(weeks_, 1);

    connect(weeks_, &CalendarWeeksView::topWeekScrolled, this, &CalendarView::userScrolled);
    connect(weeks_, &CalendarWeeksView::entryClicked, this, &CalendarView::open);
    connect(weeks_, &CalendarWeeksView::moreClicked, this, &CalendarView::showDayList);
    connect(&store_, &AppStore::revisionChanged, this, &CalendarView::scheduleLoad);
    // The signal comes from the shared store, so it is acted on only while this page is waiting
    // for data. takeInData() then asks again for the range and settings as they are now.
    connect(&store_, &AppStore::readingBesideFinished, this, [this] {
        if (reading())
            takeInData();
    });
    // Only keys starting with "calendar" can change what is loaded or what the header shows; any
    // other key just repaints. `this` as the context ends the connection with the page, as the
    // notifier is shared.
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this, weekdays](const QString& key) {
        if (key.startsWith(QLatin1String("calendar"))) {
            refreshHeader();
            scheduleLoad();
        }
        weeks_->viewport()->update(); // a new currency redraws every amount
        weekdays->update();
    });
    connect(&ThemeStore::shared(), &ThemeStore::changed, this, [this, weekdays] {
        weeks_->viewport()->update();
        weekdays->update();
        refreshHeader();
    });
    refreshHeader();
}

QWidget* CalendarView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);

    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("calendarTitle"));
    title_->setTextFormat(Qt::RichText);
    setTextStyle(title_, TextStyle::title2);
    row->addWidget(title_);

    filterGlyph_ = new QLabel(header);
    row->addWidget(filterGlyph_);
    filtered_ = new QLabel(QStringLiteral("Filtered"), header);
    filtered_->setObjectName(QStringLiteral("calendarFiltered"));
    setTextStyle(filtered_, TextStyle::caption);
    row->addWidget(filtered_);
    clearFilters_ = new QLabel(QStringLiteral("<a href=\"clear\">Clear Filters</a>"), header);
    clearFilters_->setObjectName(QStringLiteral("calendarClearFilters"));
    setTextStyle(clearFilters_, TextStyle::caption);
    clearFilters_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Clearing means saving the default configuration of the thisMonth type; the handler touches
    // neither the header nor the weeks itself.
    connect(clearFilters_, &QLabel::linkActivated, this,
        [] { CalendarSettings::saveConfig(ReportConfig::forType(ReportType::thisMonth)); });
    row->addWidget(clearFilters_);
    row->addStretch(1);

    auto* previous
        = new GlyphButton(QStringLiteral("chevron.left"), QStringLiteral("Previous month"), header);
    previous->setObjectName(QStringLiteral("calendarPrevious"));
    previous->setAccessibleName(QStringLiteral("Previous month"));
    connect(previous, &QToolButton::clicked, this, [this] { shift(-1); });
    row->addWidget(previous);
    auto* today = new QToolButton(header);
    today->setObjectName(QStringLiteral("calendarToday"));
    today->setText(QStringLiteral("Today"));
    today->setAutoRaise(true);
    connect(today, &QToolButton::clicked, this, &CalendarView::goToToday);
    row->addWidget(today);
    auto* next = new GlyphButton(QStringLiteral("chevron.right"), QStringLiteral("Next month"), header);
    next->setObjectName(QStringLiteral("calendarNext"));
    next->setAccessibleName(QStringLiteral("Next month"));
    connect(next, &QToolButton::clicked, this, [this] { shift(1); });
    row->addWidget(next);

    options_ = new QToolButton(header);
    options_->setObjectName(QStringLiteral("calendarOptions"));
    options_->setAccessibleName(QStringLiteral("Calendar options"));
    options_->setToolTip(QStringLiteral("Calendar options"));
    options_->setAutoRaise(true);
    options_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(options_);
    // Makes a checkable menu entry that passes its new state to a settings function. toggled also
    // fires when code changes the check mark, not just on a click, which is why refreshHeader()
    // blocks signals.
    const auto toggle = [menu](const QString& text, void (*write)(bool)) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        connect(action, &QAction::toggled, menu, [write](bool on) { write(on); });
        return action;
    };
    showTransactions_ = toggle(QStringLiteral("Show Transactions"), &CalendarSettings::setShowTransactions);
    showBalances_ = toggle(QStringLiteral("Show Balances"), &CalendarSettings::setShowBalances);
    showInvestments_
        = toggle(QStringLiteral("Show Investment Changes"), &CalendarSettings::setShowInvestments);
    options_->setMenu(menu);
    row->addWidget(options_);
    return header;
}

// Brings the title, filter note, icons and check marks in line with `window_`, the settings and
// the theme. It needs the widgets from buildHeader(), and can be called at any time after that
// since it only reads the state it shows.
void CalendarView::refreshHeader()
{
    const QLocale locale;
    // The label renders rich text, so the month name is escaped before it goes between the tags;
    // the accessible name below carries the same words without markup.
    title_->setText(QStringLiteral("<b>%1</b> %2")
                        .arg(locale.monthName(window_.month.month()).toHtmlEscaped(),
                            QString::number(window_.month.year())));
    title_->setAccessibleName(
        locale.monthName(window_.month.month()) + QLatin1Char(' ') + QString::number(window_.month.year()));

    const Theme theme = ThemeStore::shared().effective();
    const QColor secondary = ThemePaint::secondaryText(theme, palette());
    const bool filtered = CalendarSettings::isFiltered(CalendarSettings::config());
    // A pixmap has its colour and resolution baked in, so it is made anew here for the current
    // theme and the screen's pixel ratio.
    filterGlyph_->setPixmap(Glyphs::pixmap(
        QStringLiteral("line.3.horizontal.decrease.circle"), secondary, 13, devicePixelRatioF()));
    // HexArgb keeps the alpha of the secondary colour, which the default name format would drop.
    filtered_->setStyleSheet(QStringLiteral("color: %1;").arg(secondary.name(QColor::HexArgb)));
    filterGlyph_->setVisible(filtered);
    filtered_->setVisible(filtered);
    clearFilters_->setVisible(filtered);

    options_->setIcon(QIcon(Glyphs::pixmap(
        QStringLiteral("gearshape"), palette().color(QPalette::WindowText), 16, devicePixelRatioF())));
    // Without the blockers, setChecked() would emit toggled and write the setting just read
    // straight back.
    const QSignalBlocker blockTransactions(showTransactions_);
    const QSignalBlocker blockBalances(showBalances_);
    const QSignalBlocker blockInvestments(showInvestments_);
    showTransactions_->setChecked(CalendarSettings::showTransactions());
    showBalances_->setChecked(CalendarSettings::showBalances());
    showInvestments_->setChecked(CalendarSettings::showInvestments());
}

void CalendarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored. Skipping them keeps the user's scroll position, which appear() would set again.
    if (!event->spontaneous())
        appear();
}

void CalendarView::appear()
{
    // A requested date wins over the remembered position and is used up here, so the next show
    // falls back to the stored month and week. The highlight is not cleared in that other case: it
    // stays on the last requested day.
    if (store_.calendarFocus) {
        const QDate focus = *store_.calendarFocus;
        window_.setup(firstOfMonth(focus));
        window_.scrollWeek = weekID(focus);
        highlightISO_ = DateUtil::iso(focus);
        store_.calendarFocus.reset();
    } else {
        // setup() comes first because the check below needs its week range. A remembered week
        // outside that range is ignored, leaving the scroll target to setup() or, failing that, to
        // the first week.
        window_.setup(store_.calendarMonth.value_or(firstOfMonth(DateUtil::today())));
        if (store_.calendarWeek && *store_.calendarWeek >= window_.firstWeek
            && *store_.calendarWeek <= window_.lastWeek)
            window_.scrollWeek = *store_.calendarWeek;
    }
    // Being back on the calendar ends the return trip that open() noted.
    store_.setCalendarReturnAccount(std::nullopt);
    weeks_->setHighlight(highlightISO_);
    weeks_->setWeeks(window_.firstWeek, window_.lastWeek);
    weeks_->scrollToWeek(window_.scrollWeek.value_or(window_.firstWeek));
    refreshHeader();
    scheduleLoad();
}

// Shows a move made by the page itself. The weeks get their new range before the scroll, so that
// the target lies within it; without a scroll target the view and the stored week stay as they
// are, while the month is stored regardless.
void CalendarView::showWindow()
{
    weeks_->setWeeks(window_.firstWeek, window_.lastWeek);
    if (window_.scrollWeek) {
        weeks_->scrollToWeek(*window_.scrollWeek);
        store_.calendarWeek = *window_.scrollWeek;
    }
    store_.calendarMonth = window_.month;
    refreshHeader();
    scheduleLoad();
}

void CalendarView::shift(int months)
{
    window_.shift(months);
    showWindow();
}

void CalendarView::goToToday()
{
    window_.goToToday(DateUtil::today());
    showWindow();
}

// Takes over a position the user has already scrolled to, so unlike showWindow() it never scrolls.
// The range is handed back to the weeks only when scrolledTo() has changed it.
void CalendarView::userScrolled(int week)
{
    window_.scrolledTo(week);
    store_.calendarWeek = week;
    store_.calendarMonth = window_.month;
    if (window_.firstWeek != weeks_->firstWeek() || window_.lastWeek != weeks_->lastWeek())
        weeks_->setWeeks(window_.firstWeek, window_.lastWeek);
    refreshHeader();
    scheduleLoad();
}

QString CalendarView::loadKey() const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // Weeks 10 to 20 at revision 5 with transactions and balances on and investments off give
    // "10|20|5|true|true|false|" followed by the filter's JSON. Anything new that affects the
    // loaded data must join the key, or changing it would not cause a read.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|")
               .arg(window_.firstWeek)
               .arg(window_.lastWeek)
               .arg(store_.revision())
               .arg(flag(CalendarSettings::showTransactions()), flag(CalendarSettings::showBalances()),
                   flag(CalendarSettings::showInvestments()))
        + CalendarSettings::filterJSON();
}

void CalendarView::scheduleLoad()
{
    // A request is already waiting and will build its key when it runs, so it covers this change
    // too. The flag falls just before that load, letting later changes schedule another.
    if (loadScheduled_)
        return;
    loadScheduled_ = true;
    // A change still on its way to the disk is read once it is in, not while the window waits.
    QTimer::singleShot(0, this, [this] {
        store_.whenFileFree(this, [this] {
            loadScheduled_ = false;
            loadIfChanged();
        });
    });
}

void CalendarView::loadIfChanged()
{
    // Store and settings signals can arrive before the page was ever shown; there is no range to
    // read until appear() sets one.
    if (!window_.isSetUp())
        return;
    const QString key = loadKey();
    if (key == loadedKey_)
        return;
    // Recorded before the data is there, so repeated requests with the same key do not ask again
    // while a read is under way; its end is handled by readingBesideFinished.
    loadedKey_ = key;
    takeInData();
}

bool CalendarView::reading() const
{
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false whenever
    // the whole page is off screen, and a finished read would then be missed.
    return !readingBar_->isHidden();
}

void CalendarView::takeInData()
{
    // The range runs from the first week's Sunday to the last week's Saturday, hence the 6 days:
    // weeks 10 to 20 cover 77 days. An empty result means the data is still being read, and
    // `data_` is left alone so the weeks keep what they show.
    std::optional<CalendarMonthData> data
        = loads_.atHand(store_, CalendarSettings::config(), weekStart(window_.firstWeek),
            weekStart(window_.lastWeek).addDays(6), CalendarSettings::showTransactions(),
            CalendarSettings::showBalances(), CalendarSettings::showInvestments());
    readingBar_->setVisible(!data);
    if (!data)
        return;
    data_ = std::move(*data);
    // The weeks receive the address of the member, not a copy, so `data_` must stay in place for
    // as long as they use it.
    weeks_->setData(&data_, CalendarSettings::showBalances());
    failure_->setText(QStringLiteral("Some of the calendar could not be read, so balances may be missing: ")
        + data_.failure);
    failure_->setVisible(!data_.failure.isEmpty());
}

void CalendarView::open(const CalendarEntry& entry)
{
    // Investment entries and entries without a transaction id have no row to select. The fresh
    // UUID makes each request distinct, even for the same row twice. Both store values are set
    // before onOpen_ runs, so that whatever it opens can find them.
    if (entry.kind != CalendarEntry::Kind::investment && entry.txnID != 0)
        store_.setHighlightRequest(HighlightRequest {entry.accountID, entry.txnID, QUuid::createUuid()});
    store_.setCalendarReturnAccount(entry.accountID);
    if (onOpen_)
        onOpen_(SidebarItem::accountOf(entry.accountID));
}

void CalendarView::showDayList(const QString& dayISO, const QRect& globalAnchor)
{
    // At most one popover is open at a time. `dayList_` is a QPointer, so it turns null by itself
    // if the popover has been deleted.
    if (dayList_)
        dayList_->close();
    // value() yields a copy of the day's entries, or an empty list for a day without any, so the
    // popover does not point into `data_`, which a reload replaces.
    dayList_ = new CalendarDayList(dayISO, data_.entries.value(dayISO), this);
    connect(dayList_, &CalendarDayList::entryChosen, this, &CalendarView::open);
    dayList_->popUp(globalAnchor);
}

} // namespace vesmor
