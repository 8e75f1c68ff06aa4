#pragma once

#include "widgets/BarIcons.h"

#include <QAbstractButton>

namespace vesmor {

// A toolbar button whose label is a colour picture above a small caption. A checkable one is
// backed by the accent while checked.
class BarButton : public QAbstractButton {
    Q_OBJECT
public:
    // `minimumWidth` is the least width of the label; `lines` the most lines of the caption.
    BarButton(BarIcon icon, const QString& title, int minimumWidth, int lines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont captionFont() const;
    QStringList captionLines() const;

    BarIcon icon_;
    int minimumWidth_;
    int lines_;
    bool hovered_ = false;
};

} // namespace vesmor
