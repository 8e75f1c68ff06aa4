#pragma once

#include <QWidget>

namespace vesmor {

// A category shown as a capsule in its colour family: a small dot in the pill colour and the
// text on a faint wash of it. The colour comes from the top-level category of `key` (the
// category path, or "Transfer") in the effective theme's palette.
class CategoryPill : public QWidget {
    Q_OBJECT
public:
    CategoryPill(const QString& text, const QString& key, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QString key() const { return key_; }
    void setCategory(const QString& text, const QString& key);

    // The pill colour of a key in the effective theme.
    static QColor color(const QString& key);
    // For item delegates: the size a pill needs and the pill drawn into `rect` (vertically
    // centred, truncated at its end when the text does not fit).
    static QSize sizeFor(const QFontMetrics& metrics, const QString& text);
    // What a pill `width` wide shows of `text`: the whole name where it fits beside the dot,
    // with the padding drawn narrower where that is all it takes; else its start and "…".
    static QString shownText(const QFontMetrics& metrics, const QString& text, int width);
    static void paint(QPainter& painter, const QRect& rect, const QString& text, const QString& key,
        const QColor& textColor);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString key_;
};

} // namespace vesmor
