#pragma once

#include "graphs/RegisterChart.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vesmor {

class DonutChart;

// The period's spending by category in the strip above a register: the ring, a caption with
// the total, and the list of slices with their shares. Pointing at a sector or a row marks the
// slice in both; clicking either (or Return on a row) asks to drill into it.
class SpendingDonutPanel : public QWidget {
    Q_OBJECT
public:
    explicit SpendingDonutPanel(QWidget* parent = nullptr);

    // `heading` names the level shown; `emptyText` stands alone when there are no slices.
    void setContent(const QList<RegisterChart::Slice>& slices, const QString& heading, const QString& period,
        const QString& emptyText);

    const QList<RegisterChart::Slice>& slices() const { return slices_; }
    std::optional<QString> hoveredID() const;
    void setHoveredID(const std::optional<QString>& id);

    DonutChart* ring() const { return ring_; }
    QLabel* emptyLabel() const { return empty_; }
    QLabel* totalLabel() const { return total_; }
    QWidget* caption() const { return caption_; }
    QList<QWidget*> rows() const { return rows_; }

    // The three tooltip lines of a slice: name, amount with share, count.
    std::array<QString, 3> tooltip(const QString& name) const;

Q_SIGNALS:
    void chosen(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRows();
    void addRow(int index);
    void paintRow(QWidget* row);

    QList<RegisterChart::Slice> slices_;
    QList<int> shares_;
    DonutChart* ring_;
    QWidget* content_;
    QWidget* caption_;
    QLabel* heading_;
    QLabel* total_;
    QLabel* period_;
    QScrollArea* list_;
    QVBoxLayout* listColumn_;
    QList<QWidget*> rows_;
    QLabel* empty_;
};

} // namespace vesmor
