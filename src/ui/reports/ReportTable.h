#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

class QAbstractItemDelegate;
class QTableView;
class QWidget;

namespace vesmor {

// One cell of a report table: a text, or an amount shown the way reports show amounts.
struct ReportCell {
    enum class Look { plain, headline, secondary, medium };

    QString text;
    std::optional<qint64> cents = std::nullopt;
    bool bold = false;
    Look look = Look::plain;
    int indent = 0; // points before the text
    bool trailing = false; // a text aligned like an amount

    static ReportCell money(qint64 cents, bool bold = false) { return {{}, cents, bold}; }
};

struct ReportColumnSpec {
    QString title;
    int width = 0; // 0: takes the width that is left
};

// What a report list's model tells its delegate about a cell beyond the usual roles.
enum ReportCellRole {
    LookRole = Qt::UserRole + 40, // a ReportCell::Look
    IndentRole, // points before the text
    BoldRole,
};

// The rows of a read-only report table; amounts right-aligned, texts left-aligned.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportTableModel(
        QList<ReportColumnSpec> columns, QList<QList<ReportCell>> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const ReportCell& cell(int row, int column) const { return rows_.at(row).at(column); }
    const QList<ReportColumnSpec>& columns() const { return columns_; }

private:
    QList<ReportColumnSpec> columns_;
    QList<QList<ReportCell>> rows_;
};

// A table of report rows: no selection, sorting or grid; the header shown when asked for.
QTableView* reportTable(ReportTableModel* model, bool showHeader, QWidget* parent);

// The delegate that draws the cell roles above.
QAbstractItemDelegate* newReportCellDelegate(QObject* parent);

// Sets up a report list over any model that answers the cell roles above: no selection,
// editing, grid or row header.
void prepareReportList(QTableView* table);

} // namespace vesmor
