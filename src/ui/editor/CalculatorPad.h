#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesmor {

// A small on-screen calculator: an expression field, its live result and twenty keys. "=" (the
// key, the typed character or Return) hands the result on as an amount text without grouping;
// an expression without a result beeps instead. The host keeps the expression, so it is still
// there when the keypad is shown again.
class CalculatorPad : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorPad(QWidget* parent = nullptr);

    QString expression() const;
    void setExpression(const QString& expression);

    // The key with this label ("7", "÷", "C", "⌫", "="…), as a click would press it.
    void press(const QString& key);
    QString resultText() const;

    QLineEdit* expressionField() const { return field_; }
    QPushButton* key(const QString& label) const;

    // The labels row by row.
    static const QList<QStringList>& keyRows();

Q_SIGNALS:
    void expressionChanged(const QString& expression);
    // The result, "1234.50".
    void done(const QString& amount);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void finish();
    void refreshResult();

    QLineEdit* field_;
    QLabel* result_;
    QList<QPushButton*> keys_;
};

} // namespace vesmor
