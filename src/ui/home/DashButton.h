#pragma once

#include <QAbstractButton>

class QBoxLayout;

namespace vesmor {

// A plain button around a row or a whole card of the Home page: its whole rectangle, the gaps
// between its labels included, takes the click, and Space or Enter presses it from the
// keyboard. It draws only a faint hover shade and the focus ring; its content draws itself.
class DashButton : public QAbstractButton {
    Q_OBJECT
public:
    // `layout` arranges the content and is installed on the button.
    explicit DashButton(QBoxLayout* layout, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
};

} // namespace vesmor
