#include "schedule/CalendarWeeksAccessible.h"

#include "core/DateUtil.h"
#include "schedule/CalendarCell.h"
#include "schedule/CalendarWeeks.h"
#include "schedule/CalendarWeeksView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

#include <compare>
#include <map>
#include <optional>

namespace vesmor::CalendarWeeksAccessible {

namespace {

using CalendarCell::ItemKind;

// A day's cell, or one of its rows. An entry row is known by its place among the day's entries, a
// "more" or balance row by its kind alone, so that it keeps its element while the cell's height
// moves where the "more" row starts.
struct Key {
    qint64 day = 0; // Julian day
    bool isCell = true;
    ItemKind kind = ItemKind::entry;
    int entry = -1;

    auto operator<=>(const Key&) const = default;

    static Key cell(const QDate& day) { return {day.toJulianDay()}; }
    static Key row(const QDate& day, const CalendarCell::Item& item)
    {
        return {day.toJulianDay(), false, item.kind, item.kind == ItemKind::entry ? item.entry : -1};
    }
};

class WeeksElement;

// A cell or a row of one. It answers from the view's current layout and data at every question,
// so it is never stale, only gone: invalid once its day is out of view or its row no longer shows.
class PartElement : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartElement(WeeksElement& weeks, const Key& key)
        : key(key)
        , weeks_(weeks)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const WeeksElement& weeks() const { return weeks_; }

    const Key key;

private:
    QDate day() const { return QDate::fromJulianDay(key.day); }
    bool isButton() const { return !key.isCell && key.kind != ItemKind::balance; }
    // The view while it lives, with this element's day in view.
    CalendarWeeksView* viewShowingDay() const;
    std::optional<CalendarCell::Item> item(const CalendarWeeksView& view) const;

    WeeksElement& weeks_;
};

// The view's element, made by the factory; Qt deletes it with the view. Its children are the cells
// in view, week by week; like an item view's element it lists no viewport or scroll bar, as the
// keys scroll by weeks. It registers the elements of cells and rows with Qt's cache and deletes
// them when they are no longer shown and when it goes itself, so that none outlives the view.
class WeeksElement : public QAccessibleWidget {
public:
    explicit WeeksElement(CalendarWeeksView* view);
    ~WeeksElement() override;

    CalendarWeeksView* view() const;
    QList<QDate> days() const;

    int childCount() const override { return int(days().size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QAccessibleInterface* element(const Key& key) const;
    // Deletes the elements no longer shown; tells assistive technology when weeks came or went,
    // or always when `rowsChanged`.
    void refresh(bool rowsChanged);

private:
    const QObject* const key_; // the registry's, still right while the view is being destroyed
    mutable std::map<Key, QAccessible::Id> ids_;
    std::pair<int, int> shownWeeks_ {0, -1};
};

// The views' elements, so that a scroll finds one without making it: only a view that assistive
// technology asked about has elements to let go.
QHash<const QObject*, WeeksElement*>& registry()
{
    static QHash<const QObject*, WeeksElement*> elements;
    return elements;
}

const QString moreHint = QStringLiteral("Shows all transactions for this day");

WeeksElement::WeeksElement(CalendarWeeksView* view)
    : QAccessibleWidget(view, QAccessible::Client)
    , key_(view)
{
    registry().insert(key_, this);
}

WeeksElement::~WeeksElement()
{
    registry().remove(key_);
    for (const auto& [key, id] : ids_)
        QAccessible::deleteAccessibleInterface(id);
}

CalendarWeeksView* WeeksElement::view() const
{
    // Null once the view's own destructor has run: its bases are no CalendarWeeksView.
    return qobject_cast<CalendarWeeksView*>(object());
}

QList<QDate> WeeksElement::days() const
{
    QList<QDate> days;
    if (const CalendarWeeksView* view = this->view()) {
        const auto [first, last] = view->visibleWeeks();
        for (int week = first; week <= last; ++week) {
            const QDate sunday = CalendarWeeks::weekStart(week);
            for (int column = 0; column < 7; ++column)
                days.append(sunday.addDays(column));
        }
    }
    return days;
}

QAccessibleInterface* WeeksElement::child(int index) const
{
    const QList<QDate> days = this->days();
    return index >= 0 && index < days.size() ? element(Key::cell(days[index])) : nullptr;
}

int WeeksElement::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* part = dynamic_cast<const PartElement*>(child);
    if (!part || &part->weeks() != this || !part->key.isCell)
        return -1;
    return int(days().indexOf(QDate::fromJulianDay(part->key.day)));
}

QAccessibleInterface* WeeksElement::element(const Key& key) const
{
    if (const auto found = ids_.find(key); found != ids_.end()) {
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(found->second))
            return known;
    }
    auto* made = new PartElement(const_cast<WeeksElement&>(*this), key);
    ids_[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

void WeeksElement::refresh(bool rowsChanged)
{
    for (auto it = ids_.begin(); it != ids_.end();) {
        const QAccessibleInterface* known = QAccessible::accessibleInterface(it->second);
        if (known && known->isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = ids_.erase(it);
    }
    CalendarWeeksView* view = this->view();
    if (!view)
        return;
    const std::pair<int, int> weeks = view->visibleWeeks();
    if (!rowsChanged && weeks == shownWeeks_)
        return;
    shownWeeks_ = weeks;
    QAccessibleEvent reorder(view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

CalendarWeeksView* PartElement::viewShowingDay() const
{
    CalendarWeeksView* view = weeks_.view();
    if (!view)
        return nullptr;
    const auto [first, last] = view->visibleWeeks();
    const int week = CalendarWeeks::weekID(day());
    return week >= first && week <= last ? view : nullptr;
}

std::optional<CalendarCell::Item> PartElement::item(const CalendarWeeksView& view) const
{
    for (const CalendarCell::Item& item : view.items(day())) {
        if (Key::row(day(), item) == key)
            return item;
    }
    return std::nullopt;
}

bool PartElement::isValid() const
{
    const CalendarWeeksView* view = viewShowingDay();
    return view && (key.isCell || item(*view));
}

QWindow* PartElement::window() const
{
    return weeks_.window();
}

QAccessibleInterface* PartElement::parent() const
{
    if (key.isCell)
        return &weeks_;
    return weeks_.element(Key::cell(day()));
}

int PartElement::childCount() const
{
    const CalendarWeeksView* view = viewShowingDay();
    return view && key.isCell ? int(view->items(day()).size()) : 0;
}

QAccessibleInterface* PartElement::child(int index) const
{
    const CalendarWeeksView* view = viewShowingDay();
    if (!view || !key.isCell)
        return nullptr;
    const QList<CalendarCell::Item> items = view->items(day());
    return index >= 0 && index < items.size() ? weeks_.element(Key::row(day(), items[index])) : nullptr;
}

int PartElement::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* part = dynamic_cast<const PartElement*>(child);
    const CalendarWeeksView* view = viewShowingDay();
    if (!part || !view || &part->weeks_ != &weeks_ || !key.isCell)
        return -1;
    const QList<CalendarCell::Item> items = view->items(day());
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (Key::row(day(), items[index]) == part->key)
            return int(index);
    }
    return -1;
}

QAccessibleInterface* PartElement::childAt(int x, int y) const
{
    const CalendarWeeksView* view = viewShowingDay();
    if (!view || !key.isCell)
        return nullptr;
    for (const CalendarCell::Item& item : view->items(day())) {
        if (view->globalRect(item.rect).contains(x, y))
            return weeks_.element(Key::row(day(), item));
    }
    return nullptr;
}

QString PartElement::text(QAccessible::Text type) const
{
    const CalendarWeeksView* view = viewShowingDay();
    if (!view)
        return {};
    const QString iso = DateUtil::iso(day());
    if (key.isCell)
        return type == QAccessible::Name ? CalendarCell::dayTitle(iso) : QString();
    const std::optional<CalendarCell::Item> row = item(*view);
    if (!row)
        return {};
    const QList<CalendarEntry> entries = view->data()->entries.value(iso);
    switch (row->kind) {
    case ItemKind::entry:
        return type == QAccessible::Name ? CalendarCell::entryLabel(entries.value(row->entry)) : QString();
    case ItemKind::more:
        if (type == QAccessible::Name)
            return CalendarCell::moreLabel(CalendarCell::moreRow(entries, row->entry));
        return type == QAccessible::Description ? moreHint : QString();
    case ItemKind::balance:
        return type == QAccessible::Name
            ? CalendarCell::balanceLabel(view->data()->balances.value(iso), view->data()->changes.value(iso))
            : QString();
    }
    return {};
}

QRect PartElement::rect() const
{
    const CalendarWeeksView* view = viewShowingDay();
    if (!view)
        return {};
    if (key.isCell)
        return view->globalRect(view->cellRect(day()));
    const std::optional<CalendarCell::Item> row = item(*view);
    return row ? view->globalRect(row->rect) : QRect();
}

QAccessible::Role PartElement::role() const
{
    if (key.isCell)
        return QAccessible::Grouping;
    return isButton() ? QAccessible::Button : QAccessible::StaticText;
}

void* PartElement::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && isButton())
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList PartElement::actionNames() const
{
    return isButton() ? QStringList {pressAction()} : QStringList();
}

void PartElement::doAction(const QString& name)
{
    CalendarWeeksView* view = viewShowingDay();
    if (name != pressAction() || !isButton() || !view)
        return;
    const std::optional<CalendarCell::Item> row = item(*view);
    // Last: what the press starts may scroll or reload the view, which deletes this element.
    if (row)
        view->activate({day(), *row});
}

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className != QLatin1StringView(CalendarWeeksView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<CalendarWeeksView*>(object);
    return view ? new WeeksElement(view) : nullptr;
}

void refresh(CalendarWeeksView& view, bool rowsChanged)
{
    if (WeeksElement* weeks = registry().value(&view))
        weeks->refresh(rowsChanged);
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void scrolled(CalendarWeeksView& view)
{
    refresh(view, false);
}

void rowsChanged(CalendarWeeksView& view)
{
    refresh(view, true);
}

} // namespace vesmor::CalendarWeeksAccessible
