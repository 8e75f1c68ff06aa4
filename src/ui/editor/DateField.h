#pragma once

#include <QDateTime>
#include <QLineEdit>

namespace vesmor {

// The typed date of a transaction, shown as 03/05/2024. The date follows the text as soon as it
// reads as a day (see TypedDate), so there is nothing to commit; the shown form comes back when
// the field is left. Single keys move the date: "t" today, "+", "=" and Up a day later, "-" and
// Down a day earlier. Text left behind that does not read gives the date back that the field
// had before the typing, not a day a part of it happened to read as on the way ("12/31/18…").
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    QDateTime date() const { return date_; }
    // The host's date; the text shows it unless the user is typing in the field.
    void setDate(const QDateTime& date);

Q_SIGNALS:
    // The user changed the date.
    void dateEdited(const QDateTime& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void typed(const QString& text);
    void step(int days);
    void change(const QDateTime& date);
    void showDate();

    QDateTime date_;
    QDateTime beforeTyping_;
};

} // namespace vesmor
