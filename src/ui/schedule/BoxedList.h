#pragma once

#include <QListView>
#include <QWidget>

namespace vesmor {

// A list as tall as its rows, for lists that sit on a scrolling page instead of scrolling
// themselves. Its height follows the rows whenever they change or rewrap.
class FittedListView : public QListView {
    Q_OBJECT
public:
    explicit FittedListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Works out the height again (after the rows changed).
    void fit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;
    int lastWidth_ = -1;
    // The rows' height when they last changed or rewrapped.
    int fittedHeight_ = 0;
};

// A rounded box on the text background with a thin outline, holding a page's table: an optional
// header, then the list.
class BoxedList : public QWidget {
    Q_OBJECT
public:
    BoxedList(QWidget* header, FittedListView* list, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vesmor
