#pragma once

#include <QLineEdit>

namespace vesmor {

class CalcBubble;

// An amount field with a calculator built in. Typing "=" anywhere begins a calculation, kept
// with one "=" in front; a bubble under the field shows the running result. Return, Tab and
// leaving the field put the result in place (rounded to cents, no grouping); a calculation
// that does not evaluate is never written, and Return then beeps. Escape brings back the text
// that stood before the "=".
class CalcField : public QLineEdit {
    Q_OBJECT
public:
    explicit CalcField(const QString& prompt, QWidget* parent = nullptr);

    // Sets the host's value (an amount text, or a calculation).
    void setAmountText(const QString& text);
    bool isCalculating() const;
    CalcBubble* bubble() const { return bubble_; }

Q_SIGNALS:
    // The user changed the text (typing, or a calculation put in place).
    void amountEdited(const QString& text);
    // A calculation began or ended.
    void calculatingChanged(bool calculating);
    // Return, Tab and losing the focus; may come twice for one departure, so hosts give it
    // work that can be repeated.
    void left();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textDidChange(const QString& text);
    bool commit();
    void publishCalculating();

    CalcBubble* bubble_;
    QString previous_;
    QString before_;
    bool calculating_ = false;
    bool rewriting_ = false;
    bool hostSetting_ = false;
};

} // namespace vesmor
