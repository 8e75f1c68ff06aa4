// The program's real main window on big books, driven as a user drives it: the sidebar chooses
// the pages through the window's router, the register's inline editor saves an edit, the reports
// page opens a report, the account page changes its tab and period. For each step, the longest
// the window's thread was busy at once ("window_busy_ms", what a frozen window is measured by)
// beside the time until the page shows all it read ("complete_ms", also the time given).
//
// Two books: the benchmarks' book of a million transactions (book 0), and a book of a million
// transactions over 60 accounts, none of which dwarfs the others (book 1).

#include "BenchSupport.h"
#include "WindowWatch.h"

#include "accounts/SpendingIncomeView.h"
#include "app/WidgetPrompts.h"
#include "budget/BudgetTrendChart.h"
#include "core/DateUtil.h"
#include "core/Money.h"
#include "database/Database.h"
#include "editor/CalcField.h"
#include "editor/InlineEditor.h"
#include "graphs/BalanceGraphView.h"
#include "graphs/CashflowGraphView.h"
#include "graphs/CustomGraph.h"
#include "graphs/CustomGraphView.h"
#include "graphs/CustomGraphsPage.h"
#include "home/HomeDashboard.h"
#include "home/MiniCalendarCard.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "import/BankImportView.h"
#include "insights/InsightsView.h"
#include "pane/AccountPane.h"
#include "register/RegisterQueries.h"
#include "register/RegisterView.h"
#include "reports/ReportsPage.h"
#include "reports/ReportView.h"
#include "reports/SavedReports.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"
#include "sidebar/SidebarModel.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "widgets/DateFilterMenu.h"
#include "widgets/ReadingBar.h"
#include "window/ContentView.h"
#include "window/MainArea.h"
#include "window/PageRouter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace vesmor;

namespace {

constexpr int bookSize = 1'000'000;

bench::BookPlan planOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? bench::cachedBookPlan(bookSize) : bench::manyAccountsPlan(bookSize);
}

// Whether every widget of `T` on the page that reads beside the window has its reading in.
template <typename T>
bool noneReading(const QWidget& page)
{
    const QList<T*> widgets = page.findChildren<T*>();
    return std::none_of(widgets.cbegin(), widgets.cend(), [](const T* widget) { return widget->reading(); });
}

// The page shows all it read: no moving bar, no reading beside the window under way, no register
// waiting for or in the middle of its load, Home's figures in, an open report built.
bool showsAllItRead(const QWidget* page)
{
    if (!page)
        return false;
    for (const ReadingBar* bar : page->findChildren<ReadingBar*>()) {
        if (bar->isVisible())
            return false;
    }
    for (const RegisterView* view : page->findChildren<RegisterView*>()) {
        if (view->isVisible() && view->loading())
            return false;
    }
    if (const auto* home = qobject_cast<const HomeDashboard*>(page)) {
        if (!home->data().stats || !home->data().insights)
            return false;
    }
    if (const auto* reports = qobject_cast<const ReportsPage*>(page)) {
        if (reports->reportView() && !reports->reportView()->output())
            return false;
    }
    return noneReading<MiniCalendarCard>(*page) && noneReading<BalanceGraphView>(*page)
        && noneReading<CashflowGraphView>(*page) && noneReading<CustomGraphView>(*page)
        && noneReading<BudgetTrendChart>(*page) && noneReading<InsightsView>(*page)
        && noneReading<SpendingIncomeView>(*page);
}

// A main window over a fresh copy of a book, as the program shows it.
struct Session {
    std::unique_ptr<AppStore> store;
    std::unique_ptr<WidgetPrompts> prompts;
    std::unique_ptr<ContentView> window;
    qint64 largestAccount = 0;

    QWidget* page() const { return MainArea::of(*window)->router()->page(); }
    // Work on a bank file beside the window (reading it, or classifying a statement of its
    // review for the account chosen) is what the import review waits for.
    bool complete() const { return showsAllItRead(page()) && !store->bankFileWork(); }

    // A click on the sidebar's row of `item`, or the window's own navigation where the sidebar
    // shows no row of it.
    void choose(const SidebarItem& item) const
    {
        SidebarList* list = MainArea::of(*window)->sidebar()->list();
        const QModelIndex index = list->sidebarModel()->indexOf(item);
        if (!index.isValid()) {
            window->setSelection(item);
            return;
        }
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    RegisterView* registerView() const { return page()->findChild<RegisterView*>(); }
    // The account page of the window: the page itself for All Transactions, inside it for an
    // account.
    AccountPane* pane() const
    {
        if (auto* pane = qobject_cast<AccountPane*>(page()))
            return pane;
        return page()->findChild<AccountPane*>();
    }
};

std::unique_ptr<Session> openSession(const bench::BookPlan& plan, bool showWindow = true)
{
    // The program's look, as its start gives it.
    static const bool themed = [] {
        installThemes();
        return true;
    }();
    (void)themed;
    auto session = std::make_unique<Session>();
    session->store = bench::openBookCopy(plan, QStringLiteral("window.vsm"));
    session->prompts = std::make_unique<WidgetPrompts>(*session->store);
    session->store->setPrompts(session->prompts.get());
    session->largestAccount = bench::summarizeBook(bench::cachedBook(plan)).largestAccountID;
    if (showWindow) {
        session->window = std::make_unique<ContentView>(*session->store);
        session->window->resize(1440, 900);
        session->window->show();
        bench::settleUntil([&] { return session->complete(); });
    }
    return session;
}

void goTo(Session& session, const SidebarItem& item)
{
    session.choose(item);
    bench::settleUntil([&] { return session.complete(); });
}

// The newest plain row of the largest account, open in the register's inline editor with its
// amount changed by a cent, as a user leaves it before pressing Return.
InlineEditor* editNewestRow(Session& session, int round)
{
    goTo(session, SidebarItem::accountOf(session.largestAccount));
    RegisterView* view = session.registerView();
    const qint64 id = session.store->db()
                          ->query<qint64>("SELECT id FROM transactions WHERE account_id = ? AND split_count = 0"
                                          " AND transfer_account = '' AND amount_cents < 0"
                                          " ORDER BY date DESC, id DESC LIMIT 1",
                              {session.largestAccount}, [](const Database::Row& row) { return row.int64(0); })
                          .value(0);
    const std::optional<Txn> row = transaction(*session.store, id);
    if (!view || !row)
        return nullptr;
    view->openRow(*row);
    bench::settleUntil([&] { return view->editor() != nullptr; });
    InlineEditor* editor = view->editor();
    if (!editor)
        return nullptr;
    QLineEdit* field = editor->paymentField();
    field->setText(Money::formatEditable(-row->amountCents + 1 + round));
    Q_EMIT field->textEdited(field->text());
    return editor;
}

void saveAnEdit(Session& session)
{
    if (InlineEditor* editor = editNewestRow(session, 0)) {
        editor->save();
        bench::settleUntil([&] { return session.complete(); });
    }
}

ReportConfig categorySummaryAllDates()
{
    ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
    config.setDateOption(DateOption::all);
    return config;
}

void allDates(SpendingIncomeView& tab)
{
    DateFilterMenu* dates = tab.dateMenu();
    dates->setValues(DateOption::all, dates->from(), dates->to());
    Q_EMIT dates->changed();
}

// A bank download of a million lines (about 200 MB of OFX) over the two years before the book's
// today, written once into the books' folder: shops' and payers' names with store numbers, the
// bank's ids beginning with the day, as banks make them.
QString bigBankFile()
{
    constexpr int lines = 1'000'000;
    const bench::BookPlan plan = bench::cachedBookPlan(bookSize);
    const QString path = QFileInfo(bench::cachedBook(plan)).absolutePath()
        + QStringLiteral("/bank-%1-%2-v1.ofx")
              .arg(lines)
              .arg(plan.today.toString(QStringLiteral("yyyyMMdd")));
    if (QFileInfo::exists(path))
        return path;
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS>"
               "<CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>000000987654<ACCTTYPE>CHECKING"
               "</BANKACCTFROM><BANKTRANLIST>\n");
    const QDate first = plan.today.addYears(-2);
    const qint64 days = first.daysTo(plan.today);
    QByteArray chunk;
    for (int i = 0; i < lines; ++i) {
        const QDate day = first.addDays(qint64(i) * days / lines);
        const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const bool credit = i % 17 == 0;
        const qint64 cents
            = credit ? 100000 + (qint64(i) * 7919) % 400000 : -(100 + (qint64(i) * 104729) % 50000);
        const QByteArray amount = QByteArray::number(cents / 100) + '.'
            + QByteArray::number(std::abs(cents) % 100).rightJustified(2, '0');
        chunk += "<STMTTRN><TRNTYPE>" + QByteArray(credit ? "CREDIT" : "DEBIT") + "<DTPOSTED>" + date
            + "120000<TRNAMT>" + (cents < 0 && cents > -100 ? "-" + amount : amount) + "<FITID>" + date
            + QByteArray::number(100000000 + i) + "<NAME>"
            + (credit ? QByteArray("PAYROLL DEPOSIT ACME CORP")
                      : "POS PURCHASE SHOP " + QByteArray::number((i * 31) % 3000))
            + " #" + QByteArray::number(i % 97) + "<MEMO>CARD 4417 TERMINAL " + QByteArray::number(i % 5000)
            + "</STMTTRN>\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    chunk += "</BANKTRANLIST><LEDGERBAL><BALAMT>0.00<DTASOF>20250630</LEDGERBAL></STMTRS></STMTTRNRS>"
             "</BANKMSGSRSV1></OFX>\n";
    file.write(chunk);
    file.close();
    return QFile::rename(file.fileName(), path) ? path : QString();
}

// The review of the big bank file open in the window, no account chosen for it yet.
void reviewBigBankFile(Session& s)
{
    openBankFile(*s.store, bigBankFile(), std::nullopt);
    bench::settleUntil(
        [&] {
            return s.store->bankImport() && !s.store->bankFileWork()
                && s.window->findChild<BankImportView*>();
        },
        900000);
}

// The largest account chosen in the review's picker, as a click on its entry chooses it.
void chooseLargestAccountForReview(Session& s)
{
    auto* review = s.window->findChild<BankImportView*>();
    if (!review)
        return;
    QComboBox* picker = review->accountPicker();
    int index = picker->findData(QVariant::fromValue<qlonglong>(s.largestAccount));
    if (index < 0)
        index = 1;
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

// One step of a user: what comes before it, untimed, and the step, timed. A step of several
// actions times each to its page complete and gives the slowest.
struct Step {
    const char* name;
    std::function<void(Session&)> before;
    std::vector<std::function<void(Session&)>> acts;
    bool windowShownBefore = true;
};

const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        {"Window opens on Home", {},
            {[](Session& s) {
                s.window = std::make_unique<ContentView>(*s.store);
                s.window->resize(1440, 900);
                s.window->show();
            }},
            false},
        {"All Transactions", {}, {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::all)); }}},
        {"Largest account", {}, {[](Session& s) { s.choose(SidebarItem::accountOf(s.largestAccount)); }}},
        {"Budget", {}, {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::budget)); }}},
        {"Calendar", {}, {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::calendar)); }}},
        {"Insights", {}, {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::insights)); }}},
        {"Scheduled", {}, {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::scheduled)); }}},
        {"Net Worth", {}, {[](Session& s) { s.choose(SidebarItem::graphOf(GraphKind::netWorth)); }}},
        {"Account Balances", {},
            {[](Session& s) { s.choose(SidebarItem::graphOf(GraphKind::accountBalance)); }}},
        {"Income and Expenses", {},
            {[](Session& s) { s.choose(SidebarItem::graphOf(GraphKind::incomeExpenses)); }}},
        {"Category Summary, All Dates",
            [](Session& s) { goTo(s, SidebarItem::of(SidebarItem::Page::reports)); },
            {[](Session& s) {
                if (auto* reports = qobject_cast<ReportsPage*>(s.page()))
                    reports->openReport(categorySummaryAllDates());
            }}},
        {"All Transactions, Spending tab, All Dates",
            [](Session& s) { goTo(s, SidebarItem::of(SidebarItem::Page::all)); },
            {[](Session& s) {
                 if (AccountPane* pane = s.pane())
                     pane->setTab(PaneTab::spending);
             },
                [](Session& s) {
                    if (auto* tab = s.page()->findChild<SpendingIncomeView*>())
                        allDates(*tab);
                }}},
        {"Save of an edited transaction",
            [](Session& s) { editNewestRow(s, 0); },
            {[](Session& s) {
                if (RegisterView* view = s.registerView(); view && view->editor())
                    view->editor()->save();
            }}},
        {"Home after an edit", saveAnEdit,
            {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::home)); }}},
        {"Net Worth after an edit", saveAnEdit,
            {[](Session& s) { s.choose(SidebarItem::graphOf(GraphKind::netWorth)); }}},
        {"Budget after an edit", saveAnEdit,
            {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::budget)); }}},
        {"Insights after an edit", saveAnEdit,
            {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::insights)); }}},
        {"Saved report after an edit",
            [](Session& s) {
                ReportConfig saved = categorySummaryAllDates();
                saved.title = QStringLiteral("All my spending");
                saveReport(*s.store, saved);
                saveAnEdit(s);
            },
            {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::reports)); },
                [](Session& s) {
                    if (auto* reports = qobject_cast<ReportsPage*>(s.page());
                        reports && !reports->saved().isEmpty())
                        reports->openReport(reports->saved().first());
                }}},
        {"Custom graph after an edit",
            [](Session& s) {
                // The graph a user starts from: a year of spending by category.
                CustomGraphStore::write({CustomGraph::create()});
                saveAnEdit(s);
            },
            {[](Session& s) { s.choose(SidebarItem::of(SidebarItem::Page::customGraphs)); },
                [](Session& s) {
                    if (auto* graphs = qobject_cast<CustomGraphsPage*>(s.page());
                        graphs && !graphs->saved().isEmpty())
                        graphs->openGraph(graphs->saved().first());
                }}},
        {"Import review of a million lines, account chosen", reviewBigBankFile,
            {chooseLargestAccountForReview}},
    };
    return all;
}

} // namespace

// One step on a window that has shown Home, on a book freshly opened (untimed).
static void BM_WindowStep(benchmark::State& state)
{
    const Step& step = steps().at(size_t(state.range(1)));
    state.SetLabel(step.name);
    double busyMs = 0;
    double completeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Session> session = openSession(planOf(state), step.windowShownBefore);
        if (step.before)
            step.before(*session);
        double stepMs = 0;
        for (const auto& act : step.acts) {
            const bench::StepMeasure measure
                = bench::measureStep([&] { act(*session); }, [&] { return session->window && session->complete(); });
            if (measure.timedOut)
                state.SkipWithError("the page never showed all it read");
            busyMs = std::max(busyMs, measure.busyMs);
            stepMs += measure.completeMs;
        }
        bench::failOnError(state, *session->store);
        completeMs += stepMs;
        state.SetIterationTime(stepMs / 1000.0);
        session->window.reset();
        session->store->setPrompts(nullptr);
        session.reset();
        state.ResumeTiming();
    }
    state.counters["window_busy_ms"] = busyMs;
    state.counters["complete_ms"] = benchmark::Counter(completeMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowStep)
    ->ArgNames({"book", "step"})
    // Every step of the list, however many it holds.
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, int(steps().size()) - 1, 1)})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
