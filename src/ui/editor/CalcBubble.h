#pragma once

#include "editor/AnchoredOverlay.h"

namespace vesmor {

// The running result of a calculation, in a capsule below the trailing corner of its field.
class CalcBubble : public AnchoredOverlay {
    Q_OBJECT
public:
    explicit CalcBubble(QWidget* field);

    QString text() const { return text_; }
    bool isResult() const { return isResult_; }
    void showPreview(const QString& text, bool isResult);

    QSize sizeHint() const override;

protected:
    QPoint placement(const QSize& size) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont bubbleFont() const;

    QString text_;
    bool isResult_ = false;
};

} // namespace vesmor
