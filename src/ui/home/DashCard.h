#pragma once

#include "home/CardAccent.h"

#include <QFrame>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace vesmor {

// The frame of a Home card: a tinted header with the title and an optional note at its right
// end, a divider, the content, a coloured bar along the leading edge, rounded corners and a
// thin outline.
class DashCard : public QFrame {
    Q_OBJECT
public:
    DashCard(const QString& title, CardAccent accent, const std::optional<QString>& trailing = std::nullopt,
        QWidget* parent = nullptr);

    // The content goes here, top to bottom, 5 pixels apart.
    QVBoxLayout* body() const { return body_; }
    CardAccent accent() const { return accent_; }
    QLabel* titleLabel() const { return title_; }
    QString title() const { return accessibleName(); }
    // Nothing when the card has no note.
    QLabel* trailingLabel() const { return trailing_; }

    // Paints a card's panel, bar and outline; cards that draw their own header share it.
    static void paintFrame(QWidget& card, CardAccent accent, const QRect& header);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    CardAccent accent_;
    QWidget* header_;
    QLabel* title_;
    QLabel* trailing_ = nullptr;
    QVBoxLayout* body_;
};

} // namespace vesmor
