#pragma once

#include <QPointer>
#include <QWidget>

namespace vesmor {

// The one-line status shown over a main window's content: the text in a capsule with a soft
// shadow, centred near the bottom of the page area, where it covers no page title and no
// toolbar. It takes no mouse clicks, so whatever lies beneath stays usable.
class StatusToast : public QWidget {
    Q_OBJECT
public:
    explicit StatusToast(QWidget* parent);

    QString text() const { return text_; }
    void setText(const QString& text);

    // The part of the parent the capsule is centred over (the pages, without the sidebar);
    // the whole parent when none is given.
    void setArea(QWidget* area);

    QSize sizeHint() const override;
    // Keeps the capsule in its place over the area.
    void place();

    static constexpr int bottomGap = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect areaRect() const;

    QString text_;
    QPointer<QWidget> area_;
};

} // namespace vesmor
