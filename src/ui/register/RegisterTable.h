#pragma once

#include "register/RegisterColumns.h"
#include "window/ColumnLayout.h"

#include <QHash>

#include <QPoint>
#include <QTableView>

#include <functional>

namespace vesmor {

class RegisterHeader;
class RegisterModel;

// The scrolling list of a register's rows under its column titles. It keeps the columns at the
// widths of the register's layout (the memo column takes what the window has left, and the
// table scrolls sideways when the window is narrower than the columns need), stores a dragged
// width, and turns clicks, keys and drags into requests that the register answers.
class RegisterTable : public QTableView {
    Q_OBJECT
public:
    RegisterTable(RegisterModel& model, QWidget* parent = nullptr);

    RegisterModel& registerModel() const { return model_; }
    RegisterHeader* registerHeader() const { return header_; }

    void setColumnLayout(const ColumnLayout& layout);
    const ColumnLayout& columnLayout() const { return layout_; }
    // Lays the columns out again from the layout and the width of the table.
    void applyColumnWidths();
    // The width a column's cells have now: the layout's, or less where the window is too
    // narrow for every column (see RegisterColumns::fitted). The editor lines up with it.
    int shownWidth(const QString& key) const;

    // The editor's row is as tall as the editor; every other row is one line.
    void setEditorHeight(int height);
    // While an inline editor is open the list's own keys reach the editor instead.
    void setEditing(bool editing);
    bool editing() const { return editing_; }

    // The row under a point of the viewport, or -1.
    int rowAtPoint(const QPoint& point) const { return rowAt(point.y()); }
    // Brings a row into view: with the least scrolling, or centred.
    void revealRow(int row, bool centre);

Q_SIGNALS:
    // A column was dragged to a new width (already stored in the preferences).
    void columnLayoutChanged();
    // The columns were laid out again: the window's width or a column's changed.
    void widthsApplied();
    void rowClicked(int row, Qt::KeyboardModifiers modifiers, const QPoint& point);
    void rowDoubleClicked(int row, const QPoint& point);
    void contextMenuAt(int row, const QPoint& globalPoint);
    // The Menu key (or Shift+F10): the menu of the current row, opened at that row.
    void menuKeyPressed();
    void moveRequested(int delta, bool shift);
    void editRequested();
    void deleteRequested();
    void dragRequested(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void sectionDragged(int section, int oldSize, int newSize);
    RegisterColumns::FigureWidths figureWidths() const;
    void restoreRowHeights();

    RegisterModel& model_;
    RegisterHeader* header_;
    ColumnLayout layout_;
    QHash<QString, int> shownWidths_;
    bool editing_ = false;
    bool applyingWidths_ = false;
    // While the header follows a change of the model's rows it hides and shows sections again,
    // resizing them: none of that is the user's choice of a width.
    bool followingModel_ = false;
    int editorHeight_ = 0;
    // The row made as tall as the editor, or -1.
    int tallRow_ = -1;
    QPoint pressPoint_;
    int pressRow_ = -1;
};

} // namespace vesmor
