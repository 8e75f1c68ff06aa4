#pragma once

#include <QAbstractButton>
#include <QPointer>

class QFrame;

namespace vesmor {

// The small "i" beside a ratio: its tooltip says how the ratio is worked out, and a click opens
// a panel that also says what it means and what to look for.
class RatioInfoButton : public QAbstractButton {
    Q_OBJECT
public:
    RatioInfoButton(const QString& name, const QString& text, const QString& meaning, const QString& lookFor,
        QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(16, 16); }
    // The open panel, nothing while it is closed.
    QFrame* panel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();
    QFrame* buildPanel();

    QString name_;
    QString text_;
    QString meaning_;
    QString lookFor_;
    QPointer<QFrame> panel_;
};

} // namespace vesmor
