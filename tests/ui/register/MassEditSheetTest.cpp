/*
 * Drives the mass edit sheet through its own widgets, on rows stored in a fixture store. The sheet
 * takes its starting values from the rows it is given, and ticked boxes decide which fields end up
 * in the MassEdit and in the store. Typing ticks a box only after the sheet has settled, so tests
 * that edit fields wait between building the sheet and touching it.
 */
#include "register/MassEditSheet.h"

#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"
#include "support/StoreFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vesmor;

namespace {

class MassEditSheetTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
    }

    // The rows are alike except for the payee, so the payee is the one value a test can make
    // differ while the category stays shared. Each is read back after the insert, so the Txn
    // carries the id the store gave it.
    QList<Txn> rows(std::initializer_list<const char*> payees)
    {
        QList<Txn> result;
        for (const char* payee : payees) {
            const qint64 id = test::addRow(*store->db(),
                {.account = checking,
                    .date = "2025-04-01",
                    .cents = -100,
                    .payee = payee,
                    .category = "Food"});
            result << *transaction(*store, id);
        }
        return result;
    }

    // Waiting this way keeps the event loop turning, so the sheet's pending events can run; a
    // plain sleep would leave it unsettled.
    static void waitUntilLoaded() { QTest::qWait(350); }

    qint64 checking = 0;
    qint64 savings = 0;
};

TEST_F(MassEditSheetTest, SharedValuesFillTheFieldsAndDifferentOnesSayMultipleValues)
{
    // Two rows out of three agreeing is not enough for a shared value.
    MassEditSheet differ(*store, rows({"A", "A", "B"}));
    EXPECT_EQ(differ.payeeField()->text(), "");
    EXPECT_EQ(differ.payeeField()->placeholderText(), "Multiple Values");
    EXPECT_EQ(differ.categoryField()->text(), "Food");
    EXPECT_EQ(differ.categoryField()->placeholderText(), "Category");
    MassEditSheet same(*store, rows({"A", "A", "A"}));
    EXPECT_EQ(same.payeeField()->text(), "A");
    EXPECT_EQ(same.payeeField()->placeholderText(), "");
    EXPECT_FALSE(same.okButton()->isEnabled());
    EXPECT_TRUE(same.replaceTagsChoice()->isChecked());
}

TEST_F(MassEditSheetTest, EditsTickTheirBoxOnlyOnceTheSheetHasSettled)
{
    MassEditSheet sheet(*store, rows({"A", "B"}));
    // The box stays clear but the letter stays in the field, which is why the payee further down
    // is "xy".
    QTest::keyClicks(sheet.payeeField(), "x");
    EXPECT_FALSE(sheet.usePayee()->isChecked());
    waitUntilLoaded();
    QTest::keyClicks(sheet.payeeField(), "y");
    EXPECT_TRUE(sheet.usePayee()->isChecked());
    EXPECT_TRUE(sheet.okButton()->isEnabled());

    // A category and a transfer exclude each other as they are edited, not when ticked by hand.
    sheet.categoryField()->setText("Auto");
    EXPECT_TRUE(sheet.useCategory()->isChecked());
    sheet.transferPicker()->setCurrentIndex(sheet.transferPicker()->findText("Savings"));
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it itself.
    Q_EMIT sheet.transferPicker()->activated(sheet.transferPicker()->currentIndex());
    EXPECT_TRUE(sheet.useTransfer()->isChecked());
    EXPECT_FALSE(sheet.useCategory()->isChecked());
    sheet.useCategory()->setChecked(true);
    EXPECT_TRUE(sheet.useTransfer()->isChecked());
    // Both boxes are ticked by now, so both values are carried; the tag's box never was, so its
    // value is absent.
    const MassEdit edit = sheet.edit();
    EXPECT_EQ(edit.payee, "xy");
    EXPECT_EQ(edit.category, "Auto");
    EXPECT_EQ(edit.transfer, "Savings");
    EXPECT_EQ(edit.tag, std::nullopt);
}

TEST_F(MassEditSheetTest, OKAppliesTheTickedFieldsAndSaysWhatWasDone)
{
    const QList<Txn> txns = rows({"A", "B"});
    MassEditSheet sheet(*store, txns);
    waitUntilLoaded();
    sheet.payeeField()->setText("  Market  ");
    sheet.usePayee()->setChecked(true);
    sheet.tagField()->setText("Work");
    sheet.addTagsChoice()->setChecked(true);
    EXPECT_TRUE(sheet.useTag()->isChecked());
    sheet.okButton()->click();
    EXPECT_EQ(store->statusMessage(), "Changed 2 transactions.");
    // The Txn copies predate the edit, so each row is fetched again by id. The spaces typed around
    // Market are gone from what was stored.
    for (const Txn& txn : txns) {
        EXPECT_EQ(transaction(*store, txn.id)->payee, "Market");
        EXPECT_EQ(transaction(*store, txn.id)->tag, "Work");
    }
}

} // namespace
