/*
 * Builds an expression from key clicks or typing and hands on its result as an amount text. The
 * field's text is the single state: clicks edit it through press(), and each change refreshes the
 * result label and emits expressionChanged(). Return, Enter and a typed "=" are caught by the
 * event filter and take the same path as the "=" key, ending in finish().
 */
#include "editor/CalculatorPad.h"

#include "core/Money.h"
#include "editor/CalcEntry.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The two side margins of 14 leave 182. Four keys of 34 with three gaps of 6 take 154, so the grid
// fits; wider keys need a wider pad.
constexpr int padWidth = 210;
constexpr int keyWidth = 34;
constexpr int keyHeight = 26;

QFont digitsFont(const QFont& base)
{
    return styledFont(base, TextStyle::title3);
}

} // namespace

// These labels serve as more than captions: press() acts on them, key() finds buttons by them, and
// the keys other than C, ⌫ and = are appended to the expression as they stand.
const QList<QStringList>& CalculatorPad::keyRows()
{
    static const QList<QStringList> rows = {
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("÷")},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("×")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("−")},
        {QStringLiteral("0"), QStringLiteral("."), QStringLiteral("C"), QStringLiteral("+")},
        {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("⌫"), QStringLiteral("=")},
    };
    return rows;
}

CalculatorPad::CalculatorPad(QWidget* parent)
    : QWidget(parent)
    , field_(new QLineEdit(this))
    , result_(new QLabel(this))
{
    setFixedWidth(padWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    field_->setPlaceholderText(QStringLiteral("0"));
    field_->setAlignment(Qt::AlignRight);
    field_->setFont(digitsFont(field_->font()));
    field_->setAccessibleName(QStringLiteral("Calculation"));
    // The filter sees key presses before the line edit does, so it can keep "=" out of the
    // expression.
    field_->installEventFilter(this);
    column->addWidget(field_);

    auto* resultRow = new QHBoxLayout;
    auto* equals = new QLabel(QStringLiteral("="), this);
    setTextRole(equals, TextRole::secondary);
    result_->setFont(digitsFont(result_->font()));
    result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    result_->setAccessibleName(QStringLiteral("Result"));
    resultRow->addWidget(equals);
    resultRow->addStretch(1);
    resultRow->addWidget(result_);
    column->addLayout(resultRow);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (int row = 0; row < keyRows().size(); ++row) {
        for (int col = 0; col < keyRows().at(row).size(); ++col) {
            const QString label = keyRows().at(row).at(col);
            auto* button = new QPushButton(label, this);
            button->setFixedSize(keyWidth, keyHeight);
            // A click must not take the focus from the field, or typing would stop working after
            // it.
            button->setFocusPolicy(Qt::NoFocus);
            if (label == u"C")
                button->setAccessibleName(QStringLiteral("Clear"));
            else if (label == u"⌫")
                button->setAccessibleName(QStringLiteral("Delete last character"));
            connect(button, &QPushButton::clicked, this, [this, label] { press(label); });
            grid->addWidget(button, row, col);
            keys_ << button;
        }
    }
    column->addLayout(grid);

    auto* hint = new QLabel(QStringLiteral("Press Return to use the result"), this);
    setTextStyle(hint, TextStyle::caption);
    setTextRole(hint, TextRole::secondary);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);

    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        refreshResult();
        Q_EMIT expressionChanged(text);
    });
    // The field starts empty without a textChanged signal, so the first result has to be set by
    // hand.
    refreshResult();
}

QString CalculatorPad::expression() const
{
    return field_->text();
}

void CalculatorPad::setExpression(const QString& expression)
{
    // A host that stores the expression and sends it back would otherwise reset the cursor on each
    // keystroke.
    if (expression != field_->text())
        field_->setText(expression);
}

// Returns null for a label that is not on the pad.
QPushButton* CalculatorPad::key(const QString& label) const
{
    for (QPushButton* button : keys_) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

QString CalculatorPad::resultText() const
{
    return CalcEntry::keypadResult(field_->text());
}

void CalculatorPad::refreshResult()
{
    result_->setText(resultText());
}

void CalculatorPad::finish()
{
    // The result is a whole number of cents: "12.50*3+4" gives 4150, which goes out as "41.50".
    // Without a result the expression stays as it is, for the user to correct.
    const std::optional<qint64> cents = Money::calculate(field_->text());
    if (!cents) {
        QApplication::beep();
        return;
    }
    Q_EMIT done(Money::formatEditable(*cents));
}

void CalculatorPad::press(const QString& key)
{
    if (key == u"C") {
        field_->clear();
    } else if (key == u"⌫") {
        QString text = field_->text();
        if (!text.isEmpty()) {
            // Works at the end of the text, wherever the cursor stands, just as the digit and
            // operator keys append there.
            text.chop(1);
            field_->setText(text);
        }
    } else if (key == u"=") {
        finish();
    } else {
        field_->setText(field_->text() + key);
    }
    // Focus returns to the field after every key, also when press() is called from code.
    field_->setFocus(Qt::OtherFocusReason);
}

bool CalculatorPad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Testing the text as well as the key code catches "=" on whatever key the layout puts it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == u"=") {
            press(QStringLiteral("="));
            // Returning true consumes the key, so neither the line edit nor a surrounding dialog
            // acts on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalculatorPad::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the pad is shown, typing goes straight into the expression.
    field_->setFocus(Qt::OtherFocusReason);
}

} // namespace vesmor
