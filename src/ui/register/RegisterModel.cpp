/*
 * Serves loaded transactions to a table view as rows and columns, mixing in split lines and the
 * place of an open editor without copying or reordering the rows. The order holds indexes into the
 * loaded rows, and the ids are derived from it, so a position means the same transaction in both.
 * Changes to order, split lines or editor rebuild a short list of inserts, and the lookups by
 * table row go through that list to turn the row into a position. The inserts are built from the
 * ids, so the ids must be current first.
 */
#include "register/RegisterModel.h"

#include "core/Money.h"
#include "editor/EditorRules.h"

#include <algorithm>

namespace vesmor {

RegisterModel::RegisterModel(QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(RegisterColumns::shown(false, false))
{
}

void RegisterModel::setRows(const RegisterRows& rows, const QList<qsizetype>& order,
    const QHash<qint64, qint64>& balances, bool showBalance, bool showAccount)
{
    // A load can change the number of columns as well as the rows, so the view is told of a full
    // reset rather than a new layout.
    beginResetModel();
    rows_ = rows;
    order_ = order;
    balances_ = balances;
    showBalance_ = showBalance;
    showAccount_ = showAccount;
    columns_ = RegisterColumns::shown(showBalance, showAccount);
    // This needs the new rows and order in place, and the inserts after it search the new ids. In
    // the other order they would stand at positions from the previous load.
    rebuildIDs();
    refreshInserts();
    endResetModel();
}

void RegisterModel::setOrder(const QList<qsizetype>& order)
{
    Q_EMIT layoutAboutToBeChanged();
    order_ = order;
    rebuildIDs();
    refreshInserts();
    Q_EMIT layoutChanged();
}

// Keeps ids_ parallel to order_: with an order of 2, 0, 1 the first id is that of loaded row 2.
// Lookups by id then give display positions directly.
void RegisterModel::rebuildIDs()
{
    ids_.resize(order_.size());
    for (qsizetype i = 0; i < order_.size(); ++i)
        ids_[i] = rows_.id(order_.at(i));
}

void RegisterModel::setSplitLines(std::optional<qint64> rowID, const QList<SplitLine>& lines)
{
    if (splitRowID_ == rowID && splitLines_ == lines)
        return;
    // Few rows change, but they shift the rows below: the table is told of the new layout.
    Q_EMIT layoutAboutToBeChanged();
    // The row id and its lines are set or cleared together: no lines drops the id, and no id drops
    // the lines. So a set id means there is at least one line to insert.
    splitRowID_ = lines.isEmpty() ? std::nullopt : rowID;
    splitLines_ = splitRowID_ ? lines : QList<SplitLine>();
    refreshInserts();
    Q_EMIT layoutChanged();
}

void RegisterModel::setEditor(const std::optional<EditorSlot>& slot)
{
    Q_EMIT layoutAboutToBeChanged();
    editor_ = slot;
    refreshInserts();
    Q_EMIT layoutChanged();
}

void RegisterModel::setAttachments(const QSet<qint64>& transactions, const QSet<qint64>& schedules)
{
    attachedTxns_ = transactions;
    attachedSchedules_ = schedules;
}

void RegisterModel::setAmountTitles(const AmountTitles& titles)
{
    if (titles_ == titles)
        return;
    titles_ = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Works out which extra rows stand between the transactions, with places given as transaction
// positions, not table rows. A split row that is not among the shown ids adds nothing, though its
// lines are kept and return once the row is shown again.
void RegisterModel::refreshInserts()
{
    QList<Insert> list;
    const qsizetype count = ids_.size();
    qsizetype splitAt = -1;
    if (splitRowID_) {
        const qsizetype position = ids_.indexOf(*splitRowID_);
        // The split lines go with their row; an editor in its place shows its own.
        if (position >= 0 && !(editor_ && editor_->replaces == *splitRowID_))
            splitAt = position + 1;
    }
    if (splitAt >= 0)
        list.append({splitAt, int(splitLines_.size()), Kind::splitLine});
    if (editor_) {
        qsizetype before = 0;
        bool inserted = true;
        if (editor_->replaces) {
            const qsizetype position = ids_.indexOf(*editor_->replaces);
            // An edit whose row the filters hide stays in sight, at the top, instead of going on
            // unseen while it takes the keys.
            inserted = position < 0;
        } else if (editor_->before) {
            // An id that is not shown gives -1, which is raised to 0, so the editor then opens at
            // the top.
            before = std::max<qsizetype>(ids_.indexOf(*editor_->before), 0);
        }
        if (inserted)
            list.append({std::min(before, count), 1, Kind::editor});
    }
    // Split lines belong to the row above them, so they come before an editor at the same place.
    std::stable_sort(
        list.begin(), list.end(), [](const Insert& a, const Insert& b) { return a.before < b.before; });
    inserts_ = list;
    // An open editor is either counted here, taking over a transaction's row, or listed as an
    // insert that adds a row, not both. With a hidden or absent replaced row this is -1, which
    // matches no position.
    replaced_ = editor_ && editor_->replaces ? ids_.indexOf(*editor_->replaces) : -1;
}

// Walks the inserts in order, adding up the rows they take. Say three split lines and an editor
// both stand before position 2: row 1 is transaction 1, row 3 is the second split line of
// transaction 1, row 5 is the editor, and row 6 less the 4 inserted rows is transaction 2.
RegisterModel::Entry RegisterModel::entry(int row) const
{
    qsizetype shifted = 0;
    for (const Insert& insert : inserts_) {
        const qsizetype start = insert.before + shifted;
        if (row < start)
            break;
        if (row < start + insert.count) {
            // Split lines stand just after their transaction, so its position is one less than the
            // place they are inserted before.
            if (insert.kind == Kind::splitLine)
                return {Kind::splitLine, insert.before - 1, int(row - start)};
            return {Kind::editor, insert.before};
        }
        shifted += insert.count;
    }
    const qsizetype position = row - shifted;
    if (position == replaced_)
        return {Kind::editor, position};
    return {Kind::transaction, position};
}

RegisterModel::Kind RegisterModel::kind(int row) const
{
    return entry(row).kind;
}

// A split line answers with the id of the transaction it belongs to, so several table rows can
// share one id.
std::optional<qint64> RegisterModel::id(int row) const
{
    const Entry found = entry(row);
    if (found.kind == Kind::editor || found.position < 0 || found.position >= ids_.size())
        return std::nullopt;
    return ids_.at(found.position);
}

Txn RegisterModel::txn(int row) const
{
    const Entry found = entry(row);
    if (found.position < 0 || found.position >= order_.size())
        return {};
    return rows_.txn(order_.at(found.position));
}

// Returns a reference, so a row that is no split line gets a shared empty one. A reference to a
// real line should not be held across setSplitLines, which replaces the list.
const SplitLine& RegisterModel::splitLine(int row) const
{
    static const SplitLine none;
    const Entry found = entry(row);
    if (found.kind != Kind::splitLine || found.line >= splitLines_.size())
        return none;
    return splitLines_.at(found.line);
}

// The reverse of entry for transactions: an insert at the transaction's own position stands above
// it and pushes it down. With four inserted rows before position 2, transaction 2 is at row 6 and
// transaction 1 stays at row 1.
int RegisterModel::rowOf(qint64 id) const
{
    const qsizetype position = ids_.indexOf(id);
    if (position < 0)
        return -1;
    qsizetype row = position;
    for (const Insert& insert : inserts_) {
        if (insert.before <= position)
            row += insert.count;
    }
    return int(row);
}

int RegisterModel::editorRow() const
{
    if (!editor_)
        return -1;
    if (replaced_ >= 0)
        return rowOf(ids_.at(replaced_));
    // An inserted editor is pushed down by the inserts ahead of it: before position 2, after three
    // split lines, it is at row 5.
    qsizetype shifted = 0;
    for (const Insert& insert : inserts_) {
        if (insert.kind == Kind::editor)
            return int(insert.before + shifted);
        shifted += insert.count;
    }
    return -1;
}

std::optional<qint64> RegisterModel::balance(qint64 id) const
{
    if (!showBalance_)
        return std::nullopt;
    const auto found = balances_.constFind(id);
    if (found == balances_.constEnd())
        return std::nullopt;
    return *found;
}

// Ids from 1 up are looked up directly; lower ones are occurrences, found through the ghosts,
// which may not have been set.
bool RegisterModel::hasAttachment(const Txn& txn) const
{
    if (txn.id >= 1)
        return attachedTxns_.contains(txn.id);
    // An occurrence shows the attachment of the series behind it.
    if (!ghosts_)
        return false;
    const auto ghost = ghosts_->constFind(txn.id);
    return ghost != ghosts_->cend() && attachedSchedules_.contains(ghost->scheduleID);
}

// An editor that replaces a transaction is not among the inserts, so opening it leaves the count
// unchanged.
int RegisterModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    int count = int(ids_.size());
    for (const Insert& insert : inserts_)
        count += insert.count;
    return count;
}

int RegisterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

// The row must lie within rowCount, since the transaction's position is used unchecked. Amounts
// are signed cents: -1250 fills the payment column as a positive figure, 1250 fills the deposit
// column, and zero leaves both blank.
QString RegisterModel::text(int row, RegisterColumn column) const
{
    const Entry found = entry(row);
    if (found.kind == Kind::editor)
        return QString();
    if (found.kind == Kind::splitLine) {
        // value() returns a copy, or an empty line when out of range; binding it to a const
        // reference keeps it alive to the end of the block.
        const SplitLine& line = splitLines_.value(found.line);
        switch (column) {
        case RegisterColumn::category:
            // Named as a transfer row names its other account, so that the line never reads as
            // uncategorized when the Transfer column has given way.
            return line.transferAccount.isEmpty() ? line.category
                                                  : EditorRules::categoryOfTransfer(line.transferAccount);
        case RegisterColumn::tags:
            return line.tag;
        case RegisterColumn::transfer:
            return line.transferAccount;
        case RegisterColumn::payment:
            return line.amountCents < 0 ? Money::format(-line.amountCents) : QString();
        case RegisterColumn::deposit:
            return line.amountCents > 0 ? Money::format(line.amountCents) : QString();
        case RegisterColumn::memo:
            return line.memo;
        default:
            return QString();
        }
    }
    const Txn row_ = rows_.txn(order_.at(found.position));
    switch (column) {
    case RegisterColumn::icon:
    case RegisterColumn::clr:
        return QString();
    case RegisterColumn::date:
        return row_.displayDate();
    case RegisterColumn::check:
        return row_.checkNo;
    case RegisterColumn::payee:
        return row_.payee;
    case RegisterColumn::category:
        return row_.categoryDisplay();
    case RegisterColumn::tags:
        return row_.splitCount > 0 ? QStringLiteral("Split") : row_.tag;
    case RegisterColumn::transfer:
        return row_.splitCount == 0 ? row_.transferAccount : QString();
    case RegisterColumn::payment:
        return row_.amountCents < 0 ? Money::format(-row_.amountCents) : QString();
    case RegisterColumn::deposit:
        return row_.amountCents > 0 ? Money::format(row_.amountCents) : QString();
    case RegisterColumn::balance: {
        const std::optional<qint64> value = balance(row_.id);
        return value ? Money::format(*value) : QString();
    }
    case RegisterColumn::memo:
        return row_.memo;
    case RegisterColumn::account:
        return row_.accountName;
    }
    return QString();
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), columns_.at(index.column()));
    case Qt::AccessibleTextRole: {
        if (kind(index.row()) != Kind::transaction)
            return text(index.row(), columns_.at(index.column()));
        // A screen reader gets the summary of the whole transaction from whichever cell it lands
        // on, while other kinds of row give their cell's text.
        const Txn row = txn(index.row());
        return RegisterTexts::spokenSummary(row, balance(row.id));
    }
    case Qt::AccessibleDescriptionRole:
        return kind(index.row()) == Kind::transaction ? QStringLiteral("Press Return to edit") : QVariant();
    case IdRole: {
        const std::optional<qint64> found = id(index.row());
        return found ? QVariant(*found) : QVariant();
    }
    case KindRole:
        return int(kind(index.row()));
    default:
        return {};
    }
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selection is the register's own; the view selects nothing itself.
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

} // namespace vesmor
