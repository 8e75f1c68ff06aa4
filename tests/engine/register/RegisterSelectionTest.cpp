/*
 * Drives a RegisterSelection with clicks, arrow keys, select-all, a reload and deletions, then
 * compares the current row, the selected ids and the anchor together. Clicks and moves get the ids
 * in display order and resolve their index or step against that list. Positive ids are stored
 * rows, which can be selected together; a negative id is selected alone. Within a test the calls
 * build on each other, so adding or reordering a step changes the later expectations.
 */
#include "register/RegisterSelection.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Rows in display order; -1 is a scheduled occurrence between stored rows.
const QList<qint64> rows = {10, 11, -1, 12, 13};

QSet<qint64> set(std::initializer_list<qint64> ids)
{
    return QSet<qint64>(ids);
}

struct State {
    std::optional<qint64> current;
    QSet<qint64> selected;
    std::optional<qint64> anchor;

    bool operator==(const State&) const = default;
};

State of(const RegisterSelection& selection)
{
    return {selection.current(), selection.selected(), selection.anchor()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// State; otherwise a failed comparison prints raw bytes.
void PrintTo(const State& state, std::ostream* out)
{
    *out << "current " << (state.current ? std::to_string(*state.current) : "none") << ", selected {";
    for (qint64 id : state.selected)
        *out << id << ' ';
    *out << "}, anchor " << (state.anchor ? std::to_string(*state.anchor) : "none");
}

TEST(RegisterSelectionTest, PlainClicksSelectOneRowAloneOccurrencesIncluded)
{
    RegisterSelection selection;
    // Index 1 is id 11. The last two arguments are the shift and ctrl keys, in that order.
    selection.click(rows, 1, false, false);
    EXPECT_EQ(of(selection), (State {11, set({11}), 11}));
    selection.click(rows, 2, false, false);
    EXPECT_EQ(of(selection), (State {-1, set({-1}), -1}));
    EXPECT_TRUE(selection.isSelected(-1));
    EXPECT_FALSE(selection.isSelected(11));
}

TEST(RegisterSelectionTest, ShiftClicksSelectTheStoredRowsBetweenAnchorAndClick)
{
    RegisterSelection selection;
    // Nothing current and no anchor: the clicked row alone.
    selection.click(rows, 3, true, false);
    EXPECT_EQ(of(selection), (State {12, set({12}), 12}));
    // Across the occurrence: it lies inside the range on screen but is not selected.
    selection.click(rows, 0, true, false);
    // The anchor stays at 12 while the current row moves to 10, so indexes 0 to 3 are covered and
    // 13 is left out.
    EXPECT_EQ(of(selection), (State {10, set({10, 11, 12}), 12}));
    // Ending on an occurrence that was not current: it becomes the only row and the anchor.
    selection.click(rows, 2, true, false);
    EXPECT_EQ(of(selection), (State {-1, set({-1}), -1}));
}

TEST(RegisterSelectionTest, CtrlClicksToggleStoredRowsAndSelectOccurrencesAlone)
{
    RegisterSelection selection;
    selection.click(rows, 0, false, false);
    selection.click(rows, 3, false, true);
    EXPECT_EQ(of(selection), (State {12, set({10, 12}), 12}));
    // Taking the current row out hands the current row to one still selected.
    selection.click(rows, 3, false, true);
    // The anchor remains 12 although 12 is no longer selected: an anchor need not be part of the
    // selection.
    EXPECT_EQ(of(selection), (State {10, set({10}), 12}));
    // The only row, current: nothing is left.
    selection.click(rows, 0, false, true);
    EXPECT_EQ(of(selection), (State {std::nullopt, set({}), std::nullopt}));
    selection.click(rows, 1, false, false);
    selection.click(rows, 2, false, true);
    EXPECT_EQ(of(selection), (State {-1, set({-1}), -1}));
}

TEST(RegisterSelectionTest, ArrowKeysMoveFromTheCurrentRowAndStopAtTheEnds)
{
    struct Case {
        const char* name;
        std::optional<qint64> start;
        int delta;
        bool shift;
        State expected;
    };
    const Case cases[] = {
        {"down from nothing takes the first row", std::nullopt, +1, false, {10, set({10}), 10}},
        {"up from nothing takes the last row", std::nullopt, -1, false, {13, set({13}), 13}},
        {"down on the last row stays", 13, +1, false, {13, set({13}), 13}},
        {"up on the first row stays", 10, -1, false, {10, set({10}), 10}},
        {"down onto an occurrence selects it", 11, +1, false, {-1, set({-1}), -1}},
        // A range of one row, with no anchor to grow it from.
        {"shift-up from nothing takes the last row alone", std::nullopt, -1, true,
            {13, set({13}), std::nullopt}},
        {"shift-down from nothing takes the first row alone", std::nullopt, +1, true,
            {10, set({10}), std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSelection selection;
        if (c.start)
            selection.selectAlone(*c.start);
        selection.move(rows, c.delta, c.shift);
        EXPECT_EQ(of(selection), c.expected);
    }
    RegisterSelection empty;
    // With no rows the result is -1, which here means no index rather than an occurrence's id, and
    // the state stays empty.
    EXPECT_EQ(empty.move({}, +1, false), -1);
    EXPECT_EQ(of(empty), State {});
}

TEST(RegisterSelectionTest, ShiftArrowsGrowARangeFromTheAnchor)
{
    RegisterSelection selection;
    selection.selectAlone(13);
    // The result is the index landed on: 13 is at index 4, so one step up gives 3.
    EXPECT_EQ(selection.move(rows, -1, true), 3);
    EXPECT_EQ(of(selection), (State {12, set({12, 13}), 13}));
    EXPECT_EQ(selection.storedCount(), 2);
    // Landing on an occurrence, which a range never holds, selects it alone.
    selection.move(rows, -1, true);
    EXPECT_EQ(of(selection), (State {-1, set({-1}), -1}));
    // The selected set holds one id, but -1 is not a stored row and does not count.
    EXPECT_EQ(selection.storedCount(), 0);
}

TEST(RegisterSelectionTest, SelectAllTakesTheStoredRowsAndKeepsAStoredCurrentRow)
{
    RegisterSelection selection;
    selection.selectAlone(12);
    selection.selectAll(rows);
    // The current row stays 12, yet the anchor moves from 12 to the first stored row, 10.
    EXPECT_EQ(of(selection), (State {12, set({10, 11, 12, 13}), 10}));
    selection.selectAlone(-1);
    selection.selectAll(rows);
    EXPECT_EQ(of(selection), (State {10, set({10, 11, 12, 13}), 10}));
    RegisterSelection onlyOccurrences;
    onlyOccurrences.selectAll({-1, -2});
    EXPECT_EQ(of(onlyOccurrences), State {});
}

TEST(RegisterSelectionTest, AReloadKeepsTheShownRowsSelectedAndTheCurrentRowAsItWas)
{
    RegisterSelection selection;
    selection.selectAll(rows);
    selection.setCurrent(13);
    // 12 and 13 are not in the new list and drop out; 99 was not selected and is not added. The
    // current row 13 survives although it is no longer listed.
    selection.keepShown({11, 10, 99});
    EXPECT_EQ(of(selection), (State {13, set({10, 11}), 10}));
}

TEST(RegisterSelectionTest, AfterDeletingTheNextRowBelowOrElseAboveBecomesCurrent)
{
    struct Case {
        const char* name;
        QSet<qint64> deleted;
        std::optional<qint64> expected;
    };
    // The search uses the list from before the deletion. With 11 and 12 gone it starts below 12,
    // so 13 wins over the surviving -1 between them. With 12 and 13 gone nothing lies below, so it
    // goes up to -1, even though the current row 11 was not deleted.
    const Case cases[] = {
        {"the row after the last deleted", set({11, 12}), 13},
        {"the last rows: the row above them", set({12, 13}), -1},
        {"every row: none", set({10, 11, -1, 12, 13}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSelection selection;
        selection.selectAlone(11);
        selection.afterDeleting(rows, c.deleted);
        EXPECT_EQ(selection.current(), c.expected);
        EXPECT_EQ(selection.selected(), c.expected ? set({*c.expected}) : set({}));
    }
    RegisterSelection hidden;
    hidden.selectAlone(11);
    // 99 is not in the list, so there is no position to move from and the selection is left alone.
    hidden.afterDeleting(rows, set({99}));
    EXPECT_EQ(of(hidden), (State {11, set({11}), 11}));
}

} // namespace
