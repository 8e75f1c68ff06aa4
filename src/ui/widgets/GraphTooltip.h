#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace vesmor {

// The panel a chart shows over the point under the pointer: a caption, then one row per line
// with its coloured dot, its name and its amount, and below a divider a bold total if given.
class GraphTooltip : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QColor color;
        QString name;
        QString amount;
    };

    explicit GraphTooltip(QWidget* parent = nullptr);

    void setContent(const QString& caption, const QList<Row>& rows, const QString& total = {});
    const QString& caption() const { return caption_; }
    const QList<Row>& rows() const { return rows_; }
    // The total's amount, empty without a total row.
    const QString& total() const { return total_; }

    QSize sizeHint() const override;

    // Where a tooltip of `size` goes above `anchor` (centred on it) so that it stays inside
    // `bounds`.
    static QPoint placement(const QSize& size, const QPoint& anchor, const QRect& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QList<Row> rows_;
    QString total_;
};

} // namespace vesmor
