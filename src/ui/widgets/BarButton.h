#pragma once

#include "widgets/BarIcons.h"
#include "widgets/Typography.h"

#include <QAbstractButton>

namespace vesmor {

// A toolbar button whose label is a colour picture above a small caption. A checkable one is
// backed by the accent while checked.
class BarButton : public QAbstractButton {
    Q_OBJECT
public:
    // `minimumWidth` is the least width of the label; `lines` the most lines of the caption.
    BarButton(BarIcon icon, const QString& title, int minimumWidth, int lines, QWidget* parent = nullptr);
    // A button whose picture is a line glyph, drawn in the colour of its caption.
    BarButton(const QString& glyph, const QString& title, int minimumWidth, QWidget* parent = nullptr);

    // How large the picture is, the caption's style, and how a disabled button fades (the
    // register's footer shows larger pictures, greyed out when disabled).
    struct Look {
        int pictureSide = 26;
        TextStyle caption = TextStyle::caption2;
        double disabledOpacity = 0.4;
        bool desaturateDisabled = false;
    };
    void setLook(const Look& look);

    // A compact button shows its picture alone, for a bar short of room; its caption stays its
    // tooltip and accessible name.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    // The size with the caption under the picture, whether or not the button is compact now.
    QSize labelledSize() const;
    // The size of the picture alone.
    QSize compactSize() const;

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

    BarIcon icon_ = BarIcon::edit;
    QString glyph_;
    Look look_;
    int minimumWidth_;
    int lines_;
    bool hovered_ = false;
    bool compact_ = false;
};

} // namespace vesmor
