/*
 * Works out the current row, the selected rows and the range anchor of a list after clicks, arrow
 * moves, reloads and deletions. The caller hands in the row ids in display order with each call
 * that needs them, and they are not kept. An operation that moves the current row remembers the
 * old one, changes the state and passes the old one to settle, which brings selection and anchor
 * into line; selectAlone sets all three itself.
 */
#include "register/RegisterSelection.h"

#include <algorithm>

namespace vesmor {

bool RegisterSelection::isSelected(qint64 id) const
{
    // keepShown can empty the selection while a row stays current; that row then still counts as
    // selected.
    if (!selected_.isEmpty())
        return selected_.contains(id);
    return current_ == id;
}

int RegisterSelection::storedCount() const
{
    return int(std::count_if(selected_.cbegin(), selected_.cend(), [](qint64 id) { return id >= 1; }));
}

void RegisterSelection::setCurrent(std::optional<qint64> id)
{
    const std::optional<qint64> before = current_;
    current_ = id;
    settle(before);
}

void RegisterSelection::selectAlone(qint64 id)
{
    current_ = id;
    selected_ = {id};
    anchor_ = id;
}

void RegisterSelection::settle(std::optional<qint64> before)
{
    // With the current row unchanged nothing is tidied, so setting the same row again keeps a
    // selection of several rows.
    if (current_ == before)
        return;
    if (!current_) {
        selected_.clear();
        anchor_.reset();
    } else if (!selected_.contains(*current_)) {
        selected_ = {*current_};
        anchor_ = current_;
    }
}

void RegisterSelection::rangeOfStored(const QList<qint64>& rows, qsizetype from, qsizetype to)
{
    // A range drawn upwards arrives with its ends reversed, and the loop only counts up. Both ends
    // are included and must be valid positions in the list.
    if (from > to)
        std::swap(from, to);
    selected_.clear();
    for (qsizetype i = from; i <= to; ++i) {
        if (rows.at(i) >= 1)
            selected_.insert(rows.at(i));
    }
}

void RegisterSelection::click(const QList<qint64>& rows, qsizetype position, bool shift, bool ctrl)
{
    if (position < 0 || position >= rows.size())
        return;
    const qint64 id = rows.at(position);
    const std::optional<qint64> before = current_;
    if (shift) {
        const std::optional<qint64> from = anchor_ ? anchor_ : current_;
        // An anchor whose row is no longer in the list gives -1, and the click is then handled as
        // if Shift were not held. A range leaves the anchor alone when its end row is selected, so
        // the next Shift click measures from the same row.
        const qsizetype fromPosition = from ? rows.indexOf(*from) : -1;
        if (fromPosition >= 0) {
            rangeOfStored(rows, fromPosition, position);
            current_ = id;
            settle(before);
            return;
        }
    }
    // Ctrl on a row with an id below 1 falls through to selecting that row alone.
    if (ctrl && id >= 1) {
        if (selected_.remove(id)) {
            if (current_ == id) {
                // Another member of the selection, the first shown, takes over.
                current_.reset();
                // The set has no order of its own, so the first shown member is found by walking
                // the rows.
                for (qint64 row : rows) {
                    if (selected_.contains(row)) {
                        current_ = row;
                        break;
                    }
                }
                if (!current_ && !selected_.isEmpty())
                    current_ = *selected_.cbegin();
            }
        } else {
            selected_.insert(id);
            current_ = id;
        }
        // Set before settle runs: if the toggle removed the last selected row, nothing is current
        // and settle clears this anchor again.
        anchor_ = id;
        settle(before);
        return;
    }
    selectAlone(id);
}

qsizetype RegisterSelection::move(const QList<qint64>& rows, int delta, bool shift)
{
    if (rows.isEmpty())
        return -1;
    const qsizetype count = rows.size();
    qsizetype old = current_ ? rows.indexOf(*current_) : -1;
    // Without a shown current row the move starts just outside the list: of 5 rows, Down goes from
    // -1 to 0 and Up from 5 to 4.
    if (old < 0)
        old = delta > 0 ? -1 : count;
    const qsizetype target = std::clamp<qsizetype>(old + delta, 0, count - 1);
    const std::optional<qint64> before = current_;
    current_ = rows.at(target);
    if (shift) {
        const qsizetype anchorPosition = anchor_ ? rows.indexOf(*anchor_) : -1;
        const qsizetype from
            = anchorPosition >= 0 ? anchorPosition : std::clamp<qsizetype>(old, 0, count - 1);
        rangeOfStored(rows, from, target);
    } else {
        selected_ = {*current_};
        anchor_ = current_;
    }
    settle(before);
    return target;
}

void RegisterSelection::selectAll(const QList<qint64>& rows)
{
    QList<qint64> stored;
    for (qint64 id : rows) {
        if (id >= 1)
            stored.append(id);
    }
    if (stored.isEmpty())
        return;
    const std::optional<qint64> before = current_;
    selected_ = QSet<qint64>(stored.cbegin(), stored.cend());
    // The current row ends up inside the selection either way, so settle leaves the new selection
    // and anchor as set here.
    if (!current_ || !selected_.contains(*current_))
        current_ = stored.first();
    anchor_ = stored.first();
    settle(before);
}

// Does not call settle, since the current row is not touched.
void RegisterSelection::keepShown(const QList<qint64>& shown)
{
    if (selected_.isEmpty())
        return;
    // A few selected rows are looked for; a large selection is checked against every row.
    if (selected_.size() <= 16) {
        for (auto it = selected_.begin(); it != selected_.end();) {
            if (shown.contains(*it))
                ++it;
            else
                it = selected_.erase(it);
        }
        return;
    }
    QSet<qint64> kept;
    for (qint64 id : shown) {
        if (selected_.contains(id))
            kept.insert(id);
    }
    selected_ = kept;
}

// The rows must be the list as it was before the deletion, because the positions of the deleted
// rows are looked up in it. With rows 9, 8, 7, 6, deleting 8 and 7 makes 6 current; deleting 7 and
// 6 makes 8 current.
void RegisterSelection::afterDeleting(const QList<qint64>& rows, const QSet<qint64>& deleted)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (deleted.contains(rows.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return;
    std::optional<qint64> next;
    for (qsizetype i = last + 1; i < rows.size() && !next; ++i) {
        if (!deleted.contains(rows.at(i)))
            next = rows.at(i);
    }
    for (qsizetype i = first - 1; i >= 0 && !next; --i) {
        if (!deleted.contains(rows.at(i)))
            next = rows.at(i);
    }
    const std::optional<qint64> before = current_;
    selected_ = next ? QSet<qint64> {*next} : QSet<qint64> {};
    current_ = next;
    // When no row is left, this also clears the anchor.
    settle(before);
}

void RegisterSelection::selectRows(const QList<qint64>& ids)
{
    // An empty list leaves the present selection as it is.
    if (ids.isEmpty())
        return;
    const std::optional<qint64> before = current_;
    selected_ = QSet<qint64>(ids.cbegin(), ids.cend());
    current_ = ids.first();
    settle(before);
}

} // namespace vesmor
