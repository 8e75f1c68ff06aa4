/*
 * Runs the chart strip above a register, as an open card with a chart or as a thin row that brings
 * the card back. The period, chart type and visibility controls mostly just store a preference;
 * the settings notifier then leads back to preferencesChanged, which updates the controls, the
 * data and the drawing in that order. reloadIfNeeded reads the store only when its key has
 * changed, and redraw shows what was read, after fitRoom has decided whether the card fits. The
 * drill path is shared with the page: the user's changes go through writePath, which announces
 * them, and the page's come in through setPath, which does not.
 */
#include "accounts/RegisterChartPanel.h"

#include "accounts/BalanceTrendChart.h"
#include "accounts/ChartCrumbBar.h"
#include "accounts/SpendingDonutPanel.h"
#include "core/DateUtil.h"
#include "graphs/RegisterChartPrefs.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

// The chart's full height and also its upper limit; fitRoom picks a height from leastChartHeight
// up to this.
constexpr int chartHeight = 170;
// A chart shorter than this says too little to keep it above the register.
constexpr int leastChartHeight = 90;
// These are the stored preference values, compared as text in syncControls and redraw, so changing
// one would orphan the choice already saved.
const QString trendKind = QStringLiteral("trend");
const QString donutKind = QStringLiteral("donut");

// The periods the menu offers; any other stored period still loads.
const QList<DateOption>& menuPeriods()
{
    static const QList<DateOption> periods {DateOption::thisMonth, DateOption::lastMonth, DateOption::last90,
        DateOption::thisYear, DateOption::last12, DateOption::all};
    return periods;
}

// The card the open strip is drawn on: the control background in a rounded, outlined frame.
class ChartCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The half pixel inset centres the one pixel outline on whole pixels. On a card 100 wide the
    // path runs from 0.5 to 99.5, so the stroke covers 0 to 1 and 99 to 100 and nothing is cut
    // off. The fill goes first, or it would cover the inner half of the outline.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        QColor outline = palette().color(QPalette::WindowText);
        outline.setAlphaF(0.5f * 0.2f);
        painter.fillPath(shape, palette().color(QPalette::Base));
        painter.setPen(QPen(outline, 1));
        painter.drawPath(shape);
    }
};

QToolButton* borderlessButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAccessibleDescription(hint);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The colour and pixel ratio are baked into the pixmap when it is made, so a glyph does not follow
// a later theme change by itself; restyle makes them anew.
QPixmap glyph(const QString& name, const QWidget* widget, int size = 14)
{
    return Glyphs::pixmap(name, widget->palette().color(QPalette::WindowText), size, widget->devicePixelRatioF());
}

} // namespace

// An empty accountID means a register that is not tied to one account. Both the card and the
// collapsed row are built up front and later only shown or hidden, so the other methods can use
// their widgets without null checks.
RegisterChartPanel::RegisterChartPanel(AppStore& store, std::optional<qint64> accountID, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
{
    setObjectName(QStringLiteral("registerChartPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 8);
    column->setSpacing(0);
    card_ = buildCard();
    collapsed_ = buildCollapsedRow();
    column->addWidget(card_);
    column->addWidget(collapsed_);

    // The notifier reports every changed setting by key, so keys that are not the chart's own are
    // dropped here.
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (RegisterChartPrefs::isOwnKey(key))
            preferencesChanged();
    });
    // The revision is part of the load key, so a new one makes reloadIfNeeded read again. The
    // redraw follows in any case, since titles and the drill level also come from the store.
    connect(&store_, &AppStore::revisionChanged, this, [this] {
        reloadIfNeeded();
        redraw();
    });
    connect(&store_, &AppStore::accountsChanged, this, [this] {
        reloadIfNeeded();
        redraw();
    });
    // Category names decide what the search text stands for in effectivePath but not which items
    // are loaded, so drawing again is enough.
    connect(&store_, &AppStore::categoryNamesChanged, this, &RegisterChartPanel::redraw);
    onThemeRestyle(this, [this](const Theme&) { restyle(); });
    syncControls();
    reloadIfNeeded();
    // restyle ends with redraw, which is why the constructor does not call it. The data has to be
    // loaded before this.
    restyle();
}

RegisterChartPanel::~RegisterChartPanel() = default;

// The line chart and the ring share one stack, so switching between them keeps the card's height.
// The stack's fixed height is also its minimumHeight, which fitRoom counts on when it works out
// the rest of the card.
QWidget* RegisterChartPanel::buildCard()
{
    auto* card = new ChartCard(this);
    card->setObjectName(QStringLiteral("chartCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(buildToolbar(card));
    auto* charts = new QStackedWidget(card);
    charts_ = charts;
    charts->setObjectName(QStringLiteral("chartRow"));
    charts->setFixedHeight(chartHeight);
    line_ = new BalanceTrendChart(charts);
    donut_ = new SpendingDonutPanel(charts);
    charts->addWidget(line_);
    charts->addWidget(donut_);
    column->addWidget(charts);
    connect(donut_, &SpendingDonutPanel::chosen, this, &RegisterChartPanel::choose);
    return card;
}

// Holds the controls for all chart types at once: the title for a balance, the picker for the
// others, the crumbs for the ring and the chip for the trend. redraw decides which are visible.
QWidget* RegisterChartPanel::buildToolbar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    // The legend and Hide Chart move below the chart's controls on a narrow pane rather than
    // being drawn over them.
    auto* wrap = new WrapRow(12, bar);
    auto* controls = new QWidget(bar);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    wrap->setLeading(controls);

    period_ = new QComboBox(bar);
    period_->setObjectName(QStringLiteral("chartPeriod"));
    period_->setAccessibleName(QStringLiteral("Chart period"));
    period_->setFixedWidth(150);
    // The same raw value serves as label and item data, and syncControls finds the entry again by
    // that data.
    for (DateOption option : menuPeriods())
        period_->addItem(DateOptions::rawValue(option), DateOptions::rawValue(option));
    // activated fires only when the user picks an entry, not when syncControls sets the index, so
    // a preference change cannot write itself back.
    connect(period_, &QComboBox::activated, this,
        [this](int index) { RegisterChartPrefs::setPeriod(period_->itemData(index).toString()); });
    row->addWidget(period_);

    titleBox_ = new QWidget(bar);
    auto* titleRow = new QHBoxLayout(titleBox_);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    titleIcon_ = new QLabel(titleBox_);
    title_ = new QLabel(titleBox_);
    title_->setObjectName(QStringLiteral("chartTitle"));
    setTextStyle(title_, TextStyle::callout);
    titleRow->addWidget(titleIcon_);
    titleRow->addWidget(title_);
    row->addWidget(titleBox_);
    kind_ = new SegmentedPicker(QStringLiteral("Chart type"), {QStringLiteral("Trend"), QStringLiteral("Spending")}, bar);
    kind_->setFixedWidth(180);
    connect(kind_, &SegmentedPicker::chosen, this,
        [](int index) { RegisterChartPrefs::setKind(index == 0 ? trendKind : donutKind); });
    row->addWidget(kind_);

    crumbs_ = new ChartCrumbBar(bar);
    connect(crumbs_, &ChartCrumbBar::backRequested, this, &RegisterChartPanel::goBack);
    // The highlight is cleared first because the new path replaces the slices it referred to.
    connect(crumbs_, &ChartCrumbBar::pathChosen, this, [this](const QStringList& path) {
        donut_->setHoveredID(std::nullopt);
        writePath(path);
    });
    row->addWidget(crumbs_);

    chip_ = new QWidget(bar);
    chip_->setObjectName(QStringLiteral("registerFilterChip"));
    auto* chipRow = new QHBoxLayout(chip_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    chipIcon_ = new QLabel(chip_);
    chipText_ = new QLabel(chip_);
    chipText_->setTextFormat(Qt::PlainText);
    setTextStyle(chipText_, TextStyle::caption);
    showAll_ = new QPushButton(QStringLiteral("Show All"), chip_);
    showAll_->setFlat(true);
    showAll_->setCursor(Qt::PointingHandCursor);
    showAll_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; }"));
    setTextRole(showAll_, TextRole::accent);
    // An empty path lifts the filter, and writePath tells the page so that the register follows.
    connect(showAll_, &QPushButton::clicked, this, [this] { writePath({}); });
    chipRow->addWidget(chipIcon_);
    chipRow->addWidget(chipText_);
    chipRow->addWidget(showAll_);
    row->addWidget(chip_);

    row->addStretch(1);
    auto* ends = new QWidget(bar);
    auto* endRow = new QHBoxLayout(ends);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(12);
    legend_ = buildLegend(ends);
    endRow->addWidget(legend_);

    hide_ = borderlessButton(QStringLiteral("Hide Chart"), QStringLiteral("Hides the chart above the register"), ends);
    hide_->setObjectName(QStringLiteral("hideChart"));
    // asked_ is cleared before the preference is written, because that change leads to fitRoom,
    // which reads it. From then on the chart may stand aside again on a short pane.
    connect(hide_, &QToolButton::clicked, this, [this] {
        asked_ = false;
        RegisterChartPrefs::setVisible(false);
    });
    endRow->addWidget(hide_);
    wrap->setTrailing(ends);
    return bar;
}

QWidget* RegisterChartPanel::buildLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("chartLegend"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The order must match the colour list in restyle, which pairs dots and colours by index. A
    // fourth name here needs a fourth colour there.
    for (const QString& name : {QStringLiteral("Income"), QStringLiteral("Expenses"), QStringLiteral("Net")}) {
        auto* item = new QWidget(legend);
        auto* itemRow = new QHBoxLayout(item);
        itemRow->setContentsMargins(0, 0, 0, 0);
        itemRow->setSpacing(4);
        auto* dot = new QLabel(item);
        dot->setFixedSize(8, 8);
        auto* label = new QLabel(name, item);
        setTextStyle(label, TextStyle::caption);
        itemRow->addWidget(dot);
        itemRow->addWidget(label);
        row->addWidget(item);
        legendDots_.append(dot);
    }
    // The legend is display only, so mouse events pass through it to what lies beneath.
    legend->setAttribute(Qt::WA_TransparentForMouseEvents);
    return legend;
}

QWidget* RegisterChartPanel::buildCollapsedRow()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("chartHiddenRow"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    hiddenIcon_ = new QLabel(strip);
    setTextRole(hiddenIcon_, TextRole::secondary);
    auto* text = new QLabel(QStringLiteral("Chart hidden"), strip);
    setTextRole(text, TextRole::secondary);
    row->addWidget(hiddenIcon_);
    row->addWidget(text);
    row->addStretch(1);
    show_ = borderlessButton(QStringLiteral("Show Chart"), QStringLiteral("Shows the chart above the register"), strip);
    show_->setObjectName(QStringLiteral("showChart"));
    // The row shows in two cases. If the preference is off, turning it on brings the redraw
    // through the notifier. If it is already on, the chart was only standing aside and there is no
    // preference to change, so redraw is called directly. asked_ has to be set before either, as
    // fitRoom reads it.
    connect(show_, &QToolButton::clicked, this, [this] {
        asked_ = true;
        if (RegisterChartPrefs::visible())
            redraw();
        else
            RegisterChartPrefs::setVisible(true);
    });
    row->addWidget(show_);
    return strip;
}

// The search narrows what the ring shows, not what is loaded, so no reload is needed.
void RegisterChartPanel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    redraw();
}

// The equality check also ends the round trip: when the page hands back a path that writePath has
// just announced, path_ already holds it and nothing happens.
void RegisterChartPanel::setPath(const QStringList& path)
{
    if (path == path_)
        return;
    path_ = path;
    redraw();
}

// For changes that start in the strip. path_ is stored and drawn before the signal, so a page that
// reacts by calling setPath or reading path() finds the new state.
void RegisterChartPanel::writePath(const QStringList& path)
{
    if (path == path_)
        return;
    path_ = path;
    redraw();
    Q_EMIT pathChanged(path_);
}

QStringList RegisterChartPanel::effectivePath() const
{
    return RegisterChart::effectivePath(path_, search_, store_.categoryNames());
}

// Looked up on each call instead of kept, so a renamed or changed account shows at the next
// redraw. The result is empty without an accountID.
std::optional<Account> RegisterChartPanel::account() const
{
    return accountID_ ? store_.account(*accountID_) : std::nullopt;
}

bool RegisterChartPanel::showsBalance() const
{
    return RegisterChart::showsBalance(account());
}

// A name that matches no current slice is ignored, as is a slice that opens nothing deeper. The
// step starts from effectivePath, not path_, so when only the search text names a category,
// drilling continues below that category. The new path is a value of its own, ready before
// writePath refills the ring the slice came from.
void RegisterChartPanel::choose(const QString& sliceName)
{
    donut_->setHoveredID(std::nullopt);
    const QList<RegisterChart::Slice>& slices = donut_->slices();
    const auto slice = std::find_if(slices.cbegin(), slices.cend(),
        [&](const RegisterChart::Slice& s) { return s.name == sliceName; });
    if (slice == slices.cend())
        return;
    if (const std::optional<QStringList> deeper = RegisterChart::choose(*slice, effectivePath()))
        writePath(*deeper);
}

// Works on path_, not effectivePath: a level that comes from the search text alone cannot be
// removed here. A path of two names loses the second, and a path of one becomes empty.
void RegisterChartPanel::goBack()
{
    donut_->setHoveredID(std::nullopt);
    if (path_.isEmpty())
        return;
    writePath(path_.mid(0, path_.size() - 1));
}

void RegisterChartPanel::preferencesChanged()
{
    syncControls();
    reloadIfNeeded();
    redraw();
}

void RegisterChartPanel::syncControls()
{
    // findData gives -1 for a stored period the menu does not offer, which leaves the box without
    // a selection while the chart still uses that period. An unknown chart type likewise passes -1
    // to the picker.
    const int index = period_->findData(RegisterChartPrefs::period());
    period_->setCurrentIndex(index);
    const QString kind = RegisterChartPrefs::kind();
    kind_->setCurrent(kind == trendKind ? 0 : kind == donutKind ? 1 : -1);
}

// The key joins what the data depends on; revision 12 without an account starts with "12|-1|". A
// closed strip records its key but skips the reading. Because visibility is part of the key,
// opening the strip changes it and the skipped load happens then. Without that part the key would
// already match and the chart would open on old data.
void RegisterChartPanel::reloadIfNeeded()
{
    const bool visible = RegisterChartPrefs::visible();
    const QString key = QStringList {QString::number(store_.revision()), QString::number(accountID_.value_or(-1)),
        RegisterChartPrefs::period(), visible ? QStringLiteral("true") : QStringLiteral("false")}
                            .join(QLatin1Char('|'));
    if (key == loadedKey_)
        return;
    loadedKey_ = key;
    if (visible)
        load();
}

// Fills either balance_ or items_, depending on the account, and leaves the other as it was;
// redraw makes the same choice through showsBalance. Dereferencing account() relies on
// showsBalance being false when no account is found.
void RegisterChartPanel::load()
{
    const QDateTime now = DateUtil::now();
    const DayBounds bounds
        = DateOptions::bounds(RegisterChart::period(RegisterChartPrefs::period()), now.date(), now.date(), now);
    if (showsBalance()) {
        balance_ = RegisterChart::balanceSeries(store_, *account(), bounds);
        return;
    }
    // A single account is read whatever its kind; only the register without one is limited to the
    // banking kinds.
    const std::optional<QStringList> kinds
        = accountID_ ? std::nullopt : ScopeChoices::kinds(ScopeChoice::banking);
    // Let go of the last reading first, so that the follower can bring its items up to date in
    // place instead of copying them.
    items_ = {};
    items_ = followed_.read(store_, accountID_, kinds, bounds.from, bounds.to);
}

// While the strip stands aside, redraw returns before it touches the charts, so they may be out of
// date when room comes back. That one change needs a redraw; for other heights fitting is enough.
void RegisterChartPanel::setRoom(int height)
{
    if (height == room_)
        return;
    room_ = height;
    const bool wasAside = standsAside_;
    fitRoom();
    if (wasAside && !standsAside_)
        redraw();
}

// Divides room_ between the toolbar with its margins and the chart. Suppose those take 60: a room
// of 400 gives the full 170 and a room of 200 gives 140. A room of 130 leaves 70, under the least
// height of 90, so the card stands aside, or shows at 90 if asked_ is set.
void RegisterChartPanel::fitRoom()
{
    const bool wanted = RegisterChartPrefs::visible();
    // What the strip takes besides the chart: its margins, the card's and the card's toolbar.
    const QMargins outer = layout()->contentsMargins();
    // The card's size hint includes the stack at its present fixed height. Taking that height off
    // leaves the fixed part, so the result does not depend on the height set last time.
    const int chrome = outer.top() + outer.bottom() + card_->sizeHint().height() - charts_->minimumHeight();
    // No room is no room: a height below nothing is no size at all.
    const int chart = std::clamp(room_ - chrome, 0, chartHeight);
    // On a pane too short for the chart beside ten rows it stands aside, unless the user asked
    // for it here: it then shows at its least height and the register gives up rows.
    standsAside_ = wanted && chart < leastChartHeight && !asked_;
    // The lower limit of 90 matters only when asked_ overrides a short pane. A chart that is not
    // shown goes back to full height.
    charts_->setFixedHeight(wanted && !standsAside_ ? std::max(chart, leastChartHeight) : chartHeight);
    card_->setVisible(wanted && !standsAside_);
    // The strip that brings the chart back stays while the chart stands aside, so that it can,
    // where it leaves the ten rows their room.
    const int stripNeeds = outer.top() + outer.bottom() + collapsed_->sizeHint().height();
    const bool stripShown = !wanted || (standsAside_ && room_ >= stripNeeds);
    collapsed_->setVisible(stripShown);
    // The whole panel hides only when the card stands aside and even the thin row does not fit;
    // otherwise one of the two is visible.
    setVisible(!standsAside_ || stripShown);
}

// fitRoom comes first because standsAside_ decides below whether the chart is drawn. A balance
// account ignores the stored chart type, so donut can be true only without a balance.
void RegisterChartPanel::redraw()
{
    fitRoom();
    const bool visible = RegisterChartPrefs::visible();
    const bool balance = showsBalance();
    const QString kind = RegisterChartPrefs::kind();
    const bool donut = !balance && kind == donutKind;
    const QString periodName = DateOptions::rawValue(RegisterChart::period(RegisterChartPrefs::period()));
    const QString chartTitle = RegisterChart::title(account());

    titleBox_->setVisible(balance);
    title_->setText(chartTitle + QStringLiteral(" over time"));
    kind_->setVisible(!balance);
    // The crumbs follow effectivePath, so they also show a level named by the search. The chip
    // uses path_ alone, since it reports the chosen category, and stands in for the crumbs when
    // the trend is shown.
    crumbs_->setVisible(donut && !effectivePath().isEmpty());
    chip_->setVisible(!balance && !donut && !path_.isEmpty());
    chipText_->setText(QStringLiteral("Register shows only ") + path_.join(QLatin1Char(':')));
    legend_->setVisible(!balance && kind == trendKind);
    // The toolbar is up to date by now even for a hidden card. The charts are skipped, and the
    // redraw that follows opening the card fills them.
    if (!visible || standsAside_)
        return;

    // charts_ is kept as a plain QWidget, so the stack is reached as the parent of the line chart,
    // which was created inside it.
    auto* charts = qobject_cast<QStackedWidget*>(line_->parentWidget());
    if (donut) {
        charts->setCurrentWidget(donut_);
        redrawDonut();
        return;
    }
    charts->setCurrentWidget(line_);
    if (balance) {
        line_->showBalance(balance_, chartTitle, periodName);
        return;
    }
    const QDateTime now = DateUtil::now();
    const DayBounds bounds
        = DateOptions::bounds(RegisterChart::period(RegisterChartPrefs::period()), now.date(), now.date(), now);
    line_->showTrend(RegisterChart::buckets(items_, bounds, now.date()), RegisterChart::totals(items_), periodName);
}

void RegisterChartPanel::redrawDonut()
{
    const QStringList path = effectivePath();
    // The flag is true only when path_ itself holds levels. It is false for a level that comes
    // from the search alone, the case in which goBack has nothing to remove.
    crumbs_->setPath(path, !path_.isEmpty());
    const QList<RegisterChart::Slice> slices = RegisterChart::slices(store_, items_, path, search_);
    const QString heading = path.isEmpty() ? QStringLiteral("Spending by category")
                                           : QStringLiteral("Spending in ") + path.join(QLatin1Char(':'));
    // The wording depends on whether a search or a chosen path narrows the ring, so that an empty
    // ring is not mistaken for a period without spending.
    const QString empty = !search_.isEmpty() || !path_.isEmpty() ? QStringLiteral("No spending in this period matches.")
                                                                  : QStringLiteral("No spending in this period.");
    donut_->setContent(slices, heading,
        DateOptions::rawValue(RegisterChart::period(RegisterChartPrefs::period())), empty);
}

// Remakes every pixmap that holds a theme colour and then redraws. It needs both the card and the
// collapsed row to exist, as it sets icons in each.
void RegisterChartPanel::restyle()
{
    const Theme& theme = ThemeStore::shared().effective();
    const QList<QColor> colors {ThemePaint::positive(theme), ThemePaint::warning(theme), ThemePaint::info(theme)};
    const qreal ratio = devicePixelRatioF();
    for (qsizetype i = 0; i < legendDots_.size(); ++i) {
        // At a ratio of 2 the pixmap has 16 by 16 pixels but is painted in 8 by 8 logical units,
        // so the dot fills it and stays sharp. The ratio must be set before the painter starts,
        // and the painter ended before the label takes the pixmap.
        QPixmap dot(QSize(8, 8) * ratio);
        dot.setDevicePixelRatio(ratio);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.at(i));
        painter.drawEllipse(QRectF(0, 0, 8, 8));
        painter.end();
        legendDots_.at(i)->setPixmap(dot);
    }
    const QColor secondary = ThemePaint::secondaryText(theme, palette());
    // The widget passed in supplies the text colour and pixel ratio, so each icon matches the
    // label or button it belongs to.
    titleIcon_->setPixmap(glyph(QStringLiteral("chart.xyaxis.line"), title_));
    kind_->segment(0)->setIcon(QIcon(glyph(QStringLiteral("chart.xyaxis.line"), kind_)));
    kind_->segment(1)->setIcon(QIcon(glyph(QStringLiteral("chart.pie"), kind_)));
    chipIcon_->setPixmap(glyph(QStringLiteral("line.3.horizontal.decrease.circle"), chipText_, 12));
    hide_->setIcon(QIcon(glyph(QStringLiteral("chevron.up"), hide_, 12)));
    show_->setIcon(QIcon(glyph(QStringLiteral("chevron.down"), show_, 12)));
    hiddenIcon_->setPixmap(Glyphs::pixmap(QStringLiteral("chart.xyaxis.line"), secondary, 14, ratio));
    // The card paints from its palette and has no pixmap to replace, so it only needs a repaint.
    card_->update();
    redraw();
}

} // namespace vesmor
