/*
 * Builds a form that edits its own copy of a schedule rule and hands it to a callback on saving.
 * The controls write into rule_ and then call ruleChanged, which renews the preview of coming
 * dates and hides an old problem message. A new frequency or start date also rebuilds the controls
 * in everyBox_, which depend on both. save gives the rule to onSave_: a returned text is shown and
 * keeps the sheet open, no text dismisses it. The two column builders run before problem_ exists,
 * so they must not call ruleChanged themselves, only from handlers that run later.
 */
#include "schedule/ScheduleSheet.h"

#include "core/DateUtil.h"
#include "editor/DateField.h"
#include "editor/TypedDate.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedCalendar.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"

#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The day number kept for the last day of a month; it lies outside 1 to 31, so it cannot be
// mistaken for a real day.
constexpr int kLastDay = 0;

// The frame around the frequency's own controls: a thin rounded outline in the secondary text
// colour at half strength, drawn from the theme at every paint.
class OutlineBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemePaint::secondaryText(ThemeStore::shared().effective(), palette()), 1));
        painter.setOpacity(0.5);
        // The inset of half a pixel centres the line of one pixel on whole pixels and keeps it
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// A number field bound to an integer of the rule; text that is not a number leaves it as it was.
QLineEdit* numberField(int value, const QString& placeholder, int width, QWidget* parent)
{
    auto* field = new QLineEdit(QString::number(value), parent);
    field->setPlaceholderText(placeholder);
    // The placeholder is hidden while the field holds a number, so the same words name the field
    // for assistive technology.
    field->setAccessibleName(placeholder);
    field->setAlignment(Qt::AlignRight);
    // An empty field can still occur while typing. The callers therefore check toInt before they
    // touch the rule.
    field->setValidator(new QIntValidator(0, 99999, field));
    field->setFixedWidth(width);
    return field;
}

// Widgets are deleted at once, not later, so this must not run from a signal of a widget inside
// the layout. rebuildEveryBox keeps to that: it is called for the frequency menu, the calendar and
// the Today button, which stand outside the box.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // takeAt hands the item over to the caller. A nested layout is its own item, so this
        // deletes it too, after the call above has emptied it.
        delete item;
    }
}

// The second day of a rule twice a month: two weeks from the first, within the month.
int secondDayFor(int dayOfMonth)
{
    // The 5th gives the 19th, the 14th the 28th, the 15th the 1st and the 31st the 17th; kLastDay,
    // 0, gives the 14th. For these inputs the result lies between 1 and 28, a day that every month
    // has, and differs from the first day.
    return dayOfMonth > 14 ? dayOfMonth - 14 : dayOfMonth + 14;
}

} // namespace

ScheduleSheet::ScheduleSheet(const QString& title, const ScheduleRule& rule, const QStringList& weekdays,
    OnSave onSave, QWidget* parent)
    : QWidget(parent)
    , rule_(rule)
    , weekdays_(weekdays)
    , onSave_(std::move(onSave))
{
    setObjectName(QStringLiteral("scheduleSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* heading = new QLabel(QStringLiteral("Schedule “") + title + QStringLiteral("”"), this);
    heading->setObjectName(QStringLiteral("scheduleSheetTitle"));
    setTextStyle(heading, TextStyle::title3);
    // Taken after setTextStyle, so that the heavier weight is added to the title style instead of
    // being replaced by it.
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    column->addWidget(heading);

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addWidget(buildRuleColumn(), 0, Qt::AlignTop);
    row->addWidget(buildStartColumn(), 0, Qt::AlignTop);
    column->addLayout(row);

    problem_ = new ValidationMessageView(this);
    problem_->hide();
    column->addWidget(problem_);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setDefault(true);
    // Return on a focused button presses that button; anywhere else it saves.
    cancel_->setAutoDefault(true);
    save_->setAutoDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(save_, &QPushButton::clicked, this, &ScheduleSheet::save);

    // Set once the children exist, since the size hint is worked out from them; 580 is the least
    // width.
    setFixedWidth(std::max(580, sizeHint().width()));
    // Fills the preview for the first time. It needs both next_ and problem_, so it comes after
    // the columns and the message view are made.
    ruleChanged();
}

QWidget* ScheduleSheet::buildRuleColumn()
{
    auto* host = new QWidget(this);
    host->setFixedWidth(350);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* scheduleBlock = new QVBoxLayout;
    scheduleBlock->setSpacing(4);
    scheduleBlock->addWidget(plainLabel(QStringLiteral("Schedule:"), host));
    repeats_ = new QComboBox(host);
    repeats_->setObjectName(QStringLiteral("repeatsMenu"));
    repeats_->setAccessibleName(QStringLiteral("Frequency"));
    repeats_->setFixedWidth(220);
    const QList<QList<ScheduleFrequency>>& groups = ScheduleFrequencies::menuGroups();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // A separator takes up an index of its own, so items are found by the frequency stored
        // with them and not by position.
        if (g > 0)
            repeats_->insertSeparator(repeats_->count());
        for (const ScheduleFrequency frequency : groups.at(g))
            repeats_->addItem(ScheduleFrequencies::rawValue(frequency), int(frequency));
    }
    repeats_->setCurrentIndex(repeats_->findData(int(rule_.frequency)));
    scheduleBlock->addWidget(repeats_, 0, Qt::AlignLeft);
    column->addLayout(scheduleBlock);
    // activated fires for the user's choice only, so setting the current index from code does not
    // write back into the rule.
    connect(repeats_, &QComboBox::activated, this, [this](int index) {
        const QVariant data = repeats_->itemData(index);
        // A separator carries no data; without this check it would be read as the frequency
        // numbered 0.
        if (!data.isValid())
            return;
        rule_.frequency = ScheduleFrequency(data.toInt());
        // Twice a month on one day is once a month entered twice: the second day starts two
        // weeks from the first.
        if (rule_.secondDay == rule_.dayOfMonth)
            rule_.secondDay = secondDayFor(rule_.dayOfMonth);
        // Comes after the second day is settled, because the new pickers take their values from
        // rule_ as they are made.
        rebuildEveryBox();
        ruleChanged();
    });

    everyBox_ = new OutlineBox(host);
    everyBox_->setObjectName(QStringLiteral("everyBox"));
    auto* everyRow = new QHBoxLayout(everyBox_);
    everyRow->setContentsMargins(8, 8, 8, 8);
    everyRow->setSpacing(6);
    column->addWidget(everyBox_);
    // The box must have its layout by now, since rebuildEveryBox fetches it from there.
    rebuildEveryBox();

    auto* endsRow = new QHBoxLayout;
    endsRow->setSpacing(6);
    endsRow->addWidget(plainLabel(QStringLiteral("Ends:"), host));
    ends_ = new QComboBox(host);
    ends_->setObjectName(QStringLiteral("endsMenu"));
    ends_->setAccessibleName(QStringLiteral("Ends"));
    ends_->setFixedWidth(110);
    ends_->addItem(QStringLiteral("never"), int(ScheduleEnd::never));
    ends_->addItem(QStringLiteral("after"), int(ScheduleEnd::count));
    ends_->addItem(QStringLiteral("on date"), int(ScheduleEnd::date));
    ends_->setCurrentIndex(ends_->findData(int(rule_.end)));
    endsRow->addWidget(ends_);
    endCount_ = numberField(rule_.endCount, QStringLiteral("Number of occurrences"), 50, host);
    endCount_->setObjectName(QStringLiteral("endCount"));
    endsRow->addWidget(endCount_);
    endCountUnit_ = plainLabel(QStringLiteral("occurrence(s)"), host);
    endsRow->addWidget(endCountUnit_);
    endDate_ = new DateField(host);
    endDate_->setObjectName(QStringLiteral("endDate"));
    endDate_->setAccessibleName(QStringLiteral("End date"));
    endDate_->setFixedWidth(110);
    // The field works with a date and time, while the rule keeps only the date; the handler below
    // drops the time again.
    endDate_->setDate(rule_.endDate.startOfDay());
    endsRow->addWidget(endDate_);
    endsRow->addStretch();
    column->addLayout(endsRow);
    connect(ends_, &QComboBox::activated, this, [this](int index) {
        rule_.end = ScheduleEnd(ends_->itemData(index).toInt());
        showEndControls();
        ruleChanged();
    });
    // textEdited reports typing only. A number takes effect with each keystroke, without waiting
    // for Return.
    connect(endCount_, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int count = text.toInt(&ok);
        if (ok) {
            rule_.endCount = count;
            ruleChanged();
        }
    });
    connect(endDate_, &DateField::dateEdited, this, [this](const QDateTime& date) {
        rule_.endDate = date.date();
        ruleChanged();
    });
    // Called once the count, its unit and the date field all exist, because it sets the visibility
    // of each.
    showEndControls();

    auto* nextRow = new QHBoxLayout;
    nextRow->setSpacing(6);
    nextRow->addWidget(plainLabel(QStringLiteral("Next:"), host), 0, Qt::AlignTop);
    // Stays empty until the constructor's closing ruleChanged.
    next_ = new QLabel(host);
    next_->setObjectName(QStringLiteral("nextDates"));
    next_->setWordWrap(true);
    setTextRole(next_, TextRole::secondary);
    nextRow->addWidget(next_, 1, Qt::AlignTop);
    column->addLayout(nextRow);
    column->addStretch();
    return host;
}

QWidget* ScheduleSheet::buildStartColumn()
{
    auto* host = new QWidget(this);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("Starting on or after:"), host));
    calendar_ = new QCalendarWidget(host);
    calendar_->setObjectName(QStringLiteral("startCalendar"));
    calendar_->setAccessibleName(QStringLiteral("Start date"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weeks start on Sunday here as on the Calendar page, whatever the locale says. The grid takes
    // its first weekday again from its locale whenever that changes (as when the sheet is placed
    // in the window), so it keeps a locale of its own: the program's fixed one.
    calendar_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    // Selected before selectionChanged is connected, so that opening the sheet does not run
    // setStart.
    calendar_->setSelectedDate(rule_.start);
    followThemes(calendar_);
    // The month grid is a scroll area, which would ask the dialog for all the height there is;
    // the sheet keeps the height of its contents.
    for (QAbstractScrollArea* grid : calendar_->findChildren<QAbstractScrollArea*>()) {
        grid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The month grid takes Return for itself; in this sheet it saves, as everywhere else.
        grid->installEventFilter(this);
    }
    column->addWidget(calendar_);
    auto* today = new QPushButton(QStringLiteral("Today"), host);
    today->setObjectName(QStringLiteral("todayButton"));
    column->addWidget(today);
    // Also fires when the Today button selects a date; setStart then finds the start unchanged and
    // returns.
    connect(
        calendar_, &QCalendarWidget::selectionChanged, this, [this] { setStart(calendar_->selectedDate()); });
    connect(today, &QPushButton::clicked, this, [this] {
        // The rule is changed first and the calendar second, so the box is rebuilt once and not
        // twice.
        setStart(DateUtil::today());
        calendar_->setSelectedDate(rule_.start);
    });
    return host;
}

// Swaps the box's controls for those of the current frequency. The controls keep nothing of their
// own: each starts from rule_ and writes back to it, so throwing them away loses no input. There
// is no default case, so a frequency without a case here would show an empty box.
void ScheduleSheet::rebuildEveryBox()
{
    // The cast holds because buildRuleColumn gives the box a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(everyBox_->layout());
    clearLayout(row);
    switch (rule_.frequency) {
    case ScheduleFrequency::twiceMonth:
        row->addWidget(plainLabel(QStringLiteral("Twice a month on the"), everyBox_));
        row->addWidget(dayPicker(rule_.dayOfMonth, [this](int day) { rule_.dayOfMonth = day; }));
        row->addWidget(plainLabel(QStringLiteral("and"), everyBox_));
        row->addWidget(dayPicker(rule_.secondDay, [this](int day) { rule_.secondDay = day; }));
        break;
    case ScheduleFrequency::estimatedTaxes: {
        auto* note = plainLabel(
            QStringLiteral("Due Jan 15, Apr 15, Jun 15 and Sep 15 (next Monday when it falls on a weekend)"),
            everyBox_);
        note->setWordWrap(true);
        // The stretch lets the long note take the row's width and wrap there.
        row->addWidget(note, 1);
        break;
    }
    case ScheduleFrequency::daily:
        addIntervalField(row, QStringLiteral("day(s)"));
        break;
    case ScheduleFrequency::weekly:
        addIntervalField(row, QStringLiteral("week(s)"));
        addWeekdayPicker(row);
        break;
    case ScheduleFrequency::monthly:
        addIntervalField(row, QStringLiteral("month(s)"));
        row->addWidget(plainLabel(QStringLiteral("on the"), everyBox_));
        row->addWidget(dayPicker(rule_.dayOfMonth, [this](int day) { rule_.dayOfMonth = day; }));
        row->addWidget(plainLabel(QStringLiteral("day"), everyBox_));
        break;
    case ScheduleFrequency::yearly:
        addIntervalField(row, QStringLiteral("year(s)"));
        break;
    case ScheduleFrequency::everyTwoWeeks:
        addFixedInterval(row, 2, QStringLiteral("week(s)"));
        addWeekdayPicker(row);
        break;
    case ScheduleFrequency::everyFourWeeks:
        addFixedInterval(row, 4, QStringLiteral("week(s)"));
        addWeekdayPicker(row);
        break;
    case ScheduleFrequency::quarterly:
    case ScheduleFrequency::twiceYear:
        // The 3 or 6 months are only shown here; the rule holds the frequency itself, and its
        // interval is not changed.
        addFixedInterval(
            row, rule_.frequency == ScheduleFrequency::quarterly ? 3 : 6, QStringLiteral("month(s)"));
        row->addWidget(plainLabel(QStringLiteral("on the"), everyBox_));
        row->addWidget(dayPicker(rule_.dayOfMonth, [this](int day) { rule_.dayOfMonth = day; }));
        row->addWidget(plainLabel(QStringLiteral("day"), everyBox_));
        break;
    }
    row->addStretch();
}

// The daily, weekly, monthly and yearly frequencies share rule_.interval, so a number typed for
// one is still there after a switch to another. Typing 12 sets the interval to 1 and then to 12,
// with the preview renewed each time.
void ScheduleSheet::addIntervalField(QHBoxLayout* row, const QString& unit)
{
    row->addWidget(plainLabel(QStringLiteral("Every:"), everyBox_));
    QLineEdit* interval = numberField(rule_.interval, QStringLiteral("Repeat interval"), 44, everyBox_);
    interval->setObjectName(QStringLiteral("intervalField"));
    connect(interval, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int every = text.toInt(&ok);
        if (ok) {
            rule_.interval = every;
            ruleChanged();
        }
    });
    row->addWidget(interval);
    row->addWidget(plainLabel(unit, everyBox_));
}

// Shows the number as a label, because the frequency alone decides it. rule_.interval keeps its
// value and shows again when a frequency with an interval field is chosen.
void ScheduleSheet::addFixedInterval(QHBoxLayout* row, int every, const QString& unit)
{
    row->addWidget(plainLabel(QStringLiteral("Every:"), everyBox_));
    auto* fixed = plainLabel(QString::number(every), everyBox_);
    fixed->setObjectName(QStringLiteral("fixedInterval"));
    row->addWidget(fixed);
    row->addWidget(plainLabel(unit, everyBox_));
}

void ScheduleSheet::addWeekdayPicker(QHBoxLayout* row)
{
    row->addWidget(plainLabel(QStringLiteral("on"), everyBox_));
    auto* picker = new QComboBox(everyBox_);
    picker->setObjectName(QStringLiteral("weekdayPicker"));
    picker->setAccessibleName(QStringLiteral("Day of week"));
    picker->setFixedWidth(120);
    // Weekdays are numbered from 1 in the order of weekdays_, so the first name stands for 1 and
    // the seventh for 7. setStart stores the number from ScheduleFormat::weekdayOf, which has to
    // count the same way for the picker to show the right name.
    for (qsizetype i = 0; i < weekdays_.size(); ++i)
        picker->addItem(weekdays_.at(i), int(i + 1));
    picker->setCurrentIndex(picker->findData(rule_.weekday));
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
        rule_.weekday = picker->itemData(index).toInt();
        ruleChanged();
    });
    row->addWidget(picker);
}

// Makes a picker that shows the given day and passes the chosen one to set, which writes the one
// field of the rule it was made for. The caller places it in the row; everyBox_ owns it.
QComboBox* ScheduleSheet::dayPicker(int day, std::function<void(int)> set)
{
    auto* picker = new QComboBox(everyBox_);
    picker->setObjectName(QStringLiteral("dayPicker"));
    picker->setAccessibleName(QStringLiteral("Day of month"));
    picker->setFixedWidth(80);
    for (int d = 1; d <= 31; ++d)
        picker->addItem(ScheduleFormat::ordinal(d), d);
    // The last day comes after the 31st at index 31 but carries 0, so the day is read from the
    // item's data and not from its index.
    picker->addItem(ScheduleFormat::ordinal(kLastDay), kLastDay);
    picker->setCurrentIndex(picker->findData(day));
    connect(picker, &QComboBox::activated, this, [this, picker, set = std::move(set)](int index) {
        set(picker->itemData(index).toInt());
        ruleChanged();
    });
    return picker;
}

// Hidden fields keep their contents and the rule its count and date, so going back to an earlier
// choice brings its value back.
void ScheduleSheet::showEndControls()
{
    endCount_->setVisible(rule_.end == ScheduleEnd::count);
    endCountUnit_->setVisible(rule_.end == ScheduleEnd::count);
    endDate_->setVisible(rule_.end == ScheduleEnd::date);
}

// The day pickers follow the start: a new start day gives the day of the month, the weekday and
// a second day two weeks away. Opening the sheet leaves a stored rule's days as they are.
void ScheduleSheet::setStart(const QDate& start)
{
    if (!start.isValid() || start == rule_.start)
        return;
    rule_.start = start;
    rule_.dayOfMonth = start.day();
    rule_.weekday = ScheduleFormat::weekdayOf(start);
    // A start on the 20th gives day 20 and a second day on the 6th.
    rule_.secondDay = secondDayFor(rule_.dayOfMonth);
    // Only now, with the day, the weekday and the second day all set, can the new pickers show
    // them.
    rebuildEveryBox();
    ruleChanged();
}

// A problem message speaks of the rule as it was when saving failed, so any later change takes it
// down.
void ScheduleSheet::ruleChanged()
{
    next_->setText(preview(rule_));
    problem_->hide();
}

QString ScheduleSheet::previewText() const
{
    return next_->text();
}

QString ScheduleSheet::preview(const ScheduleRule& rule)
{
    // Asks for at most a handful of dates, enough to show the rhythm of the rule; a rule that
    // yields none shows a dash instead.
    const QList<QDate> dates = rule.occurrences(4);
    if (dates.isEmpty())
        return QStringLiteral("—");
    QStringList texts;
    // The register's form, so that a date reads the same wherever it is shown.
    for (const QDate& date : dates)
        texts << TypedDate::shown(date);
    return texts.join(QStringLiteral(", ")) + QStringLiteral(", …");
}

// Gets Return and the keypad's Enter when the focused control has not used the key itself. It is
// accepted after saving, so that it does not travel on to the parent widgets.
void ScheduleSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Watches the scroll areas inside the calendar, where buildStartColumn installed it. Returning
// true keeps Return and Enter from the grid; other keys, such as the arrows that move the selected
// day, pass through.
bool ScheduleSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            save();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The label is made on the first call, so a sheet without an amount has no empty line for it.
// Later calls only change its text.
void ScheduleSheet::showAmount(const QString& amount)
{
    if (!amount_) {
        amount_ = new QLabel(this);
        amount_->setObjectName(QStringLiteral("scheduleSheetAmount"));
        // Index 0 is the heading, so the amount stands directly under it. The constructor's
        // QVBoxLayout makes the cast hold.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, amount_);
    }
    amount_->setText(QStringLiteral("Amount: ") + amount);
}

// Includes the "Amount: " in front, and is a null string until showAmount has been called.
QString ScheduleSheet::amountText() const
{
    return amount_ ? amount_->text() : QString();
}

// The Save button, Return in the sheet and Return in the calendar all end here. Without a callback
// the save counts as done and the sheet closes. After a refusal rule_ is unchanged, so the user
// can correct it and try again.
void ScheduleSheet::save()
{
    if (const std::optional<QString> why = onSave_ ? onSave_(rule_) : std::nullopt) {
        problem_->setText(*why);
        problem_->show();
        return;
    }
    dialogDismiss(this);
}

// Turns the result of a store operation into the answer save expects from its callback: nothing on
// success, otherwise a text to show. The store's own message is preferred, with a general sentence
// when it has none.
std::optional<QString> sheetOutcome(AppStore& store, bool saved)
{
    if (saved)
        return std::nullopt;
    const QString why = store.errorMessage().value_or(QStringLiteral("The schedule couldn't be saved."));
    // Cleared only after it was read. The message now belongs to the sheet and does not stay
    // behind in the store as a current error.
    store.setErrorMessage(std::nullopt);
    return why;
}

} // namespace vesmor
