#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace vesmor {

// A list delegate whose rows end in push buttons, painted in place rather than made as widgets
// so that the list stays one view however long it grows. A press on a button neither selects
// the row nor counts towards a double click; releasing it over the same button clicks it.
//
// A row is painted in layers: what lies under it, the accent ring of the row with the focus, the
// row's own content, its buttons, and a faint line under every row but the last.
class ButtonRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Button {
        QString key; // what buttonClicked reports
        QString text; // empty for a picture-only button
        QString glyph; // a line picture instead of text
        QString tooltip;
        bool enabled = true;
    };

    // `rows` is the model the view shows.
    ButtonRowDelegate(QAbstractItemView* view, const QAbstractItemModel& rows);

    // The buttons of a row, left to right.
    virtual QList<Button> buttons(const QModelIndex& index) const = 0;
    // Where they stand: right-aligned and vertically centred within this part of the row.
    virtual QRect buttonArea(const QRect& row, const QModelIndex& index) const = 0;

    // Each button's place inside a row drawn in `row`.
    QList<QRect> buttonRects(const QRect& row, const QModelIndex& index) const;
    // How wide the buttons of a row are together.
    int buttonsWidth(const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    // `place` is the button's rectangle in the view's viewport, where a menu can drop down.
    void buttonClicked(const QModelIndex& index, const QString& key, const QRect& place);

protected:
    // Under the focus ring: a background, a selection, or nothing.
    virtual void paintUnder(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const { }
    // Between the focus ring and the buttons: the row's pictures and texts.
    virtual void paintContent(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // False for an index a view still asks about after the model has dropped its row.
    bool holdsRow(const QModelIndex& index) const
    {
        return index.isValid() && index.row() < rows_.rowCount();
    }
    void paintButtons(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QAbstractItemView* view() const { return view_; }

private:
    QSize buttonSize(const Button& button) const;
    // The enabled button of the row under `point`, or -1.
    int buttonAt(const QRect& row, const QModelIndex& index, const QPoint& point) const;

    QAbstractItemView* view_;
    // Compared with instead of asking the view, which may already be half torn down when its
    // viewport sends its last events.
    QObject* viewport_;
    const QAbstractItemModel& rows_;
    QPersistentModelIndex pressedIndex_;
    int pressedButton_ = -1;
};

} // namespace vesmor
