#pragma once

#include <QLabel>

namespace vesmor {

// A one-line label that shows as much of its text as fits, ending in "…", with the whole text
// in its tooltip and accessible name. It asks for the width of the whole text and gives it up
// down to `leastWidth`; with a short text, it shows that one whole instead, and asks for at
// least its width.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr, int leastWidth = 40);

    void setFullText(const QString& text);
    // What stands in for a full text that does not fit, such as "$2.5M" for "$2,527,575.53": an
    // amount cut short would read as another amount.
    void setShortText(const QString& text);
    const QString& fullText() const { return full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();

    QString full_;
    QString short_;
    int leastWidth_;
};

} // namespace vesmor
