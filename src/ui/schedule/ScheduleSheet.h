#pragma once

#include "schedule/ScheduleRule.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesmor {

class AppStore;
class DateField;
class ValidationMessageView;

// The dialog that sets how a scheduled series repeats, with a preview of its next dates. It
// edits a rule only and writes nothing: Save hands the rule to `onSave`, which stores it and
// tells whether that worked. A save that fails keeps the sheet open with the user's choices and
// the reason under them.
class ScheduleSheet : public QWidget {
    Q_OBJECT
public:
    // Stores the rule; gives why it could not, or nothing once it is stored.
    using OnSave = std::function<std::optional<QString>(const ScheduleRule&)>;

    // `weekdays` name the weekdays 1 to 7, Sunday first.
    ScheduleSheet(const QString& title, const ScheduleRule& rule, const QStringList& weekdays, OnSave onSave,
        QWidget* parent = nullptr);

    const ScheduleRule& rule() const { return rule_; }
    QString previewText() const;
    // Shows under the title the amount each occurrence will enter, where the sheet was opened
    // from a proposal rather than from a row the user sees.
    void showAmount(const QString& amount);
    QString amountText() const;

    // The controls, for tests and for the focus chain.
    QComboBox* repeatsMenu() const { return repeats_; }
    QComboBox* endsMenu() const { return ends_; }
    QCalendarWidget* startCalendar() const { return calendar_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QWidget* everyBox() const { return everyBox_; }
    ValidationMessageView* problem() const { return problem_; }

    // The "Next:" text for a rule: its next four dates ("M/d/yy", joined by ", ") and ", …", or
    // "—" when it has none.
    static QString preview(const ScheduleRule& rule);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRuleColumn();
    QWidget* buildStartColumn();
    void rebuildEveryBox();
    void addIntervalField(QHBoxLayout* row, const QString& unit);
    void addFixedInterval(QHBoxLayout* row, int every, const QString& unit);
    void addWeekdayPicker(QHBoxLayout* row);
    QComboBox* dayPicker(int day, std::function<void(int)> set);
    void showEndControls();
    void setStart(const QDate& start);
    void ruleChanged();
    void save();

    ScheduleRule rule_;
    QStringList weekdays_;
    OnSave onSave_;

    QComboBox* repeats_;
    QWidget* everyBox_;
    QComboBox* ends_;
    QLineEdit* endCount_;
    QLabel* endCountUnit_;
    DateField* endDate_;
    QLabel* next_;
    QLabel* amount_ = nullptr;
    QCalendarWidget* calendar_;
    ValidationMessageView* problem_;
    QPushButton* cancel_;
    QPushButton* save_;
};

// What a store operation's result means to a sheet's OnSave: nothing when it worked, else the
// store's error message. The text moves from the store to the sheet, which stays open and shows
// it, so that no alert covers the sheet as well.
std::optional<QString> sheetOutcome(AppStore& store, bool saved);

} // namespace vesmor
