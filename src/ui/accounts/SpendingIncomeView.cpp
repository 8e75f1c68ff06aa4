/*
 * Shows one kind of report, spending or income, as a donut with a legend, a crumb trail and a list
 * of the transactions behind it. The filters decide what reload reads from the store; the result
 * goes into breakdown_, and showLevel then refreshes the widgets from it. Drilling, crumbs and
 * search change just the breakdown and skip the reading. The list keeps its own selection, shared
 * with the model, and can hold one inline editor laid over a row. An event filter on the list, its
 * viewport, the legend rows and the editor routes their input.
 */
#include "accounts/SpendingIncomeView.h"

#include "accounts/SpendingItemsModel.h"
#include "core/DateUtil.h"
#include "core/Money.h"
#include "editor/TransactionChanges.h"
#include "register/RegisterQueries.h"
#include "register/RegisterTexts.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/ColorSwatch.h"
#include "widgets/DateFilterMenu.h"
#include "widgets/DonutChart.h"
#include "widgets/DonutLegendRow.h"
#include "widgets/ElidedLabel.h"
#include "widgets/GlyphButton.h"
#include "widgets/Glyphs.h"
#include "widgets/LayoutParts.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Holds the group's id on a legend row. Its mere presence also tells legend rows from other
// widgets in legendRows and eventFilter.
const char* const groupProperty = "legendGroup";
// True for rows that have a sector of their own in the ring; hovering works for those alone.
const char* const colorProperty = "legendColor";

// Draws a selected line's tint and leading bar, and a line's tag as a capsule.
class SpendingRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Selection is read from the model's own role, because the table's selection mode is off. The
    // order matters: tint first, then the base cell content, then the tag capsule on top.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Theme& theme = ThemeStore::shared().effective();
        if (index.data(SpendingItemsModel::selectedRole).toBool()) {
            QColor tint = ThemePaint::selection(theme);
            tint.setAlphaF(float(theme.selectionStrength));
            painter->fillRect(option.rect, tint);
            if (index.column() == 0)
                painter->fillRect(QRect(option.rect.left(), option.rect.top(), 4, option.rect.height()),
                    ThemePaint::selection(theme));
        }
        QStyleOptionViewItem plain = option;
        // Without this the base delegate could add the style's own highlight and focus frame over
        // the tint.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        const QString tag = index.data(SpendingItemsModel::tagRole).toString();
        if (index.column() != SpendingItemsModel::tags || tag.isEmpty())
            return;
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        const QFontMetrics metrics(small);
        // The 16 is 8 pixels of padding on either side. In a cell 100 wide, a tag 40 wide gives
        // min(56, 92) = 56. A tag 120 wide gives min(136, 92) = 92, and its text is then cut to
        // fit 76.
        const int width = std::min(metrics.horizontalAdvance(tag) + 16, option.rect.width() - 8);
        const QRectF capsule(option.rect.left() + 4, option.rect.center().y() - metrics.height() / 2.0 - 1,
            width, metrics.height() + 2);
        QColor fill = ThemePaint::accent(theme, option.palette);
        fill.setAlphaF(0.15f);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(small);
        painter->drawText(capsule.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(tag, Qt::ElideRight, int(capsule.width()) - 16));
        painter->restore();
    }
};

QString kindWord(ReportKind kind)
{
    return kind == ReportKind::spending ? QStringLiteral("spending") : QStringLiteral("income");
}

} // namespace

SpendingIncomeView::SpendingIncomeView(
    AppStore& store, ReportKind kind, std::optional<qint64> accountID, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
    , breakdown_(kind)
    , columns_(ColumnLayout::reportLayout(accountID))
{
    setObjectName(
        kind == ReportKind::spending ? QStringLiteral("spendingView") : QStringLiteral("incomeView"));
    // One reading of the clock serves both ends of the initial custom range, so they are exactly a
    // year apart even if midnight passes in between.
    const QDateTime now = DateUtil::now();
    customTo_ = now.date();
    customFrom_ = now.date().addYears(-1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFilterBar());
    column->addWidget(rowDivider(this));
    auto* crumbs = new QWidget(this);
    crumbRow_ = new QHBoxLayout(crumbs);
    crumbRow_->setContentsMargins(12, 8, 12, 0);
    crumbRow_->setSpacing(4);
    column->addWidget(crumbs);
    column->addWidget(buildChartArea());
    column->addWidget(rowDivider(this));
    buildList(column);

    connect(&store_, &AppStore::revisionChanged, this, &SpendingIncomeView::reload);
    // The signal comes from the store and may concern someone else's reading, so it leads to a
    // reload only while this page is itself waiting for one.
    connect(&store_, &AppStore::readingBesideFinished, this, [this] {
        if (reading_)
            reload();
    });
    reload();
}

SpendingIncomeView::~SpendingIncomeView() = default;

QWidget* SpendingIncomeView::buildFilterBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    back_ = new GlyphButton(QStringLiteral("chevron.left"), QStringLiteral("Back one level"), bar);
    back_->setAccessibleName(QStringLiteral("Back"));
    back_->setAccessibleDescription(QStringLiteral("Returns to the previous level of the breakdown"));
    connect(back_, &QToolButton::clicked, this, [this] {
        QStringList path = breakdown_.path();
        if (!path.isEmpty()) {
            path.removeLast();
            setPath(path);
        }
    });
    row->addWidget(back_);

    dates_ = new DateFilterMenu(bar);
    dates_->setValues(option_, customFrom_, customTo_);
    connect(dates_, &DateFilterMenu::changed, this, [this] {
        option_ = dates_->option();
        customFrom_ = dates_->from();
        customTo_ = dates_->to();
        // The path names groups of the old period, so it goes back to the top. This happens before
        // reload, which passes the current breakdown on as the starting point for the new one.
        breakdown_.setPath({});
        reload();
    });
    row->addWidget(dates_);

    scope_ = new QComboBox(bar);
    scope_->setAccessibleName(QStringLiteral("Accounts included"));
    scope_->setFixedWidth(190);
    for (ScopeChoice choice : ScopeChoices::all())
        scope_->addItem(ScopeChoices::rawValue(choice));
    // A view bound to one account has no choice of scope; reload then passes no account kinds
    // either.
    scope_->setVisible(!accountID_);
    connect(scope_, &QComboBox::activated, this, [this](int index) {
        // The combo was filled in the order of ScopeChoices::all(), so the index leads straight
        // back to the choice; an index out of range falls back to banking.
        scopeChoice_ = ScopeChoices::all().value(index, ScopeChoice::banking);
        breakdown_.setPath({});
        reload();
    });
    row->addWidget(scope_);

    clear_ = new QPushButton(QStringLiteral("Clear Filters"), bar);
    connect(clear_, &QPushButton::clicked, this, &SpendingIncomeView::clearFilters);
    row->addWidget(clear_);
    row->addStretch(1);
    summary_ = new QLabel(bar);
    summary_->setObjectName(QStringLiteral("spendingSummary"));
    setTextRole(summary_, TextRole::secondary);
    row->addWidget(summary_);
    // The icon is a pixmap drawn in the palette's current ink, so it does not follow a theme
    // change by itself and is drawn again on each restyle.
    const auto restyle = [this] {
        const QColor ink = palette().color(QPalette::ButtonText);
        clear_->setIcon(
            QIcon(Glyphs::pixmap(QStringLiteral("xmark.circle.fill"), ink, 14, devicePixelRatioF())));
    };
    onThemeRestyle(clear_, [restyle](const Theme&) { restyle(); });
    restyle();
    return bar;
}

QWidget* SpendingIncomeView::buildChartArea()
{
    chartArea_ = new DonutLegendRow(
        QStringLiteral("No ") + kindWord(breakdown_.kind()) + QStringLiteral(" for this selection."),
        {200, 380, Qt::ScrollBarAlwaysOn}, this);
    empty_ = chartArea_->emptyText();
    chart_ = chartArea_->chart();
    chart_->setTooltip([this](const QString& id) { return breakdown_.tooltip(id); });
    legend_ = chartArea_->legend();
    total_ = chartArea_->total();
    QFont big = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    big.setFamily(total_->font().family());
    // The total is shown at twice the label's size. A font set in pixels reports a point size of
    // -1, and the fixed 26 is used instead.
    big.setPointSizeF(total_->font().pointSizeF() > 0 ? total_->font().pointSizeF() * 2 : 26);
    total_->setFont(big);
    period_ = chartArea_->caption();
    connect(chart_, &DonutChart::selected, this, &SpendingIncomeView::drill);
    return chartArea_;
}

void SpendingIncomeView::buildList(QVBoxLayout* column)
{
    model_ = new SpendingItemsModel(this);
    // The model reads selection_ through this pointer and cannot see it change. Code that alters
    // the selection must therefore follow up with selectionChanged(), or with setItems() as
    // showLevel does.
    model_->setSelection(&selection_);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("spendingList"));
    list_->setModel(model_);
    list_->setItemDelegate(new SpendingRowDelegate(list_));
    // Qt's own selection is off: clicks are handled in eventFilter and clickRow, and the delegate
    // draws the result.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->verticalHeader()->hide();
    // Fixed heights: a year of lines is never measured row by row; only the editor's row grows.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 10);
    QHeaderView* header = list_->horizontalHeader();
    header->setMinimumSectionSize(int(ColumnLayout::minimumWidth));
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    fitColumns();
    QFont semibold = header->font();
    semibold.setWeight(QFont::DemiBold);
    header->setFont(semibold);
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // The last column takes the room that is left; only a drag of the others is a choice.
        if (!fittingColumns_ && section < SpendingItemsModel::memo
            && size != int(columns_.w(SpendingItemsModel::key(section))))
            columns_.set(SpendingItemsModel::key(section), size);
    });
    column->addWidget(list_, 1);

    // Two objects need watching: key presses arrive at the table itself, mouse presses and resizes
    // at its viewport.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // The editor is an ordinary child of the viewport, not a cell, so it has to be moved to its
    // row again after each scroll.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &SpendingIncomeView::placeEditor);
    connect(list_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SpendingIncomeView::placeEditor);
    connect(list_, &QWidget::customContextMenuRequested, this, &SpendingIncomeView::showRowMenu);
}

void SpendingIncomeView::fitColumns()
{
    using M = SpendingItemsModel;
    // Starts from the stored widths each time, not from the current ones, so columns narrowed or
    // hidden on a small pane come back when it widens.
    QList<int> widths;
    for (int section = 0; section < M::columnCount_; ++section)
        widths << int(columns_.w(M::key(section)));
    // On a narrow pane the list gives up Tags and Check # and then narrows the names to about 16
    // letters, so that the amount and the account stay in view without scrolling sideways; only
    // then do the names give up more. The memo, last, takes what is left.
    const QFontMetrics metrics(list_->font());
    // With an average letter 7 pixels wide this is 7 * 16 + 12 = 124.
    const int readable = metrics.averageCharWidth() * 16 + 12;
    // The memo's column is never narrower than its semibold title, or the row runs past the pane.
    QFont titleFont = list_->horizontalHeader()->font();
    titleFont.setWeight(QFont::DemiBold);
    const int leastMemo = std::max(60,
        QFontMetrics(titleFont).horizontalAdvance(
            model_->headerData(M::memo, Qt::Horizontal, Qt::DisplayRole).toString())
            + 16);
    constexpr int leastName = 40;
    const int room = list_->viewport()->width();
    // Pixels by which the columns, with the memo at its least, exceed the viewport; zero or
    // negative means they fit. It reads widths live, so each cut counts in the next question.
    const auto over = [&] {
        int total = leastMemo;
        for (int section = 0; section < M::memo; ++section)
            total += widths.at(section);
        return total - room;
    };
    // Takes the excess from one column after another, down to the floor. For a column of 200 and a
    // floor of 160, an excess of 25 gives 175 and an excess of 90 gives 160, the rest passing to
    // the next column. A column of 120 already below that floor keeps its 120, because the inner
    // min lowers the floor to it.
    const auto narrow = [&](int floor) {
        for (const int section : {M::account, M::payee, M::category}) {
            const int excess = over();
            if (excess > 0)
                widths[section] = std::max(std::min(widths.at(section), floor), widths.at(section) - excess);
        }
    };
    narrow(std::max(readable, 160));
    // Tags go first, and Check # follows only if there is still too little room. A width of 0
    // makes the loop below hide the section.
    for (const int section : {M::tags, M::check}) {
        if (over() > 0)
            widths[section] = 0;
    }
    narrow(readable);
    narrow(leastName);
    QHeaderView* header = list_->horizontalHeader();
    // Hiding and resizing sections emits sectionResized right away. Without the flag, the handler
    // from buildList would store these narrowed widths as if the user had chosen them.
    fittingColumns_ = true;
    for (int section = 0; section < M::memo; ++section) {
        header->setSectionHidden(section, widths.at(section) == 0);
        if (widths.at(section) > 0)
            header->resizeSection(section, widths.at(section));
    }
    fittingColumns_ = false;
}

void SpendingIncomeView::setSearch(const QString& search)
{
    // Searching works on items already in the breakdown, so the level is shown again without
    // another reading from the store.
    breakdown_.setSearch(search);
    showLevel();
}

void SpendingIncomeView::reload()
{
    const DayBounds bounds = DateOptions::bounds(option_, customFrom_, customTo_, DateUtil::now());
    // With a single account the scope plays no part, so no kinds are passed and the account id
    // alone limits the reading.
    const std::optional<QStringList> kinds = accountID_ ? std::nullopt : ScopeChoices::kinds(scopeChoice_);
    const bool periodIsLong = SpendingBreakdown::periodIsLong(bounds);
    // The breakdown and the list let go of the last reading first, so that the follower can bring
    // its items up to date in place instead of copying a million of them.
    breakdown_.setItems({}, periodIsLong);
    model_->setItems({});
    const std::optional<ReportItems> items
        = followed_.readAtHand(store_, accountID_, kinds, bounds.from, bounds.to);
    // While a big book's period is read beside the window, or its many items are broken down
    // there, the page tells that it is reading.
    std::optional<SpendingBreakdown> worked;
    if (items) {
        // The key joins what decides the items, so a change in any part gives another key. With
        // open bounds, kinds A and B, no account and revision 7 it reads "||A,B|-1|7". The
        // revision makes an edit in the store count as a change.
        const QString itemsKey = QStringList {bounds.from.value_or(QString()), bounds.to.value_or(QString()),
            kinds.value_or(QStringList()).join(QLatin1Char(',')), QString::number(accountID_.value_or(-1)),
            QString::number(store_.revision())}
                                     .join(QLatin1Char('|'));
        worked = breakdownAtHand_.breakdown(store_, breakdown_, *items, periodIsLong, itemsKey);
    }
    // True in two cases: the items are not at hand yet, or they are but their breakdown is not.
    // The handler of readingBesideFinished relies on this flag to try again.
    reading_ = !worked.has_value();
    if (worked)
        breakdown_ = std::move(*worked);
    else
        breakdown_.setPeriodItems(store_, ReportItems(), periodIsLong);
    showLevel();
}

// The common last step after a reading, a drill, a crumb or a search: it brings the widgets in
// line with breakdown_ and reads no transactions itself.
void SpendingIncomeView::showLevel()
{
    selection_.keepListed(breakdown_.listItems());
    QList<DonutSlice> slices;
    for (qsizetype i = 0; i < breakdown_.groups().size(); ++i) {
        const ReportGroup& group = breakdown_.groups()[i];
        // The colour follows the group's position, and rebuildLegend uses the same index, so
        // swatch and sector agree.
        slices.append(DonutSlice {group.id, double(group.cents), ThemePaint::paletteColor(int(i))});
    }
    chart_->setSlices(slices);
    // Groups too large to hold are left out of the ring; the total then says so.
    const bool empty
        = breakdown_.groups().isEmpty() && breakdown_.inflows().isEmpty() && breakdown_.totalCents();
    chartArea_->setEmpty(empty);
    // While reading, the breakdown holds no items and could pass for an empty result, so the
    // reading state is set after the empty state.
    if (reading_)
        chartArea_->setReading();
    const std::optional<qint64> total = breakdown_.totalCents();
    total_->setText(total ? Money::formatWithSymbol(*total) : Money::formatTotal(total));
    period_->setText(DateOptions::title(option_, customFrom_, customTo_));
    rebuildLegend();
    rebuildCrumbs();
    refreshSummary();
    model_->setItems(breakdown_.listItems());
    // Comes last because it needs the model's new rows. It also closes the editor if its
    // transaction is no longer in the list.
    placeEditor();
}

void SpendingIncomeView::refreshSummary()
{
    back_->setEnabled(!breakdown_.path().isEmpty());
    clear_->setEnabled(!isDefault());
    // The breakdown is a placeholder while reading, so a count and sum taken from it would
    // mislead; the label is blank instead.
    if (reading_)
        summary_->clear();
    else
        summary_->setText(RegisterTexts::itemCount(breakdown_.listItems().size()) + QStringLiteral(" (")
            + Money::formatTotal(breakdown_.listTotal()) + QLatin1Char(')'));
}

bool SpendingIncomeView::isDefault() const
{
    // Compares the date option, the path and the scope. The search text is not part of it, and
    // clearFilters leaves the search alone too.
    return option_ == DateOption::lastYear && breakdown_.path().isEmpty()
        && scopeChoice_ == ScopeChoice::banking;
}

void SpendingIncomeView::clearFilters()
{
    option_ = DateOption::lastYear;
    scopeChoice_ = ScopeChoice::banking;
    dates_->setValues(option_, customFrom_, customTo_);
    // Counts on banking being the first of ScopeChoices::all(). Setting the index from code does
    // not emit activated, so the one reload below is enough.
    scope_->setCurrentIndex(0);
    breakdown_.setPath({});
    reload();
}

void SpendingIncomeView::setPath(const QStringList& path)
{
    breakdown_.setPath(path);
    showLevel();
}

void SpendingIncomeView::drill(const QString& groupID)
{
    // When the breakdown refuses the group, the level is unchanged and nothing needs redrawing.
    if (!breakdown_.drill(groupID))
        return;
    // The hovered id belongs to the level being left and has no meaning among the new sectors.
    chart_->setHoveredID(std::nullopt);
    showLevel();
}

void SpendingIncomeView::rebuildCrumbs()
{
    clearLayout(crumbRow_);
    const QColor secondary = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette());
    // The path is captured by value, so each crumb keeps the level it was made for.
    const auto link = [this](const QString& text, const QStringList& path) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QStringLiteral("crumb"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        setTextRole(button, TextRole::accent);
        connect(button, &QPushButton::clicked, this, [this, path] { setPath(path); });
        crumbRow_->addWidget(button);
    };
    link(breakdown_.kind() == ReportKind::spending ? QStringLiteral("Spending") : QStringLiteral("Income"),
        {});
    const QStringList& path = breakdown_.path();
    for (qsizetype i = 0; i < path.size(); ++i) {
        auto* chevron = new QLabel(this);
        chevron->setPixmap(
            Glyphs::pixmap(QStringLiteral("chevron.right"), secondary, 9, devicePixelRatioF()));
        crumbRow_->addWidget(chevron);
        // Each crumb leads to the path up to and including itself. For a path of Food, Dining the
        // crumbs lead to the top, to Food, and to Food, Dining.
        link(path.at(i), path.mid(0, i + 1));
    }
    crumbRow_->addStretch();
}

QList<QPushButton*> SpendingIncomeView::crumbButtons() const
{
    QList<QPushButton*> buttons;
    for (int i = 0; i < crumbRow_->count(); ++i) {
        // The layout also holds chevron labels and a stretch, which has no widget; the cast passes
        // over both.
        if (auto* button = qobject_cast<QPushButton*>(crumbRow_->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

void SpendingIncomeView::rebuildLegend()
{
    clearLayout(legend_);
    const QList<ReportGroup>& groups = breakdown_.groups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const ReportGroup& group = groups[i];
        addLegendRow(group, ThemePaint::paletteColor(int(i)), 0);
        if (breakdown_.showOtherMembers()) {
            // Members are set in by 18 and get no colour, since they are not sectors of their own.
            for (const ReportGroup& member : group.members)
                addLegendRow(member, std::nullopt, 18);
        }
    }
    if (!breakdown_.inflows().isEmpty()) {
        auto* heading
            = new QLabel(breakdown_.kind() == ReportKind::spending ? QStringLiteral("Returns/Inflows")
                                                                   : QStringLiteral("Reversals/Outflows"),
                legend_->parentWidget());
        QFont semibold = heading->font();
        semibold.setWeight(QFont::DemiBold);
        heading->setFont(semibold);
        heading->setContentsMargins(0, 10, 0, 4);
        // The heading carries no group property, so legendRows does not take it for a row.
        legend_->addWidget(heading);
        for (const ReportGroup& group : breakdown_.inflows())
            addLegendRow(group, std::nullopt, 0);
    }
    legend_->addStretch();
}

void SpendingIncomeView::addLegendRow(const ReportGroup& group, std::optional<QColor> color, int indent)
{
    auto* line = new QWidget(legend_->parentWidget());
    line->setProperty(groupProperty, group.id);
    line->setProperty(colorProperty, color.has_value());
    line->setFocusPolicy(group.drillable ? Qt::StrongFocus : Qt::NoFocus);
    line->setAttribute(Qt::WA_Hover);
    line->installEventFilter(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4 + indent, 5, 4, 5);
    row->setSpacing(8);
    row->addWidget(new ColorSwatch(color, 14, 2, line));
    // On a narrow pane the name gives way, cut at its end, and the share and the amount stay whole.
    auto* name = new ElidedLabel(group.name, line);
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name, 1);
    // A share is shown just for rows with a sector, and only for a positive total. A missing total
    // compares as less than 0, so it is ruled out here as well.
    if (color && breakdown_.totalCents() > 0) {
        auto* share = new QLabel(QString::number(breakdown_.share(group.cents)) + QLatin1Char('%'), line);
        share->setMinimumWidth(36);
        share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextStyle(share, TextStyle::caption);
        setTextRole(share, TextRole::secondary);
        row->addWidget(share);
    }
    row->addWidget(new QLabel(Money::formatWithSymbol(group.cents), line));
    for (QLabel* label : line->findChildren<QLabel*>()) {
        // Clicks on a label go through to the row, whose events the filter handles.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!color)
            setTextRole(label, indent > 0 ? TextRole::secondary : TextRole::primary);
    }
    line->setAccessibleName(breakdown_.spoken(group, color.has_value()));
    line->setAccessibleDescription(group.drillable ? QStringLiteral("Shows the transactions") : QString());
    legend_->addWidget(line);
}

QList<QWidget*> SpendingIncomeView::legendRows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < legend_->count(); ++i) {
        QWidget* row = legend_->itemAt(i)->widget();
        if (row && row->property(groupProperty).isValid())
            rows.append(row);
    }
    return rows;
}

// The ring holds the hovered id and legend rows look it up when painting, so they are repainted
// after it is set.
void SpendingIncomeView::hover(const std::optional<QString>& id)
{
    chart_->setHoveredID(id);
    for (QWidget* row : legendRows())
        row->update();
}

// Handles the events of one legend row. Returning true ends the event here; false lets the row go
// on with its own handling, which the paint case needs as its labels are drawn afterwards.
bool SpendingIncomeView::legendEvent(QWidget* line, QEvent* event)
{
    const QString id = line->property(groupProperty).toString();
    const bool colored = line->property(colorProperty).toBool();
    switch (event->type()) {
    case QEvent::Enter:
        if (colored)
            hover(id);
        break;
    case QEvent::Leave:
        // Clears the mark only if it still belongs to this row, so one already set elsewhere
        // stays.
        if (colored && chart_->hoveredID() == id)
            hover(std::nullopt);
        break;
    case QEvent::MouseButtonRelease:
        // Drilling rebuilds the legend and with it this very row, so the call is queued until the
        // row's event is over. The id was copied out beforehand for the same reason.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(
                this, [this, id] { drill(id); }, Qt::QueuedConnection);
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            QMetaObject::invokeMethod(
                this, [this, id] { drill(id); }, Qt::QueuedConnection);
            return true;
        }
        break;
    }
    case QEvent::Paint: {
        QPainter painter(line);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = ThemeStore::shared().effective();
        const QColor accent = ThemePaint::accent(theme, palette());
        if (chart_->hoveredID() == id) {
            QColor wash = accent;
            wash.setAlphaF(0.12f);
            painter.fillRect(line->rect(), wash);
        }
        QColor rule = palette().color(QPalette::Mid);
        rule.setAlphaF(0.5f);
        painter.setPen(QPen(rule, 1));
        painter.drawLine(line->rect().bottomLeft(), line->rect().bottomRight());
        if (line->hasFocus()) {
            painter.setPen(QPen(accent, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(line->rect()).adjusted(1, 1, -1, -1), 3, 3);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Treats a press on a list row as a click or as the second half of a double click. The double
// click opens the editor; a plain click saves an open editor and updates the selection.
void SpendingIncomeView::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    const std::optional<ReportItem> found = model_->item(row);
    if (!found)
        return;
    const ReportItem item = *found;
    // A double click means the same transaction twice within the system's interval. This must be
    // read before the timer restarts below.
    const bool doubleClick = lastTapTxn_ == item.txnID && lastTap_.isValid()
        && lastTap_.elapsed() <= QApplication::doubleClickInterval();
    // Forgetting the transaction after a double click makes a third quick press count as a first
    // one: of three presses, the second opens the editor and the third starts over.
    lastTapTxn_ = doubleClick ? std::nullopt : std::optional<qint64>(item.txnID);
    lastTap_.start();
    if (doubleClick && !editor_) {
        selection_.selectOnly(item);
        model_->selectionChanged();
        openEditor(item);
        return;
    }
    if (editor_)
        editor_->save();
    list_->setFocus();
    // Control and Meta are treated alike, and the current list is passed along so that a Shift
    // click can be resolved against the order shown.
    selection_.click(breakdown_.listItems(), item, modifiers.testFlag(Qt::ShiftModifier),
        modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier));
    model_->selectionChanged();
}

void SpendingIncomeView::openEditor(const ReportItem& item)
{
    if (editor_)
        return;
    // The transaction is read from the store by id, because the list item is just a line of the
    // report and its transaction may be gone by now.
    const std::optional<Txn> txn = transaction(store_, item.txnID);
    if (!txn)
        return;
    EditTarget target;
    target.draft = draftFor(store_, *txn);
    openTarget(target);
}

void SpendingIncomeView::duplicate(const ReportItem& item)
{
    // An open editor saves first: its typing is never dropped for the copy. When it cannot
    // save, it stays open with its error and no copy is made.
    if (editor_) {
        editor_->saveNow();
        // A successful save ends in closeEditor through the saved signal, which resets editor_; if
        // it is still set, the save did not go through.
        if (editor_)
            return;
    }
    const std::optional<Txn> txn = transaction(store_, item.txnID);
    if (!txn)
        return;
    selection_.selectOnly(item);
    model_->selectionChanged();
    EditTarget target;
    target.draft = draftFor(store_, *txn);
    // A draft without an id is what marks a copy from here on: placeEditor then looks for
    // insertBeforeID instead of the draft's own id. The fields reset below belong to the original
    // entry and are not carried over.
    target.draft.id.reset();
    target.draft.date = DateUtil::now();
    target.draft.checkNo.clear();
    target.draft.cleared.clear();
    target.draft.attachment.reset();
    target.draft.removeAttachment = false;
    target.draft.attachmentFromSchedule.reset();
    target.insertBeforeID = item.txnID;
    openTarget(target);
}

void SpendingIncomeView::openTarget(const EditTarget& target)
{
    InlineEditor::Options options;
    options.startSplit = !target.draft.splits.isEmpty();
    options.showAccount = true;
    options.showBalance = false;
    // The editor takes its field widths from the register's layout, not from this list's columns.
    // The lambda holds its own copy, since it is kept in the options beyond this local.
    const ColumnLayout registerColumns = ColumnLayout::registerLayout(std::nullopt);
    options.columnWidth = [registerColumns](const QString& key) { return int(registerColumns.w(key)); };
    options.barHeight = 40;
    // Set before placeEditor runs, which needs both the target and the editor and would otherwise
    // just clear the slot.
    editTarget_ = target;
    editor_ = new InlineEditor(store_, target.draft, options, list_->viewport());
    if (options.startSplit)
        editor_->setExpanded(true);
    // The filter waits for the editor's layout requests, so that its row grows or shrinks along
    // with it.
    editor_->installEventFilter(this);
    connect(editor_, &InlineEditor::saved, this, &SpendingIncomeView::closeEditor);
    connect(editor_, &InlineEditor::cancelled, this, &SpendingIncomeView::closeEditor);
    connect(editor_, &InlineEditor::keepInViewRequested, this, [this] {
        if (const std::optional<int> row = model_->editorRow())
            list_->scrollTo(model_->index(*row, 0));
    });
    placeEditor();
    // placeEditor closes the editor when its transaction is not in the current list, so the
    // pointer is tested again before use.
    if (editor_) {
        editor_->show();
        editor_->setFocus();
    }
}

// Puts the editor over its row and gives that row the editor's height. It is called after
// scrolling, resizing, a new level and a change in the editor's layout, and with no editor open it
// just clears the model's slot.
void SpendingIncomeView::placeEditor()
{
    if (!editor_ || !editTarget_) {
        model_->setEditorSlot(std::nullopt);
        return;
    }
    const ListedItems& listed = breakdown_.listItems();
    int itemIndex = -1;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const qint64 txnID = listed.txnID(i);
        // An edit stands at the line of its own transaction, a copy at the line of the transaction
        // it was made from. The first matching line wins if a transaction has several.
        const bool editing = editTarget_->draft.id && txnID == *editTarget_->draft.id;
        const bool copying = !editTarget_->draft.id && txnID == editTarget_->insertBeforeID;
        if (editing || copying) {
            itemIndex = int(i);
            break;
        }
    }
    if (itemIndex < 0) {
        // Its transaction was deleted, or left this level through a change made elsewhere: the
        // editor has nowhere to stand.
        closeEditor();
        return;
    }
    const int height = editor_->sizeHint().height();
    model_->setEditorSlot(SpendingItemsModel::EditorSlot {itemIndex, !editTarget_->draft.id});
    QHeaderView* rows = list_->verticalHeader();
    // Resizing a section makes the table lay itself out again, so an unchanged height is left
    // alone.
    if (rows->sectionSize(itemIndex) != height)
        rows->resizeSection(itemIndex, height);
    const QRect rect = list_->visualRect(model_->index(itemIndex, 0));
    editor_->setHorizontalOffset(list_->horizontalScrollBar()->value());
    // The editor starts left of the viewport by the amount scrolled and spans the wider of
    // viewport and columns. Scrolled by 120, with a viewport of 800 and columns of 950, it sits at
    // x = -120 and is 950 wide.
    editor_->setGeometry(-list_->horizontalScrollBar()->value(), rect.top(),
        std::max(list_->viewport()->width(), list_->horizontalHeader()->length()), height);
}

void SpendingIncomeView::closeEditor()
{
    if (editor_) {
        editor_->hide();
        // This can run from one of the editor's own signals, so it is hidden now and destroyed
        // once control is back in the event loop.
        editor_->deleteLater();
    }
    editor_ = nullptr;
    editTarget_.reset();
    // The row's height is restored while the model still knows the editor's row; clearing the slot
    // first would leave a tall empty row behind.
    if (const std::optional<int> row = model_->editorRow())
        list_->verticalHeader()->resizeSection(*row, list_->verticalHeader()->defaultSectionSize());
    model_->setEditorSlot(std::nullopt);
    list_->setFocus();
}

bool SpendingIncomeView::askToDeleteSelection()
{
    // With an editor open or nothing selected the answer is false, and the key press goes on to
    // its usual handling.
    if (editor_ || selection_.isEmpty())
        return false;
    requestDelete(selection_.selectedItems(breakdown_.listItems()));
    return true;
}

void SpendingIncomeView::requestDelete(const QList<ReportItem>& items)
{
    const QList<qint64> ids = SpendingRowTexts::txnIDs(items);
    if (ids.isEmpty())
        return;
    // The selection is made to match what is about to be deleted, so the list shows it while the
    // question is open.
    selection_.selectExactly(items);
    model_->selectionChanged();
    const qsizetype n = ids.size();
    // The callback holds its own copy of the ids, so a selection changed while the question is
    // open does not change what gets deleted.
    confirmation_
        = confirmDestructive(this, SpendingRowTexts::confirmTitle(n), SpendingRowTexts::confirmMessage(n),
            n < 2 ? QStringLiteral("Delete") : SpendingRowTexts::deleteCommand(n), [this, ids] {
                selection_.clear();
                model_->selectionChanged();
                deleteTransactions(store_, ids);
            });
}

QMenu* SpendingIncomeView::rowMenu(const ReportItem& item)
{
    const QList<ReportItem> targets = selection_.targets(breakdown_.listItems(), item);
    const QList<qint64> ids = SpendingRowTexts::txnIDs(targets);
    const qsizetype n = ids.size();
    auto* menu = new QMenu(this);
    // The menu destroys itself when it closes, so a caller must not use the pointer after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit = menu->addAction(QStringLiteral("Edit Transaction"), this, [this, item] {
        selection_.selectOnly(item);
        model_->selectionChanged();
        openEditor(item);
    });
    // Editing and duplicating work on one transaction. The test is on the number of transaction
    // ids, not on the number of lines.
    edit->setEnabled(n == 1);
    menu->addAction(SpendingRowTexts::deleteCommand(n), this, [this, targets] { requestDelete(targets); });
    QAction* copy
        = menu->addAction(QStringLiteral("Duplicate Transaction"), this, [this, item] { duplicate(item); });
    copy->setEnabled(n == 1);
    menu->addSeparator();
    for (const char* title :
        {"Mark as Paid or Deposited", "Skip this Instance", "Schedule Selected Transaction"})
        menu->addAction(QString::fromLatin1(title))->setEnabled(false);
    menu->addSeparator();
    QMenu* status = menu->addMenu(SpendingRowTexts::statusMenu(n));
    const struct {
        const char* title;
        const char* mark;
    } statuses[] = {{"Not Cleared", ""}, {"Cleared", "*"}, {"Reconciled", "X"}};
    for (const auto& choice : statuses) {
        const QString mark = QString::fromLatin1(choice.mark);
        // The ids and the mark are captured by value, because the action runs after this function
        // has returned.
        status->addAction(
            QString::fromLatin1(choice.title), this, [this, ids, mark] { setStatus(store_, ids, mark); });
    }
    return menu;
}

void SpendingIncomeView::showRowMenu(const QPoint& position)
{
    const std::optional<ReportItem> item = model_->item(list_->indexAt(position));
    if (!item)
        return;
    // popup returns at once and leaves the menu open. The position is relative to the viewport,
    // hence the mapping from there.
    rowMenu(*item)->popup(list_->viewport()->mapToGlobal(position));
}

bool SpendingIncomeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The filter sees a resize before the viewport has handled it, so placing the editor is queued
    // until the table's geometry has settled.
    if ((watched == list_->viewport() && event->type() == QEvent::Resize)
        || (watched == editor_ && event->type() == QEvent::LayoutRequest))
        QMetaObject::invokeMethod(this, &SpendingIncomeView::placeEditor, Qt::QueuedConnection);
    if (watched == list_->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons are left to the table, which keeps the context menu working.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        if (index.isValid())
            clickRow(index.row(), mouse->modifiers());
        // Left presses end here even on empty space, so the table does not act on them as well.
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && askToDeleteSelection())
            return true;
    }
    auto* line = qobject_cast<QWidget*>(watched);
    // Legend rows are recognised by their group property, so they need no list of their own and
    // are covered as soon as they are built.
    if (line && line->property(groupProperty).isValid())
        return legendEvent(line, event);
    return QWidget::eventFilter(watched, event);
}

} // namespace vesmor
