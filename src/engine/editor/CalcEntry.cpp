/*
 * Turns the text of an amount field into a calculation and back into an amount. edited() brings
 * the text into the form with one "=" in front; preview() and committed() strip the "=" again and
 * let Money::calculate evaluate the rest. No state is kept here, so the text from before a
 * calculation is handed back in `began`.
 */
#include "editor/CalcEntry.h"

#include "core/Blanks.h"
#include "core/Money.h"

namespace vesmor::CalcEntry {

namespace {

QString withoutEquals(QString text)
{
    return text.remove(u'=');
}

bool onlyEquals(const QString& text)
{
    return !text.isEmpty() && withoutEquals(text).isEmpty();
}

} // namespace

Edit edited(const QString& before, const QString& typed)
{
    Edit edit {typed, false, std::nullopt};
    if (!isCalculating(typed))
        return edit;
    if (!isCalculating(before)) {
        edit.began = before;
        // A lone "=" over "1,234.50" gives "=1234.50", the commas dropped; over a blank field it
        // stays "=".
        if (onlyEquals(typed) && !Blanks::trimmed(before).isEmpty()) {
            edit.text = u'=' + QString(before).remove(u',');
            edit.calculating = true;
            return edit;
        }
    }
    // "12=+3" becomes "=12+3" and "=12=" becomes "=12"; a text already in this form stays as
    // typed.
    if (!(typed.startsWith(u'=') && typed.count(u'=') == 1))
        edit.text = u'=' + withoutEquals(typed);
    edit.calculating = true;
    return edit;
}

std::optional<QString> committed(const QString& text)
{
    if (!isCalculating(text))
        return std::nullopt;
    const std::optional<qint64> cents = Money::calculate(withoutEquals(text));
    if (!cents)
        return std::nullopt;
    return Money::formatEditable(*cents);
}

Preview preview(const QString& text)
{
    const QString expression = withoutEquals(text);
    if (const std::optional<qint64> cents = Money::calculate(expression))
        return {QStringLiteral("= ") + Money::format(*cents), true};
    if (Blanks::trimmed(expression).isEmpty())
        return {QStringLiteral("Type a calculation"), false};
    return {QStringLiteral("…"), false};
}

QString keypadResult(const QString& expression)
{
    if (const std::optional<qint64> cents = Money::calculate(expression))
        return Money::format(*cents);
    return expression.isEmpty() ? QString() : QStringLiteral("…");
}

} // namespace vesmor::CalcEntry
