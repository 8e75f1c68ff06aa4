#pragma once

#include "reports/ReportFilters.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;

namespace vesmor {

// The date-range choice of lists and reports: a pop-up of the named ranges in their groups
// and, for "Custom Dates…", two date fields with "to" between them. The two dates are kept as
// entered; the range's bounds put them in order.
class DateFilterMenu : public QWidget {
    Q_OBJECT
public:
    explicit DateFilterMenu(QWidget* parent = nullptr);

    DateOption option() const { return option_; }
    QDate from() const { return from_; }
    QDate to() const { return to_; }
    // Shows the values without announcing them.
    void setValues(DateOption option, const QDate& from, const QDate& to);

    QComboBox* picker() const { return picker_; }
    QDateEdit* fromField() const { return fromField_; }
    QDateEdit* toField() const { return toField_; }

Q_SIGNALS:
    // The option or one of the custom dates changed by the user's hand.
    void changed();

private:
    void showValues();

    QComboBox* picker_;
    QDateEdit* fromField_;
    QLabel* toLabel_;
    QDateEdit* toField_;
    DateOption option_ = DateOption::all;
    QDate from_;
    QDate to_;
    bool showing_ = false;
};

} // namespace vesmor
