#pragma once

#include "properties/HomeSource.h"
#include "properties/Properties.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace vesmor {

class AppStore;
class PropertyHistoryBox;

// The editor of one property: its name, address and linked asset account, the estimates the
// user copies from each real-estate site with the link to the site's page, the average of the
// typed estimates against the last update, the saved history, and posting the average to the
// linked account. Changes of the record are written as they are typed; estimates only on Save.
class PropertyValueView : public QScrollArea {
    Q_OBJECT
public:
    PropertyValueView(
        AppStore& store, qint64 propertyID, std::function<void()> onChanged, QWidget* parent = nullptr);

    qint64 propertyID() const { return propertyID_; }

    // --- derived from what is typed
    EstimateMap entered() const;
    std::optional<qint64> averageCents() const;
    qint64 linkedAccountID() const;
    std::optional<QString> finding() const { return finding_; }

    // --- the actions of the buttons
    void save();
    void openPage(HomeSource source);
    // Shows the confirmation of the account update; answered through its buttons.
    QMessageBox* confirmUpdate();
    void updateAccountToAverage();
    void deleteUpdate(const QString& date);

    // --- the parts, for tests
    QLabel* heading() const { return heading_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* addressField() const { return address_; }
    QComboBox* accountPicker() const { return account_; }
    QLabel* balanceLabel() const { return balance_; }
    QLineEdit* estimateField(HomeSource source) const { return rows_.value(source).estimate; }
    QLabel* dateLabel(HomeSource source) const { return rows_.value(source).date; }
    QPushButton* openButton(HomeSource source) const { return rows_.value(source).open; }
    QLineEdit* linkField(HomeSource source) const { return rows_.value(source).link; }
    QLabel* averageTitle() const { return averageTitle_; }
    QLabel* averageLabel() const { return average_; }
    QLabel* changeLabel() const { return change_; }
    QLabel* emptyAverageLabel() const { return noAverage_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* updateButton() const { return update_; }
    PropertyHistoryBox* historyBox() const { return historyBox_; }

private:
    struct SourceRow {
        QLineEdit* estimate = nullptr;
        QLabel* date = nullptr;
        QPushButton* open = nullptr;
        QLineEdit* link = nullptr;
    };

    QWidget* buildRecordBox();
    QWidget* buildEstimatesBox();
    QWidget* buildSourceRow(HomeSource source);
    QWidget* buildAverageRow();
    void load();
    void fillAccounts();
    void persistProperty();
    void reloadHistory();
    void showLatest();
    void showFigures();
    void showFinding();
    void showBalance();

    AppStore& store_;
    qint64 propertyID_;
    std::function<void()> onChanged_;
    LatestEstimates latest_;
    QList<HomeSnapshot> history_;
    std::optional<QString> finding_;
    std::optional<qint64> accountID_; // what the record holds, kept when the picker lacks it

    QLabel* heading_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QComboBox* account_ = nullptr;
    QLabel* balance_ = nullptr;
    QHash<HomeSource, SourceRow> rows_;
    QLabel* averageTitle_ = nullptr;
    QLabel* average_ = nullptr;
    QLabel* change_ = nullptr;
    QLabel* noAverage_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* update_ = nullptr;
    PropertyHistoryBox* historyBox_ = nullptr;
};

} // namespace vesmor
