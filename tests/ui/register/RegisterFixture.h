#pragma once

#include "register/RegisterModel.h"
#include "register/RegisterTable.h"
#include "register/RegisterView.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <memory>

namespace vesmor::test {

// A register shown on the offscreen screen over a fresh data file, today fixed at 2025-04-15.
class RegisterFixture : public StoreFixture {
protected:
    void TearDown() override
    {
        view.reset();
        StoreFixture::TearDown();
    }

    qint64 add(const LedgerRow& row) { return addRow(*store->db(), row); }

    RegisterView& open(std::optional<qint64> accountID)
    {
        store->reload();
        view = std::make_unique<RegisterView>(*store, accountID);
        view->resize(1200, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->loadNow();
        settle();
        return *view;
    }

    // Lets the pause before a load pass, and the load run.
    void waitForLoad()
    {
        QTest::qWait(260);
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    RegisterTable& table() { return *view->table(); }
    RegisterModel& model() { return view->model(); }

    // The ids of the rows in display order.
    QList<qint64> shown() { return model().ids(); }

    // The centre of a cell of the row showing the transaction.
    QPoint cellCentre(qint64 id, RegisterColumn column)
    {
        const int row = model().rowOf(id);
        const QRect rect = table().visualRect(model().index(row, model().sectionOf(column)));
        return rect.center();
    }

    void click(qint64 id, Qt::KeyboardModifiers modifiers = {}, RegisterColumn column = RegisterColumn::payee)
    {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, cellCentre(id, column));
        settle();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&table(), key, modifiers);
        settle();
    }

    FixedClock clock {QDateTime(QDate(2025, 4, 15), QTime(12, 0))};
    ScratchSettings settings;
    std::unique_ptr<RegisterView> view;
};

} // namespace vesmor::test
