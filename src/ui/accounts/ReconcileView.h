#pragma once

#include "core/Models.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vesmor {

class AppStore;
class CalcField;
class DateField;
class ValidationMessageView;

// The statement sheet: the ending date and balance of the statement the user reconciles an
// account against. OK starts (or changes) the store's reconciliation; the sheet itself writes
// nothing to the data file.
class ReconcileView : public QWidget {
    Q_OBJECT
public:
    ReconcileView(AppStore& store, const Account& account, QWidget* parent = nullptr);

    QLabel* subtitle() const { return subtitle_; }
    QLabel* openingBalance() const { return opening_; }
    DateField* dateField() const { return date_; }
    CalcField* endingField() const { return ending_; }
    // The "Last reconciled statement" caption, or nullptr for an account never reconciled.
    QLabel* lastStatement() const { return last_; }
    ValidationMessageView* validation() const { return validation_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // OK: publishes the statement and closes, or says why the balance cannot be read.
    bool startReconciling();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppStore& store_;
    Account account_;
    QLabel* subtitle_;
    QLabel* opening_;
    DateField* date_;
    CalcField* ending_;
    QLabel* last_ = nullptr;
    ValidationMessageView* validation_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

} // namespace vesmor
