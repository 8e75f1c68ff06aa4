#pragma once

#include "core/Models.h"
#include "register/RegisterRows.h"
#include "register/RegisterSelection.h"
#include "register/RegisterTexts.h"
#include "schedule/Schedule.h"

#include "register/RegisterColumns.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <optional>

namespace vesmor {

// The rows a register shows, in display order, as one table: the transactions, the split lines
// shown under the selected split row, and the place of an open inline editor (which a widget
// covers). It holds the loaded rows once and an order of them, so that sorting copies nothing.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { transaction, splitLine, editor };
    enum Role { IdRole = Qt::UserRole + 1, KindRole };

    // Where the open editor stands: in place of a shown transaction, or above one, or at the top.
    struct EditorSlot {
        QUuid id;
        std::optional<qint64> replaces;
        std::optional<qint64> before;
    };

    explicit RegisterModel(QObject* parent = nullptr);

    // A new set of rows (a load); the columns follow the balance and account flags.
    void setRows(const RegisterRows& rows, const QList<qsizetype>& order,
        const QHash<qint64, qint64>& balances, bool showBalance, bool showAccount);
    // The same rows in another order.
    void setOrder(const QList<qsizetype>& order);
    void setSplitLines(std::optional<qint64> rowID, const QList<SplitLine>& lines);
    void setEditor(const std::optional<EditorSlot>& slot);

    // Drawn state that changes no row: the delegate reads it while painting.
    void setSelection(const RegisterSelection* selection) { selection_ = selection; }
    // The occurrence behind each occurrence row, for the attachment mark of its series.
    void setGhosts(const QHash<qint64, GhostRef>* ghosts) { ghosts_ = ghosts; }
    void setFutureBreak(std::optional<qint64> id) { futureBreak_ = id; }
    void setAttachments(const QSet<qint64>& transactions, const QSet<qint64>& schedules);
    void setReconciling(bool reconciling) { reconciling_ = reconciling; }
    void setAmountTitles(const AmountTitles& titles);

    const RegisterRows& rows() const { return rows_; }
    const QList<qsizetype>& order() const { return order_; }
    // The ids of the transactions in display order.
    const QList<qint64>& ids() const { return ids_; }
    const QList<RegisterColumn>& columns() const { return columns_; }
    RegisterColumn column(int section) const { return columns_.at(section); }
    int sectionOf(RegisterColumn column) const { return int(columns_.indexOf(column)); }
    bool showBalance() const { return showBalance_; }
    bool showAccount() const { return showAccount_; }
    const AmountTitles& amountTitles() const { return titles_; }

    Kind kind(int row) const;
    // The transaction of a row (of its split line's transaction for a split line); none for the
    // editor's row.
    std::optional<qint64> id(int row) const;
    Txn txn(int row) const;
    const SplitLine& splitLine(int row) const;
    // The position of a transaction among the shown transactions, or -1.
    qsizetype position(qint64 id) const { return ids_.indexOf(id); }
    // The table row of a shown transaction, or -1.
    int rowOf(qint64 id) const;
    int editorRow() const;
    std::optional<qint64> balance(qint64 id) const;
    bool hasAttachment(const Txn& txn) const;
    bool isSelected(qint64 id) const { return selection_ && selection_->isSelected(id); }
    bool isFutureBreak(qint64 id) const { return futureBreak_ == id; }
    bool reconciling() const { return reconciling_; }
    std::optional<qint64> shownSplitID() const { return splitRowID_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Insert {
        qsizetype before; // the transaction position it stands before
        int count;
        Kind kind;
    };
    struct Entry {
        Kind kind;
        qsizetype position; // of the transaction; of its split line for a split line
        int line = 0;
    };

    Entry entry(int row) const;
    // Kept up to date with the rows, the split lines and the editor, since every cell asks.
    void refreshInserts();
    QString text(int row, RegisterColumn column) const;
    void rebuildIDs();

    RegisterRows rows_;
    QList<qsizetype> order_;
    QList<qint64> ids_;
    QHash<qint64, qint64> balances_;
    bool showBalance_ = false;
    bool showAccount_ = false;
    QList<RegisterColumn> columns_;
    AmountTitles titles_ {QStringLiteral("Payment"), QStringLiteral("Deposit")};

    std::optional<qint64> splitRowID_;
    QList<SplitLine> splitLines_;
    std::optional<EditorSlot> editor_;
    QList<Insert> inserts_;
    qsizetype replaced_ = -1; // the position of the transaction the editor stands in for

    const RegisterSelection* selection_ = nullptr;
    const QHash<qint64, GhostRef>* ghosts_ = nullptr;
    std::optional<qint64> futureBreak_;
    QSet<qint64> attachedTxns_;
    QSet<qint64> attachedSchedules_;
    bool reconciling_ = false;
};

} // namespace vesmor
