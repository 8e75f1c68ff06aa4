#pragma once

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QPushButton>

namespace vesmor {

// A swatch of one colour that opens a colour chooser when clicked. The chooser offers opacity
// too, as desktops do; what is kept of a choice is the caller's business.
class ColorWell : public QPushButton {
    Q_OBJECT
public:
    explicit ColorWell(const QString& label, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The chooser while it is open.
    QColorDialog* chooser() const { return chooser_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose a colour in the chooser.
    void picked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    QString label_;
    QColor color_;
    QPointer<QColorDialog> chooser_;
};

} // namespace vesmor
