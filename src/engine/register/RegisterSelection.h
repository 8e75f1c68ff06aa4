#pragma once

#include <QList>
#include <QSet>

#include <optional>

namespace vesmor {

// The selection of a register over its rows in display order: the current row (the one the
// arrow keys move from and Return and Delete act on), the selected rows, and the fixed end of
// a Shift range. Ranges, Ctrl toggles and Select All take only stored rows (ids of 1 or more);
// a plain click or arrow move selects any row alone, a scheduled occurrence included.
//
// Every operation ends by tidying the selection after a change of the current row: no current
// row empties the selection and the anchor; a current row outside the selection becomes the
// only selected row and the anchor; one inside it leaves both alone.
class RegisterSelection {
public:
    std::optional<qint64> current() const { return current_; }
    const QSet<qint64>& selected() const { return selected_; }
    std::optional<qint64> anchor() const { return anchor_; }

    // Whether a row is drawn selected: a member of the selection, or the current row while
    // nothing is selected.
    bool isSelected(qint64 id) const;
    // The stored rows of the selection.
    int storedCount() const;

    // Makes a row current (or none) and tidies the selection.
    void setCurrent(std::optional<qint64> id);
    // The row alone: current, selected and anchor.
    void selectAlone(qint64 id);

    // A click on the row at `position` of `rows`, with Shift or Ctrl (the Command key of other
    // desktops) held or not.
    void click(const QList<qint64>& rows, qsizetype position, bool shift, bool ctrl);
    // Down (+1) or Up (-1); gives the position of the new current row, or -1 for an empty list.
    qsizetype move(const QList<qint64>& rows, int delta, bool shift);
    // Every stored row; the current row stays when it is one of them, else the first becomes
    // current. Nothing happens when no stored row is shown.
    void selectAll(const QList<qint64>& rows);
    // After a load: the selection keeps only the rows still shown. The current row and the
    // anchor stay, even when their row is gone.
    void keepShown(const QList<qint64>& shown);
    // After deleting `deleted`: the first row after them that stays, else the nearest one before
    // them, else none, becomes current and the only selected row. When none of them is shown
    // the current row stays.
    void afterDeleting(const QList<qint64>& rows, const QSet<qint64>& deleted);
    // Exactly these rows, with the first of them current (used after duplicating several).
    void selectRows(const QList<qint64>& ids);

private:
    // Runs the tidying when the current row differs from `before`.
    void settle(std::optional<qint64> before);
    void rangeOfStored(const QList<qint64>& rows, qsizetype from, qsizetype to);

    std::optional<qint64> current_;
    QSet<qint64> selected_;
    std::optional<qint64> anchor_;
};

} // namespace vesmor
