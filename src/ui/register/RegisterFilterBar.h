#pragma once

#include "register/RegisterLoad.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace vesmor {

class DateFilterMenu;

// The bar above a register's column titles: the date range, type and status pickers, the
// account scope of the all-accounts register, "Clear Filters" while a shown filter is away from
// its default, and the count of what the list holds.
class RegisterFilterBar : public QWidget {
    Q_OBJECT
public:
    RegisterFilterBar(bool allAccounts, const RegisterFilters& filters, QWidget* parent = nullptr);

    const RegisterFilters& filters() const { return filters_; }
    // The count of what the list holds, and its shorter form (the number of items alone) for a
    // bar whose pickers would otherwise move onto a second line.
    void setCountText(const QString& text, const QString& shorter = {});

    DateFilterMenu* dateMenu() const { return dateMenu_; }
    QComboBox* typePicker() const { return type_; }
    QComboBox* statusPicker() const { return status_; }
    QComboBox* scopePicker() const { return scope_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* countLabel() const { return count_; }

Q_SIGNALS:
    void filtersChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFilters();
    void changed();
    void fitCount();

    bool allAccounts_;
    RegisterFilters filters_;
    DateFilterMenu* dateMenu_;
    QComboBox* type_;
    QComboBox* status_;
    QComboBox* scope_ = nullptr;
    QPushButton* clear_;
    QLabel* count_;
    QWidget* pickers_ = nullptr;
    QString countText_;
    QString shorterCount_;
};

} // namespace vesmor
