#pragma once

#include <QLabel>

namespace vesmor {

// An amount shown with two fraction digits and grouping, coloured by its sign from the
// effective theme: payments in the negative colour, deposits in the positive one.
class AmountLabel : public QLabel {
    Q_OBJECT
public:
    explicit AmountLabel(QWidget* parent = nullptr);
    explicit AmountLabel(qint64 cents, QWidget* parent = nullptr);

    qint64 cents() const { return cents_; }
    void setCents(qint64 cents);

private:
    qint64 cents_ = 0;
};

} // namespace vesmor
