#pragma once

#include <QToolButton>

namespace vesmor {

// A borderless button showing one of the line pictures in the text colour of its palette, so
// that it follows the theme and a coloured sidebar.
class GlyphButton : public QToolButton {
    Q_OBJECT
public:
    GlyphButton(const QString& glyph, const QString& tooltip, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString glyph_;
    bool hovered_ = false;
};

} // namespace vesmor
