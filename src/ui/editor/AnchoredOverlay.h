#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vesmor {

// A small view that floats over the window next to a field (a completion list, a calculator's
// result), drawn above everything else and never taking the keyboard focus. It follows the
// field when the field or anything around it moves, is resized or scrolls, and is hidden
// with it. Floating over the window, not inside the field's layout, keeps it from being
// clipped by a table row or a scrolled panel.
class AnchoredOverlay : public QWidget {
    Q_OBJECT
public:
    explicit AnchoredOverlay(QWidget* anchor);
    ~AnchoredOverlay() override;

    QWidget* anchor() const { return anchor_; }

    // Shows the overlay (or moves it when shown already) at the place placement() gives.
    void showBeside();
    void hideAway();

protected:
    // Where the overlay goes, in the coordinates of the anchor's window, given its size.
    virtual QPoint placement(const QSize& size) const = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void unwatchAncestors();

    QPointer<QWidget> anchor_;
    QList<QPointer<QWidget>> watched_;
};

} // namespace vesmor
