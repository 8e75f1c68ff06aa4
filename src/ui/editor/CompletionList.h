#pragma once

#include "editor/AnchoredOverlay.h"

#include <QStringList>

#include <optional>

namespace vesmor {

// The names a completion field proposes, floating under it: one row per name, the highlighted
// row and the row under the pointer backed by the accent. A click chooses a row. It never takes
// the focus, so typing goes on in the field.
class CompletionList : public AnchoredOverlay {
    Q_OBJECT
public:
    explicit CompletionList(QWidget* field);

    const QStringList& names() const { return names_; }
    // Shows these names, with `highlight` (kept within the rows) backed; hides when empty.
    void showNames(const QStringList& names, int highlight);
    int highlight() const { return highlight_; }
    std::optional<QString> hovered() const { return hovered_; }

    QSize sizeHint() const override;
    // The rectangle of a row, for pointing at it.
    QRect rowRect(int row) const;

Q_SIGNALS:
    void chosen(const QString& name);

protected:
    QPoint placement(const QSize& size) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int rowHeight() const;
    int rowAt(const QPoint& point) const;

    QStringList names_;
    int highlight_ = 0;
    std::optional<QString> hovered_;
};

} // namespace vesmor
