#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace vesmor {

// A titled card of the budget page: a heading with its symbol in the accent colour above the
// card's content, on a rounded panel.
class BudgetCard : public QFrame {
    Q_OBJECT
public:
    BudgetCard(const QString& title, const QString& icon, QWidget* parent = nullptr);

    // Where the content goes, under the heading.
    QVBoxLayout* body() const { return body_; }
    QLabel* heading() const { return heading_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QString icon_;
    QLabel* glyph_;
    QLabel* heading_;
    QVBoxLayout* body_;
};

} // namespace vesmor
