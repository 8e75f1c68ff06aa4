/*
 * Checks the import check page against rows written straight into the import_check table. The view
 * is built on the fixture's store and never shown, so the tests read its labels, table model and
 * palettes directly. One test covers a file without an import; the other compares four accounts,
 * then deletes two of them while the same view stays alive, so the page has to follow the store by
 * itself. Amounts go in as cents and are read back as formatted text.
 */
#include "import/ImportCheckView.h"
#include "import/ImportCheckModel.h"

#include "accounts/AccountManagement.h"
#include "store/AppStore.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QLabel>
#include <QTableView>

using namespace vesmor;

namespace {

class ImportCheckViewTest : public test::StoreFixture {
protected:
    QString cell(const QTableView* table, int row, int column)
    {
        return table->model()->index(row, column).data().toString();
    }

    test::ScratchSettings scratch;
};

TEST_F(ImportCheckViewTest, BeforeAnyImportOnlyTheTitleAndTheNotice)
{
    ImportCheckView view(*store);
    const QStringList shown = [&] {
        QStringList texts;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            // The view is never shown, so isVisible() would be false for every label;
            // isVisibleTo() asks whether the label would appear if the view did.
            if (label->isVisibleTo(&view))
                texts << label->text();
        }
        return texts;
    }();
    EXPECT_EQ(shown, QStringList({"Import Check", "Nothing imported yet."}));
    EXPECT_FALSE(view.table()->isVisibleTo(&view));
}

TEST_F(ImportCheckViewTest, ComparesEachAccountAndCountsTheMatches)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    const qint64 brokerage = makeAccount(QStringLiteral("Brokerage"), QStringLiteral("investment"));
    const qint64 over = makeAccount(QStringLiteral("Over"));
    const qint64 under = makeAccount(QStringLiteral("Under"));
    // After the account id come the Quicken balance, the imported balance and the future-dated
    // sum, in cents. The difference is imported minus Quicken: Over gives 6250 - 5000 = 1250,
    // shown as 12.50, and Under gives 3750 - 5000 = -1250.
    sql(QStringLiteral("INSERT INTO import_check VALUES (%1, 10000, 10000, 2500), (%2, 900000, 900000, 0),"
                       " (%3, 5000, 6250, 0), (%4, 5000, 3750, 0)")
            .arg(checking)
            .arg(brokerage)
            .arg(over)
            .arg(under));
    store->reload();
    ImportCheckView view(*store);
    QTableView* table = view.table();
    EXPECT_EQ(view.summaryLabel()->text(),
        QStringLiteral("2 of 4 accounts match the balance Quicken recorded in the export."));
    // In the theme's warning colour, as far as it reads on the page.
    EXPECT_EQ(view.summaryLabel()->palette().color(QPalette::WindowText),
        ThemePaint::readableText(ThemePaint::warning(ThemeStore::shared().effective()), view.palette()));
    ASSERT_EQ(table->model()->rowCount(), 4);
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
        QStringList({"", "Account", "Quicken balance", "Imported balance", "Difference", "Future-dated"}));

    // Rows by account name: Brokerage, Checking, Over, Under.
    EXPECT_EQ(cell(table, 0, ImportCheckModel::account), QStringLiteral("Brokerage"));
    // A future-dated sum of 0 leaves its cell empty, while a difference of 0 is written out as
    // 0.00.
    EXPECT_EQ(cell(table, 0, ImportCheckModel::future), QString());
    EXPECT_EQ(cell(table, 1, ImportCheckModel::future), QStringLiteral("25.00"));
    EXPECT_EQ(cell(table, 1, ImportCheckModel::difference), QStringLiteral("0.00"));
    EXPECT_EQ(cell(table, 2, ImportCheckModel::difference), QStringLiteral("12.50"));
    EXPECT_EQ(cell(table, 3, ImportCheckModel::difference), QStringLiteral("-12.50"));
    const QAbstractItemModel* model = table->model();
    EXPECT_TRUE(model->index(1, 0).data(ImportCheckModel::MatchRole).toBool());
    EXPECT_FALSE(model->index(2, 0).data(ImportCheckModel::MatchRole).toBool());
    // Over has a positive difference, yet it takes the theme's negative colour: the colour marks a
    // mismatch, not the sign.
    EXPECT_EQ(model->index(2, ImportCheckModel::difference).data(Qt::ForegroundRole).value<QColor>(),
        ThemePaint::readableText(ThemePaint::negative(ThemeStore::shared().effective()), table->palette()));

    // Deleting an imported account takes its row out of the page.
    deleteAccount(*store, over);
    deleteAccount(*store, under);
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(view.summaryLabel()->text(),
        QStringLiteral("2 of 2 accounts match the balance Quicken recorded in the export."));
    EXPECT_EQ(view.summaryLabel()->palette().color(QPalette::WindowText),
        ThemePaint::readableText(ThemePaint::positive(ThemeStore::shared().effective()), view.palette()));
}

} // namespace
