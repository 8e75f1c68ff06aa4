#include "pane/AccountPane.h"

#include "accounts/AccountPaneRules.h"
#include "accounts/ReconcilePanel.h"
#include "accounts/ReconcileView.h"
#include "accounts/RegisterChartPanel.h"
#include "accounts/SpendingIncomeView.h"
#include "accounts/SummaryCards.h"
#include "pane/AccountPaneHeader.h"
#include "pane/PaneTabBar.h"
#include "register/RegisterFooter.h"
#include "register/RegisterTable.h"
#include "register/RegisterView.h"
#include "store/AppStore.h"
#include "themes/ChromeSignals.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"
#include "valuations/InvestmentView.h"
#include "widgets/DialogMove.h"
#include "widgets/ScrollMemoryProbe.h"
#include "widgets/Typography.h"
#include "window/PageMemory.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The register answers a new-transaction request once it is on screen.
constexpr int addTransactionDelayMs = 150;

// A tab whose view comes with another part of the program.
QWidget* notYetAvailable(const QString& title, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    auto* label = new QLabel(title, page);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, TextStyle::title3);
    column->addWidget(label);
    column->addStretch();
    return page;
}

} // namespace

AccountPane::AccountPane(
    AppStore& store, std::optional<qint64> accountID, PageMemory* memory, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
    , memory_(memory)
    , pageKey_(PageMemory::accountPageKey(accountID))
{
    setObjectName(QStringLiteral("accountPane"));
    if (memory_) {
        tab_ = memory_->tabs.value(pageKey_, PaneTab::transactions);
        search_ = memory_->searches.value(pageKey_);
        chartPath_ = memory_->chartPaths.value(pageKey_);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new AccountPaneHeader(store_, accountID_, this);
    column->addWidget(header_);
    if (accountID_) {
        cards_ = new SummaryCards(store_, *accountID_, this);
        column->addWidget(cards_);
    }
    tabBar_ = new PaneTabBar(this);
    tabBar_->setCurrent(tab_);
    tabBar_->setSearch(search_);
    column->addWidget(tabBar_);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);
    probe_ = new ScrollMemoryProbe(stack_, this);

    sheet_ = new MovableSheet(this, [this]() -> QWidget* {
        const std::optional<Account> account = accountID_ ? store_.account(*accountID_) : std::nullopt;
        if (!account)
            return new QWidget;
        return new ReconcileView(store_, *account);
    });
    connect(sheet_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            showReconcile_ = false;
    });

    connect(header_, &AccountPaneHeader::reconcileRequested, this, [this] { setShowReconcile(true); });
    connect(header_, &AccountPaneHeader::addTransactionRequested, this, &AccountPane::addTransaction);
    connect(tabBar_, &PaneTabBar::tabClicked, this, &AccountPane::setTab);
    connect(tabBar_, &PaneTabBar::searchEdited, this, &AccountPane::setSearch);
    connect(&store_, &AppStore::accountsChanged, this, &AccountPane::refresh);
    connect(&store_, &AppStore::reconcileChanged, this, &AccountPane::refreshPanel);
    onThemeRestyle(this, [this](const Theme&) { refresh(); });
    showTab();
    refresh();
}

AccountPane::~AccountPane() = default;

ReconcilePanel* AccountPane::reconcilePanel() const
{
    return panel_;
}

void AccountPane::setTab(PaneTab tab)
{
    const bool changed = tab != tab_;
    tab_ = tab;
    if (memory_)
        memory_->tabs.insert(pageKey_, tab_);
    tabBar_->setCurrent(tab_);
    if (changed) {
        showTab();
        refresh();
    }
}

void AccountPane::setSearch(const QString& text)
{
    if (text == search_)
        return;
    search_ = text;
    if (memory_)
        memory_->searches.insert(pageKey_, search_);
    tabBar_->setSearch(search_);
    if (register_)
        register_->setSearch(search_);
    if (chartPanel_)
        chartPanel_->setSearch(search_);
    for (PaneTab tab : {PaneTab::spending, PaneTab::income}) {
        if (auto* breakdown = qobject_cast<SpendingIncomeView*>(contents_.value(tab)))
            breakdown->setSearch(search_);
    }
}

void AccountPane::setChartPath(const QStringList& path)
{
    if (path == chartPath_)
        return;
    chartPath_ = path;
    if (memory_)
        memory_->chartPaths.insert(pageKey_, chartPath_);
    if (register_)
        register_->setCategoryPath(chartPath_);
    if (chartPanel_)
        chartPanel_->setPath(chartPath_);
}

void AccountPane::setShowReconcile(bool show)
{
    showReconcile_ = show;
    sheet_->setPresented(show);
}

void AccountPane::addTransaction()
{
    setTab(PaneTab::transactions);
    // Not cancelled when the page goes meanwhile: the request then reaches no register.
    QPointer<AccountPane> page(this);
    QTimer::singleShot(addTransactionDelayMs, &ChromeSignals::instance(),
        [page] { ChromeSignals::instance().postNewTransactionRequested(page.data()); });
}

void AccountPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!memory_ || !memory_->tabs.contains(pageKey_)) {
        const std::optional<Account> account = accountID_ ? store_.account(*accountID_) : std::nullopt;
        if (const std::optional<PaneTab> first = AccountPaneRules::firstTab(account)) {
            tab_ = *first;
            tabBar_->setCurrent(tab_);
            showTab();
            refresh();
        }
    }
}

void AccountPane::hideEvent(QHideEvent* event)
{
    remember();
    QWidget::hideEvent(event);
}

void AccountPane::remember()
{
    if (!memory_)
        return;
    memory_->tabs.insert(pageKey_, tab_);
    memory_->searches.insert(pageKey_, search_);
    memory_->chartPaths.insert(pageKey_, chartPath_);
}

void AccountPane::refresh()
{
    const std::optional<Account> account = accountID_ ? store_.account(*accountID_) : std::nullopt;
    tabBar_->setTabs(AccountPaneRules::offeredTabs(store_, accountID_));
    tabBar_->setCurrent(tab_);
    cardsWanted_ = cards_ && tab_ == PaneTab::transactions
        && SummaryCards::shownFor(ThemeStore::shared().effective(), account);
    if (cards_) {
        // Whether wanted cards fit is known once the page is laid out: a page not yet shown
        // fits them when it gets its size, a shown one once this change is laid out.
        if (!cardsWanted_)
            cards_->hide();
        else if (!isVisible())
            cards_->show();
        else
            QTimer::singleShot(0, this, &AccountPane::fitHeights);
    }
    if (register_) {
        if (account)
            register_->setOnReconcile([this] { setShowReconcile(true); });
        else
            register_->setOnReconcile({});
    }
    refreshPanel();
}

void AccountPane::refreshPanel()
{
    if (!transactions_)
        return;
    const std::optional<Account> account = accountID_ ? store_.account(*accountID_) : std::nullopt;
    const std::optional<ReconcileSession>& session = store_.reconcile();
    const bool shown = account && session && session->accountID == account->id;
    if (shown && !panel_) {
        panel_ = new ReconcilePanel(
            store_, *account, [this] { setShowReconcile(true); }, transactions_);
        transactions_->layout()->addWidget(panel_);
        panel_->show();
        panel_->installEventFilter(this);
    } else if (!shown && panel_) {
        // The work goes on in the register: a bar that held the focus (Finish, Adjust, or Stop
        // for Now, whose question box has it meanwhile) hands it there rather than to whatever
        // follows in the window.
        const bool hadFocus = panel_->isAncestorOf(QApplication::focusWidget())
            || panel_->isAncestorOf(window()->focusWidget());
        // The bar may be the sender of the change that ends it.
        panel_->hide();
        panel_->deleteLater();
        panel_ = nullptr;
        if (hadFocus && register_)
            register_->table()->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, this, &AccountPane::fitHeights);
    }
}

void AccountPane::showTab()
{
    QWidget* page = contents_.value(tab_);
    if (!page) {
        page = build(tab_);
        contents_.insert(tab_, page);
        stack_->addWidget(page);
    }
    stack_->setCurrentWidget(page);
    probe_->update(PageMemory::tabScrollKey(pageKey_, tab_), memory_);
}

QWidget* AccountPane::build(PaneTab tab)
{
    switch (tab) {
    case PaneTab::transactions:
        return buildTransactions();
    case PaneTab::spending:
        return buildBreakdown(ReportKind::spending);
    case PaneTab::income:
        return buildBreakdown(ReportKind::income);
    case PaneTab::balances:
        if (accountID_)
            return new InvestmentView(store_, *accountID_, false, stack_);
        return notYetAvailable(QStringLiteral("Balance History"), stack_);
    }
    return new QWidget(stack_);
}

QWidget* AccountPane::buildBreakdown(ReportKind kind)
{
    auto* breakdown = new SpendingIncomeView(store_, kind, accountID_, stack_);
    breakdown->setSearch(search_);
    return breakdown;
}

QWidget* AccountPane::buildTransactions()
{
    transactions_ = new QWidget(stack_);
    auto* column = new QVBoxLayout(transactions_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chartPanel_ = new RegisterChartPanel(store_, accountID_, transactions_);
    chartPanel_->setSearch(search_);
    chartPanel_->setPath(chartPath_);
    connect(chartPanel_, &RegisterChartPanel::pathChanged, this, &AccountPane::setChartPath);
    column->addWidget(chartPanel_);
    register_ = new RegisterView(store_, accountID_, transactions_);
    register_->setSearch(search_);
    register_->setCategoryPath(chartPath_);
    column->addWidget(register_, 1);
    transactions_->installEventFilter(this);
    register_->installEventFilter(this);
    return transactions_;
}

bool AccountPane::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == transactions_ || watched == register_ || watched == panel_) && event->type() == QEvent::Resize)
        fitHeights();
    return QWidget::eventFilter(watched, event);
}

void AccountPane::fitHeights()
{
    if (cards_ && !cardsWanted_)
        cards_->hide();
    if (!chartPanel_ || !register_) {
        if (cards_ && cardsWanted_)
            cards_->show();
        return;
    }
    // Ten rows of the register stay in view on a short window, with the reconcile bar under
    // them. The summary cards take what is left above them first, then the chart strip; on a
    // window too short for the cards they stand aside (the header keeps the account's balance)
    // and come back when it grows. On a window too short even for the bar in full, the bar
    // leaves out its help and tightens, and shows it again when the window grows; shorter still,
    // the register's own command bar stands aside while the reconcile bar is there (its commands
    // stay in the menus, the rows' menu and the keys) and comes back with the room or the end of
    // reconciling.
    constexpr int rowsInView = 10;
    RegisterTable* table = register_->table();
    QWidget* footer = register_->footer();
    const int footerHeld = footer->isHidden() ? 0 : footer->height();
    const int footerNeeds = footer->sizeHint().height();
    const int registerChrome = register_->height() - table->viewport()->height() - footerHeld;
    const int registerNeeds
        = registerChrome + footerNeeds + rowsInView * table->verticalHeader()->defaultSectionSize();
    const int bar = panel_ ? panel_->fullHeight() : 0;
    // What the cards hold now is the register's once they stand aside.
    const int cardsHeld = cards_ && !cards_->isHidden() ? cards_->height() : 0;
    int spare = transactions_->height() + cardsHeld - registerNeeds - bar;
    bool footerFits = true;
    if (panel_) {
        panel_->setCompact(spare < 0);
        // What the compact bar leaves is the rows' (and then the cards'), once it has its new
        // height.
        spare += bar - panel_->height();
        footerFits = spare >= 0;
        if (!footerFits)
            spare += footerNeeds;
    }
    footer->setVisible(footerFits);
    if (cards_ && cardsWanted_) {
        const int cardsNeed = cards_->sizeHint().height();
        const bool cardsFit = spare >= cardsNeed;
        cards_->setVisible(cardsFit);
        if (cardsFit)
            spare -= cardsNeed;
    }
    chartPanel_->setRoom(spare);
}

} // namespace vesmor
