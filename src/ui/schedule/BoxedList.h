#pragma once

#include <QListView>
#include <QTimer>
#include <QWidget>

namespace vesmor {

// A list as tall as its rows, for lists that sit on a scrolling page instead of scrolling
// themselves. Its height follows the rows whenever they change or rewrap. A long list is measured
// and laid out a slice at a time between the window's events, growing as it goes: measuring
// thousands of wrapped rows at once would keep the window from answering.
class FittedListView : public QListView {
    Q_OBJECT
public:
    explicit FittedListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Works out the height again (after the rows changed).
    void fit();
    // Whether rows of the last change are still to be measured.
    bool fitting() const { return measureTimer_.isActive(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void measureOn();
    int lastWidth_ = -1;
    QTimer measureTimer_;
    int measuredRows_ = 0;
    int measuredHeight_ = 0; // of the rows measured so far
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
