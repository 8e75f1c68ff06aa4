#pragma once

#include <QTreeView>

namespace vesmor {

// A tree or table of rows that is as tall as its visible rows, for lists that sit inside a
// scrolling page or card and must not scroll on their own. It grows and shrinks as rows come,
// go, expand and collapse.
class FittedTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit FittedTreeView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The height of every visible row together, with the header and the frame.
    int fittedHeight() const;

Q_SIGNALS:
    // A row was chosen: clicked, or Return pressed on the current row.
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refit();
    void refitSoon();

    // What the last fit measured, so that layouts asking for the size hint do not walk every row.
    int fitted_ = 0;
    bool refitPending_ = false;
    bool fitSkippedWhileHidden_ = false;
};

} // namespace vesmor
