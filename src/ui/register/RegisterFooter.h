#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace vesmor {

class BarButton;

// The bar under a register's rows: its most used commands as large labelled buttons, and,
// while several rows are selected, how many stored transactions are selected and their total.
class RegisterFooter : public QWidget {
    Q_OBJECT
public:
    explicit RegisterFooter(QWidget* parent = nullptr);

    BarButton* edit() const { return edit_; }
    BarButton* split() const { return split_; }
    BarButton* reconcile() const { return reconcile_; }
    BarButton* newTransaction() const { return new_; }
    BarButton* schedule() const { return schedule_; }
    BarButton* paid() const { return paid_; }
    BarButton* print() const { return print_; }
    BarButton* remove() const { return delete_; }
    QWidget* selectionTotal() const { return total_; }

    // Shows the selection total for `count` stored rows summing to `cents` (none: past what amounts
    // hold); hides it otherwise.
    void showSelectionTotal(bool shown, int count, std::optional<qint64> cents);

    // As narrow as the bar goes: its buttons as pictures alone, beside the selection total.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<BarButton*> buttons() const;
    int widthNeeded(bool labelled) const;
    void fitCaptions();

    BarButton* edit_;
    BarButton* split_;
    BarButton* reconcile_;
    BarButton* new_;
    BarButton* schedule_;
    BarButton* paid_;
    BarButton* print_;
    BarButton* delete_;
    QWidget* total_;
    QLabel* totalCount_;
    QLabel* totalAmount_;
};

} // namespace vesmor
