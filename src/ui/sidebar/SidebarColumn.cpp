#include "sidebar/SidebarColumn.h"

#include "core/Money.h"
#include "database/BesideReading.h"
#include "home/Insights.h"
#include "prefs/AppSettings.h"
#include "sidebar/SidebarList.h"
#include "sidebar/SidebarModel.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"
#include "themes/ThemeViews.h"
#include "widgets/BrandFooter.h"
#include "widgets/GlyphButton.h"
#include "widgets/Typography.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// A hair line in the text colour, faint enough for any background.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.14f);
        painter.fillRect(rect(), line);
    }
};

// The bar under the list that keeps the net worth in sight while the list scrolls.
class FooterBar : public QWidget {
public:
    explicit FooterBar(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor wash = palette().color(QPalette::WindowText);
        wash.setAlphaF(0.05f);
        painter.fillRect(rect(), wash);
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.12f);
        painter.fillRect(QRect(0, 0, width(), 1), line);
    }
};

} // namespace

const QString SidebarColumn::hideZeroKey = QStringLiteral("hideZeroBalances");

bool SidebarColumn::hideZero()
{
    return AppSettings::boolValue(hideZeroKey).value_or(false);
}

void SidebarColumn::setHideZero(bool hide)
{
    AppSettings::setValue(hideZeroKey, hide);
}

SidebarColumn::SidebarColumn(AppStore& store, const std::optional<SidebarItem>& selection, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , selection_(selection)
    , model_(new SidebarModel(this))
{
    setObjectName(QStringLiteral("sidebarColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Accounts"), header);
    setTextStyle(title, TextStyle::headline);
    headerRow->addWidget(title);
    headerRow->addStretch();
    auto* more = new GlyphButton(QStringLiteral("ellipsis"), QStringLiteral("Show hidden accounts"), header);
    more->setObjectName(QStringLiteral("showHiddenMenu"));
    auto* menu = new QMenu(more);
    showHidden_ = menu->addAction(QStringLiteral("Show Hidden Accounts"));
    showHidden_->setCheckable(true);
    more->setMenu(menu);
    more->setPopupMode(QToolButton::InstantPopup);
    headerRow->addWidget(more);
    auto* add = new GlyphButton(QStringLiteral("plus"), QStringLiteral("Add Account"), header);
    add->setObjectName(QStringLiteral("addAccountButton"));
    headerRow->addWidget(add);
    column->addWidget(header);
    column->addWidget(new Divider(this));

    list_ = new SidebarList(store_, model_, this);
    column->addWidget(list_, 1);

    auto* footer = new FooterBar(this);
    footer->setObjectName(QStringLiteral("netWorthBar"));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(10 + 6, 10, 10 + 6, 10);
    auto* netWorthTitle = new QLabel(QStringLiteral("Net Worth"), footer);
    setTextStyle(netWorthTitle, TextStyle::headline);
    footerRow->addWidget(netWorthTitle);
    footerRow->addStretch();
    netWorth_ = new QLabel(footer);
    netWorth_->setObjectName(QStringLiteral("netWorth"));
    setTextStyle(netWorth_, TextStyle::headline);
    footerRow->addWidget(netWorth_);
    column->addWidget(footer);
    column->addWidget(new Divider(this));
    // On a coloured sidebar the maker's line is drawn light, whatever the theme's appearance.
    auto* brand = new BrandFooter(ThemeStore::shared().effective().sidebarColor.has_value(), this);
    brand->setObjectName(QStringLiteral("brandFooter"));
    column->addWidget(brand);

    SidebarSkin::install(this);
    onThemeRestyle(brand, [brand](const Theme& theme) { brand->setOnDark(theme.sidebarColor.has_value()); });
    SidebarListSkin::install(list_);

    connect(add, &QToolButton::clicked, this, &SidebarColumn::addAccountRequested);
    // Like the menu command: without an open file there is nowhere to add an account.
    add->setEnabled(store_.fileOpen());
    connect(&store_, &AppStore::fileOpenChanged, add, &QWidget::setEnabled);
    connect(showHidden_, &QAction::toggled, this, [this] { refilter(); });
    connect(&store_, &AppStore::accountsChanged, this, [this] {
        model_->setAccounts(store_.accounts());
        refreshNetWorth();
    });
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == hideZeroKey)
            refilter();
        if (key == QStringLiteral("smartInsights"))
            refreshInsightCount();
    });
    connect(&store_, &AppStore::revisionChanged, this, &SidebarColumn::countInsightsSoon);
    connect(&store_, &AppStore::fileOpenChanged, this, [this] { refreshInsightCount(); });
    connect(&store_, &AppStore::readingBesideFinished, this, [this] { refreshInsightCount(); });
    connect(list_, &SidebarList::itemChosen, this, &SidebarColumn::itemChosen);

    model_->setAccounts(store_.accounts());
    refilter();
    refreshNetWorth();
    refreshInsightCount();
    list_->showSelection(selection_);
}

void SidebarColumn::showSelection(const std::optional<SidebarItem>& selection)
{
    selection_ = selection;
    list_->showSelection(selection);
    // The zero-balance filter follows the selection, but only after the click that changed it
    // has been handled: its rows must not change under it.
    QMetaObject::invokeMethod(this, &SidebarColumn::refilter, Qt::QueuedConnection);
}

bool SidebarColumn::showHidden() const
{
    return showHidden_->isChecked();
}

void SidebarColumn::setShowHidden(bool show)
{
    showHidden_->setChecked(show);
}

void SidebarColumn::refilter()
{
    SidebarModel::Filter filter;
    filter.hideZero = hideZero();
    filter.showHidden = showHidden_->isChecked();
    if (selection_ && selection_->page == SidebarItem::Page::account)
        filter.selectedAccount = selection_->accountID;
    model_->setFilter(filter);
}

void SidebarColumn::refreshNetWorth()
{
    netWorth_->setText(Money::formatTotal(store_.netWorthCents()));
}

void SidebarColumn::countInsightsSoon()
{
    // A change is announced from inside the operation that made it (a Save, an import): the count
    // follows on a turn of its own, so that what the change did shows first and the window answers
    // in between. Several changes before that turn are counted once.
    if (countQueued_)
        return;
    countQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            countQueued_ = false;
            refreshInsightCount();
        },
        Qt::QueuedConnection);
}

void SidebarColumn::refreshInsightCount()
{
    // A change still on its way to the disk is counted once it is in, instead of holding the
    // window until then.
    store_.whenFileFree(this, countWaits_, [this] {
        // While the insights are read beside the window the badge keeps its count.
        if (const std::optional<InsightSummary> summary = insightSummaryAtHand(store_))
            model_->setInsightCount(summary->total());
    });
}

} // namespace vesmor
