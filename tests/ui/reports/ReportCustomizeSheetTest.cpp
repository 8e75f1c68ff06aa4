/*
 * Drives the report customising sheet through its widgets, by ticking, typing, switching tabs and
 * pressing buttons, and checks both what it shows and what it hands back. SetUp seeds the store,
 * sheetFor opens a sheet over it, and rows flattens a model into strings that can be compared. The
 * callback given to each sheet appends the resulting configuration to a shared list, so a test
 * tells OK from Cancel by that list's size.
 */
#include "reports/ReportCustomizeSheet.h"
#include "reports/ReportFilterModels.h"

#include "database/Database.h"
#include "store/AppStore.h"
#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "widgets/DateFilterMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace vesmor;

namespace {

class ReportCustomizeSheetTest : public test::StoreFixture {
protected:
    // Pins today to 15 May 2024, so that relative dates give the same result on whatever day the
    // tests run.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings scratch;

    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        card = makeAccount("Visa", "creditCard");
        hidden = makeAccount("Old", "savings");
        sql(QStringLiteral("UPDATE accounts SET hide_reports = 1 WHERE id = %1").arg(hidden));
        // Only Medical is tax-related, so on the categories tab row 0 (Food) must have no mark and
        // row 1 must have one.
        sql("INSERT INTO categories(name, is_tax, tax_form) VALUES ('Food', 0, ''), ('Medical', 1, 'Schedule "
            "A')");
        // This single transaction is what puts Cafe in the payee list.
        test::addRow(*store->db(),
            {.account = checking, .date = "2024-05-01", .cents = -1, .payee = "Cafe", .tag = "work"});
    }

    std::unique_ptr<ReportCustomizeSheet> sheetFor(ReportType type, bool calendar = false)
    {
        // The callback captures the fixture, so a sheet must not outlive the test that made it.
        auto sheet = std::make_unique<ReportCustomizeSheet>(*store, ReportConfig::forType(type), calendar,
            [this](const ReportConfig& config) { applied.append(config); });
        sheet->show();
        return sheet;
    }
    // Walks column 0 depth first, each parent before its children. A row ends in "+" only when
    // fully ticked; a partly ticked row or one without a box ends in "-".
    static QStringList rows(const QAbstractItemModel* model, const QModelIndex& parent = {})
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            texts << index.data().toString()
                    + (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "+" : "-");
            texts << rows(model, index);
        }
        return texts;
    }

    qint64 checking = 0;
    qint64 card = 0;
    qint64 hidden = 0;
    QList<ReportConfig> applied;
};

TEST_F(ReportCustomizeSheetTest, ReportModeTabsSearchAndOk)
{
    auto sheet = sheetFor(ReportType::payeeSummary);
    EXPECT_EQ(sheet->size(), QSize(580, 660));
    EXPECT_EQ(sheet->nameField()->text(), "Payee Summary");
    EXPECT_EQ(sheet->dateMenu()->option(), DateOption::ytd);
    EXPECT_FALSE(sheet->dateMenu()->fromField()->isVisibleTo(sheet.get()));
    ASSERT_TRUE(sheet->tabBar()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->tabBar()->count(), 4);
    EXPECT_EQ(sheet->searchField()->placeholderText(), "Search Accounts");
    // The two Checking rows are the kind and then the account of that name. The hidden account Old
    // is not listed yet.
    EXPECT_EQ(rows(sheet->accountsView()->model()),
        QStringList({"Banking+", "Checking+", "Checking+", "Credit Card+", "Visa+"}));

    // Unticking a kind box unticks its accounts; the group box follows.
    QAbstractItemModel* accounts = sheet->accountsView()->model();
    const QModelIndex banking = accounts->index(0, 0);
    accounts->setData(accounts->index(0, 0, banking), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(rows(accounts), QStringList({"Banking-", "Checking-", "Checking-", "Credit Card+", "Visa+"}));

    // Include Hidden lists and ticks the hidden account.
    sheet->includeHiddenBox()->setChecked(true);
    EXPECT_TRUE(rows(accounts).contains("Old+"));

    QTest::keyClicks(sheet->searchField(), "vis");
    EXPECT_TRUE(sheet->clearSearchButton()->isVisibleTo(sheet.get()));
    // The search keeps the group rows and drops the kinds and accounts that don't match. It
    // doesn't alter the choice: Checking stays unticked, as the applied account list shows at the
    // end.
    EXPECT_EQ(rows(accounts), QStringList({"Banking+", "Credit Card+", "Visa+"}));
    // Another tab starts unfiltered.
    sheet->tabBar()->setCurrentIndex(3);
    EXPECT_TRUE(sheet->searchField()->text().isEmpty());
    EXPECT_EQ(sheet->searchField()->placeholderText(), "Search Payees");
    EXPECT_FALSE(sheet->includeHiddenBox()->isVisibleTo(sheet.get()));
    EXPECT_EQ(rows(sheet->payeesView()->model()), QStringList {"Cafe-"});
    QTest::keyClicks(sheet->searchField(), "zzz");
    EXPECT_TRUE(sheet->payeesView()->findChild<QLabel*>("nothingToShow")->isVisibleTo(sheet.get()));
    // All is pressed while "zzz" matches nothing, yet Cafe is ticked once the search is cleared,
    // so the button acts on the whole list and not just on the rows in view.
    sheet->allButton()->click();
    sheet->clearSearchButton()->click();
    EXPECT_EQ(rows(sheet->payeesView()->model()), QStringList {"Cafe+"});

    sheet->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(sheet->categoriesView()->model()->headerData(2, Qt::Horizontal).toString(), "Tax Form");
    EXPECT_FALSE(sheet->categoriesView()->model()->index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(sheet->categoriesView()->model()->index(1, 1).data(Qt::DecorationRole).isValid());

    sheet->tabBar()->setCurrentIndex(2);
    sheet->tagMatching()->setCurrentIndex(1);
    sheet->nameField()->setText("  Coffee  ");
    // Return sent to the sheet itself works as OK. The spaces around the name are gone from the
    // applied title.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    ASSERT_EQ(applied.size(), 1);
    const ReportConfig& config = applied.first();
    EXPECT_EQ(config.title, "Coffee");
    // Checking was unticked on the first tab, and that choice has to survive the search and the
    // changes of tab.
    EXPECT_EQ(config.accountIDs, (QList<qint64> {card, hidden}));
    EXPECT_TRUE(config.includeHidden);
    EXPECT_EQ(config.payees, QStringList {"Cafe"});
    EXPECT_TRUE(config.tagMatchAll);
}

TEST_F(ReportCustomizeSheetTest, BalanceReportsOfferOnlyAccounts)
{
    auto sheet = sheetFor(ReportType::netWorthOverTime);
    EXPECT_FALSE(sheet->tabBar()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->accountsView()->isVisibleTo(sheet.get()));
    sheet->cancelButton()->click();
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(ReportCustomizeSheetTest, CalendarModeHasNoNameOrDates)
{
    auto sheet = sheetFor(ReportType::thisMonth, true);
    // In calendar mode these accessors return null, so code that uses them has to check first.
    EXPECT_FALSE(sheet->nameField());
    EXPECT_FALSE(sheet->dateMenu());
    QStringList texts;
    for (const QLabel* label : sheet->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Customize Calendar"));
    sheet->okButton()->click();
    ASSERT_EQ(applied.size(), 1);
    // With no controls to edit them, the title and dates come through as forType set them.
    EXPECT_EQ(applied.first().title, "This Month");
    EXPECT_EQ(applied.first().dateRaw, "This Month");
}

} // namespace
