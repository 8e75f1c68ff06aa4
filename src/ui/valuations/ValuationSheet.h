#pragma once

#include "valuations/Valuations.h"

#include <QWidget>

#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace vesmor {

class AppStore;

// Records the balance of a valuation account on a day, or corrects or removes one recorded
// balance. The balance may be typed as an amount or as a calculator expression.
class ValuationSheet : public QWidget {
    Q_OBJECT
public:
    ValuationSheet(AppStore& store, qint64 accountID, const std::optional<ValuationEntry>& existing,
        QWidget* parent = nullptr);

    // Writes the typed balance and closes; nothing while the text holds no amount.
    void save();
    // Asks, then removes the edited row and closes.
    void askDelete();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    AppStore& store_;
    qint64 accountID_;
    std::optional<ValuationEntry> existing_;
    QDateEdit* date_;
    QLineEdit* balance_;
    QPushButton* save_;
};

} // namespace vesmor
