#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QString>

namespace vesmor {

// One clickable row of the Reports page: a picture, a title over a one-line subtitle, and a
// chevron.
struct ReportRowItem {
    QString title;
    QString subtitle;
    QString icon; // a glyph name
};

class ReportRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int SubtitleRole = Qt::UserRole + 1;
    static constexpr int IconRole = Qt::UserRole + 2;

    explicit ReportRowModel(QObject* parent = nullptr);

    void setRows(QList<ReportRowItem> rows);
    const QList<ReportRowItem>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ReportRowItem> rows_;
};

// A list of report rows as tall as its rows, so that the page scrolls rather than the list; a
// row is tinted while the pointer is over it and opens on a click or on Return.
class ReportRowList : public QListView {
    Q_OBJECT
public:
    explicit ReportRowList(QWidget* parent = nullptr);

    ReportRowModel* rowModel() const { return model_; }
    // The row under the pointer, or -1.
    int hoveredRow() const { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void rowChosen(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(int row);

    ReportRowModel* model_;
    int hovered_ = -1;
};

} // namespace vesmor
