/*
 * Checks how RegisterModel weaves transactions, split lines and the inline editor into one list of
 * table rows. Each test starts from the ids 3, 2, 1 with no editor, then changes the editor slot,
 * the rows, their order or the split lines, and compares the whole table with the short strings
 * that layout() builds.
 */
#include "register/RegisterModel.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

using Kind = RegisterModel::Kind;

RegisterRows rowsOf(const QList<qint64>& ids)
{
    RegisterRows rows;
    for (qint64 id : ids) {
        Txn row;
        row.id = id;
        row.date = "2025-04-01";
        row.payee = QStringLiteral("P%1").arg(id);
        rows.append(row);
    }
    return rows;
}

// The display order is a list of indices into the row list: 0, 1, 2 shows the rows as given, while
// 2, 1, 0 shows them last to first.
QList<qsizetype> identity(qsizetype count)
{
    QList<qsizetype> order;
    for (qsizetype i = 0; i < count; ++i)
        order << i;
    return order;
}

// The rows of the table as "id" for a transaction, "s" for a split line and "E" for the editor.
QStringList layout(const RegisterModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        switch (model.kind(row)) {
        case Kind::transaction:
            // The id is an optional read without a test, so the kind has to be known first.
            rows << QString::number(*model.id(row));
            break;
        case Kind::splitLine:
            rows << QStringLiteral("s");
            break;
        case Kind::editor:
            rows << QStringLiteral("E");
            break;
        }
    }
    return rows;
}

class RegisterModelTest : public ::testing::Test {
protected:
    void SetUp() override { model.setRows(rowsOf({3, 2, 1}), identity(3), {}, false, false); }

    RegisterModel model;
};

TEST_F(RegisterModelTest, TheEditorTakesItsRowsPlaceOrStandsAboveItsRowOrAtTheTop)
{
    // The slot's second value is the transaction whose place the editor takes, the third the one
    // it stands above.
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), 2, std::nullopt});
    EXPECT_EQ(layout(model), (QStringList {"3", "E", "1"}));
    EXPECT_EQ(model.editorRow(), 1);
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), std::nullopt, 1});
    EXPECT_EQ(layout(model), (QStringList {"3", "2", "E", "1"}));
    // The editor counts as a table row, so id 1 moves down from row 2 to row 3.
    EXPECT_EQ(model.rowOf(1), 3);
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), std::nullopt, std::nullopt});
    EXPECT_EQ(layout(model), (QStringList {"E", "3", "2", "1"}));
}

TEST_F(RegisterModelTest, AnEditWhoseRowIsNotShownStaysInSightAtTheTop)
{
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), 99, std::nullopt});
    EXPECT_EQ(layout(model), (QStringList {"E", "3", "2", "1"}));
    EXPECT_EQ(model.editorRow(), 0);
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), std::nullopt, 99});
    EXPECT_EQ(layout(model), (QStringList {"E", "3", "2", "1"}));
    // The row comes back after a load: the editor stands in its place again.
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), 4, std::nullopt});
    // Only the rows are replaced. The slot still names id 4, now at index 0, so the editor covers
    // it and two table rows remain.
    model.setRows(rowsOf({4, 3}), identity(2), {}, false, false);
    EXPECT_EQ(layout(model), (QStringList {"E", "3"}));
    EXPECT_EQ(model.editorRow(), 0);
}

TEST_F(RegisterModelTest, SplitLinesFollowTheirRowAndComeBeforeAnEditorBelowIt)
{
    SplitLine food {1, "Food", "", "", "", -100};
    SplitLine rent {2, "Rent", "", "", "", -200};
    model.setSplitLines(2, {food, rent});
    EXPECT_EQ(layout(model), (QStringList {"3", "2", "s", "s", "1"}));
    // Table row 2 is the first split line, and it answers with the id of the transaction it
    // belongs to.
    EXPECT_EQ(model.id(2), 2);
    EXPECT_EQ(model.splitLine(3), rent);
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), std::nullopt, 1});
    EXPECT_EQ(layout(model), (QStringList {"3", "2", "s", "s", "E", "1"}));
    // An editor in the split row's place shows the lines itself.
    model.setEditor(RegisterModel::EditorSlot {QUuid::createUuid(), 2, std::nullopt});
    EXPECT_EQ(layout(model), (QStringList {"3", "E", "1"}));
    // Sorted another way, the lines go with their row.
    model.setEditor(std::nullopt);
    // The lines were kept while the editor covered their row, so they are back once it is gone.
    model.setOrder({2, 1, 0});
    EXPECT_EQ(layout(model), (QStringList {"1", "2", "s", "s", "3"}));
}

} // namespace
