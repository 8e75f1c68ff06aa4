#pragma once

#include <QWidget>

namespace vesmor {

// The one-line status shown at the top of a main window's content: the text in a capsule with a
// soft shadow, centred 8 px below the top edge. It takes no mouse clicks, so whatever lies
// beneath stays usable.
class StatusToast : public QWidget {
    Q_OBJECT
public:
    explicit StatusToast(QWidget* parent);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    // Keeps the capsule centred at the top of its parent.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text_;
};

} // namespace vesmor
