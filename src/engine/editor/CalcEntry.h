#pragma once

#include <QString>

#include <optional>

// An amount field that calculates: typing "=" anywhere begins a calculation, which the field
// keeps with one "=" in front until it is committed to its result.
namespace vesmor::CalcEntry {

// What the field holds after the user changed `before` into `typed`.
struct Edit {
    QString text; // what the field shows now
    bool calculating = false; // the text holds "="
    // The text that stood before the calculation, when this change began one.
    std::optional<QString> began;
};

// "=" typed into "12" gives "=12"; "=" typed over a whole amount keeps it as the first operand
// ("=1234.50", without grouping); a second "=" or one typed later in the text moves to the front.
Edit edited(const QString& before, const QString& typed);

inline bool isCalculating(const QString& text)
{
    return text.contains(u'=');
}

// The written result of a calculation, "-1234.50"; nothing when it does not evaluate, is not
// finite or reaches 9e13 in magnitude. A text without "=" has nothing to calculate: nothing.
std::optional<QString> committed(const QString& text);

// The running result shown under a calculating field.
struct Preview {
    QString text; // "= 1,234.50", "Type a calculation" or "…"
    bool isResult = false; // drawn as a result rather than as a hint
};
Preview preview(const QString& text);

// The result line of the keypad: "1,234.50", "" for an empty expression, "…" otherwise.
QString keypadResult(const QString& expression);

} // namespace vesmor::CalcEntry
